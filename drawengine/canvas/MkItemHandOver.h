#ifndef MKITEMHANDOVER_H
#define MKITEMHANDOVER_H

#include "MkDrawEngineLibGlobal.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

class MkAbstractGraphicsItem;
class QGraphicsScene;

// Moves a document's items into another page's scene so that they stack
// there as they stacked in the scene they leave (a list spread over several
// scenes keeps its own order), or in the order of the list when it is given
// bottom first (OfTheList: nothing is sorted, and items already in the
// target take their place in it again); each variable text shows its next
// value on the way (nothing advances). A few items go at once; more go in
// slices of at most SliceMs with the event loop running between them,
// progress telling how far. Items that go at once leave scenes that keep no
// item index meanwhile (every move would search it; taking it off sorts all
// their items, in one turn); items in slices leave the index on, so no turn
// is long. The target keeps no index while its own items stack again. Each
// scene unindexed gets it back once the items are gone. The
// index of the scene they enter is built in a slice of its own once items
// that came in slices are in, not in the first paint that shows them; after
// a hand-over at once, when it is first asked for.
//     handOver.start(items);  // ... done()
//     handOver.job();         // the items as they stack once in
class MKDRAWENGINELIB_EXPORT MkItemHandOver : public QObject
{
    Q_OBJECT

public:
    // The longest slice of work between two returns to the event loop.
    static constexpr int SliceMs = 40;
    // Up to this many items go at once.
    static constexpr int AtOnce = 2000;

    // How the items stack once in.
    enum class Order {
        // As the scene they leave stacks them.
        OfTheirScene,
        // As the list gives them, bottom first.
        OfTheList
    };

    explicit MkItemHandOver(QGraphicsScene *target, QObject *parent = nullptr);
    ~MkItemHandOver() override;

    // Moves items into the target scene; at once when few, then done() has
    // come before this returns. A hand-over still running is finished first.
    void start(const QList<MkAbstractGraphicsItem *> &items, Order order = Order::OfTheirScene);
    // Moves items into scene at once, as start does.
    static void moveAtOnce(const QList<MkAbstractGraphicsItem *> &items, QGraphicsScene *scene,
                           Order order = Order::OfTheirScene);
    // Takes those of items that are in scene out of it, into no scene (a
    // scene with an item index searches it for each: the hand-over takes
    // it off first).
    static void liftOut(const QList<MkAbstractGraphicsItem *> &items, QGraphicsScene *scene);
    bool isRunning() const;
    // The items of the hand-over still on their way.
    int remaining() const;
    // The items of the hand-over running, or of the last one, bottom first
    // as they stack once in, wherever each is now; those deleted since are
    // left out.
    QList<MkAbstractGraphicsItem *> job();
    // Moves the rest at once.
    void finish();
    // Ends the hand-over running where it is, without done(): the items
    // still on their way stay where they are.
    void stop();

signals:
    // 0 to 100, in order.
    void progress(int percent);
    void done();

private:
    enum Stage { Ordering, Unindexing, Lifting, Moving, Indexing };

    void slice();
    // The next stage, or the next items until the deadline (none: all of
    // them); false once every item is in.
    bool step(qint64 deadlineMs);
    // The items as the scene they leave stacks them.
    void order();
    // Takes the index off the target when its items stack again, and off
    // the scenes the items still on their way leave when they go at once.
    void unindexSources(bool atOnce);
    // Each scene unindexed for the move gets its index back.
    void reindex();
    void end(bool moved);

    QPointer<QGraphicsScene> target;
    // The items of the hand-over running; empty when none runs. A vector:
    // a list would hold each guard in a node of its own.
    QVector<QPointer<MkAbstractGraphicsItem>> items;
    // Those of the last one, as they stack.
    QVector<QPointer<MkAbstractGraphicsItem>> last;
    Order orderOfItems = Order::OfTheirScene;
    Stage stage = Ordering;
    int next = 0;
    QTimer slices;
    // The scenes whose index is off while the items leave them.
    QList<QPointer<QGraphicsScene>> unindexed;
};

#endif // MKITEMHANDOVER_H
