/*
 * Declares an undo command holding a text item's rounding parameters before and after by value,
 * with guarded pointers to the item and scene.
 */
#ifndef MKROUNDCOMMAND_H
#define MKROUNDCOMMAND_H

#include "MkRoundingParam.h"

#include <QPointer>
#include <QUndoCommand>

class MkGraphicsTextItem;
class QGraphicsScene;

// A change of a text's arc placement, pushed after the caller made it.
class MkRoundCommand : public QUndoCommand
{
public:
    MkRoundCommand(MkGraphicsTextItem *item, QGraphicsScene *scene, const MkRoundingParam &oldParam,
                   const MkRoundingParam &newParam, QUndoCommand *parent = nullptr);
    ~MkRoundCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const MkRoundingParam &param);

    QPointer<MkGraphicsTextItem> item;
    QPointer<QGraphicsScene> scene;
    MkRoundingParam oldParam;
    MkRoundingParam newParam;
    // False until the push's redo, which is skipped because the new parameters are already in
    // place.
    bool applied = false;
};

#endif // MKROUNDCOMMAND_H
