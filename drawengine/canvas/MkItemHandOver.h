#ifndef MKITEMHANDOVER_H
#define MKITEMHANDOVER_H

#include "MkDrawEngineLibGlobal.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class MkAbstractGraphicsItem;
class QGraphicsScene;

// Moves a document's items into another page's scene so that they stack
// there as they stacked in the scene they leave (a list spread over several
// scenes keeps its own order); each variable text shows its next value on
// the way (nothing advances). A few items go at once; more go in slices of
// at most SliceMs with the event loop running between them, progress
// telling how far. The scenes the items leave keep no item index while they
// leave (every move would search it; the index of the scene they enter only
// takes them in); each gets it back once the items are gone. The index of
// the scene they enter is built in a slice of its own once they are in, not
// in the first paint that shows them.
//     handOver.start(items);  // ... done()
class MKDRAWENGINELIB_EXPORT MkItemHandOver : public QObject
{
    Q_OBJECT

public:
    // The longest slice of work between two returns to the event loop.
    static constexpr int SliceMs = 40;
    // Up to this many items go at once.
    static constexpr int AtOnce = 2000;

    explicit MkItemHandOver(QGraphicsScene *target, QObject *parent = nullptr);
    ~MkItemHandOver() override;

    // Moves items into the target scene; at once when few, then done() has
    // come before this returns. A hand-over still running is finished first.
    void start(const QList<MkAbstractGraphicsItem *> &items);
    // Moves items into scene at once, as start does.
    static void moveAtOnce(const QList<MkAbstractGraphicsItem *> &items, QGraphicsScene *scene);
    bool isRunning() const;
    // The items of the hand-over still on their way.
    int remaining() const;
    // Moves the rest at once.
    void finish();

signals:
    // 0 to 100, in order.
    void progress(int percent);
    void done();

private:
    enum Stage { Order, Unindex, Move, Index };

    void slice();
    // The next stage, or the next items until the deadline (none: all of
    // them); false once every item is in.
    bool step(qint64 deadlineMs);
    // The items as the scene they leave stacks them.
    void order();
    void end();

    QPointer<QGraphicsScene> target;
    // The items of the hand-over running; empty when none runs.
    QList<QPointer<MkAbstractGraphicsItem>> items;
    Stage stage = Order;
    int next = 0;
    QTimer slices;
    // The scenes whose index is off while the items leave them.
    QList<QPointer<QGraphicsScene>> unindexed;
};

#endif // MKITEMHANDOVER_H
