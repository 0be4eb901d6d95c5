#ifndef MKSCENERESTACK_H
#define MKSCENERESTACK_H

#include "MkDrawEngineLibGlobal.h"

#include <QList>

class QGraphicsItem;
class QGraphicsScene;

// Sets which top-level items a scene holds and how they stack, in one
// pass: every top-level item but the selection frame goes out, bottom
// first, and the items of the list come in, bottom first, with the scene's
// item index off and its signals held (one selectionChanged at the end when
// the selection changed). Taking items out of an indexed scene, or out of
// the middle of its stack, searches the whole scene for each item; this
// pass costs a few passes over the items, at 10 as at 100,000. The index
// comes back in turns of its own (MkGraphicsScene::indexSoon).
//     MkSceneRestack::set(scene, MkSceneRestack::stack(scene), bottomFirst);
class MKDRAWENGINELIB_EXPORT MkSceneRestack
{
public:
    // The scene's top-level items, bottom first, the selection frame left
    // out; right also while the scene has no index.
    static QList<QGraphicsItem *> stack(QGraphicsScene *scene);
    // Takes the scene's index off for the pass (set does it too), the
    // items added last polished first; a piece of work of its own.
    static void unindex(QGraphicsScene *scene);
    // Makes the scene hold the items of stack, bottom first, and no other
    // top-level item but the selection frame, given the scene's stack as
    // stack() gives it now. Items of other scenes move in.
    static void set(QGraphicsScene *scene, const QList<QGraphicsItem *> &now, const QList<QGraphicsItem *> &stack);

private:
    MkSceneRestack() = delete;
};

#endif // MKSCENERESTACK_H
