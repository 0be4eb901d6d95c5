#ifndef MKDELETECOMMAND_H
#define MKDELETECOMMAND_H

#include "MkKeptItem.h"

#include <QList>
#include <QPointer>
#include <QUndoCommand>
#include <QVector>

#include <vector>

class MkAbstractGraphicsItem;
class QAbstractItemModel;
class QGraphicsItem;
class QGraphicsScene;

// The Delete button's removal of the selected items and their object-list
// rows, one step however many. Undo puts every item back where it was: its
// place in the stack among the others, its row, its position; the items
// come back unselected. The scene is rebuilt in one pass (MkSceneRestack)
// and the rows go and come a run of neighbouring rows at a time, so 100,000
// items cost a few passes over the document, not a search of it for each.
// The work also runs in pieces, one a turn of the event loop
// (MkSlicedUndo): begin(), then advance() until it returns false; redo()
// and undo() run all pieces at once and do nothing when the pieces have
// already brought the document where they would.
class MkDeleteCommand : public QUndoCommand
{
public:
    // Up to this many items leave one by one; the stack is rebuilt beyond.
    static constexpr int OneByOne = 64;
    // Rows removed or put back in one piece.
    static constexpr int RowsAPiece = 20000;

    MkDeleteCommand(const QList<MkAbstractGraphicsItem *> &items, QGraphicsScene *scene, QAbstractItemModel *model,
                    QUndoCommand *parent = nullptr);
    ~MkDeleteCommand() override;

    void undo() override;
    void redo() override;

    // The items it deletes.
    int size() const;
    // Starts the pieces of a redo (items out) or an undo (items back).
    void begin(bool out);
    // Runs the next piece; false once the last has run.
    bool advance();
    // 0 to 100 of the pieces begun.
    int progress() const;

private:
    struct Removed
    {
        MkKeptItem item;
        // Its row before the removal, -1 when it had none.
        int row;
    };
    void keep();
    void takeOut();
    void putBack();
    void runAll(bool out);

    // The items as given, until the first piece keeps them.
    QList<MkAbstractGraphicsItem *> given;
    // Ascending by row, those without a row last.
    std::vector<Removed> removed;
    // The scene's items as they stacked before the removal, bottom first:
    // only compared with the items of the scene and those coming back,
    // never followed.
    QList<QGraphicsItem *> stackBefore;
    QPointer<QGraphicsScene> scene;
    QPointer<QAbstractItemModel> model;
    // Whether the items are out (after redo) or back (after undo).
    bool out = false;

    // The pieces under way: each runs one stage of work.
    enum Stage { Idle, Keep, Order, Rows, Unindex, Scene, Done };
    bool goingOut = false;
    Stage stage = Idle;
    // The items leaving or coming, and the scene's stack before and after.
    QList<MkAbstractGraphicsItem *> moving;
    QList<QGraphicsItem *> stackNow;
    QList<QGraphicsItem *> stackAfter;
    // Rows still to remove (ascending), or to put back (ascending).
    QVector<int> rowsGoing;
    QVector<QPair<int, MkAbstractGraphicsItem *>> rowsComing;
    int rowsTotal = 0;
};

#endif // MKDELETECOMMAND_H
