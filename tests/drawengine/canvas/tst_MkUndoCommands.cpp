/*
 * Qt Test cases for the item undo commands, each run through a QUndoStack, whose push applies a
 * command's redo at once, then checked by undo and redo against the item's state. They cover the
 * text and merge id of each command, moving and transforming an item, and a property command that
 * restores whatever value it read when built. They also cover commands left on the stack after
 * their item is deleted, and a resize command whose redo and undo leave the frame as it was.
 */
#include "MkGraphicsPolygonItem.h"
#include "MkGraphicsRectItem.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"
#include "MkShapeBase.h"
#include "undocommand/MkItemPosCommand.h"
#include "undocommand/MkItemPropertyCommand.h"
#include "undocommand/MkItemTransformCommand.h"
#include "undocommand/MkSetItemPosSizeCommand.h"

#include <QUndoStack>
#include <QtTest>

class tst_MkUndoCommands : public QObject
{
    Q_OBJECT

private slots:
    void texts();
    void posCommandMovesAndMovesBack();
    void posCommandOnAnItemAlreadyThere();
    void posCommandsNeverMerge();
    void transformCommandUndoRedo();
    void propertyCommandRestoresTheValueReadAtConstruction();
    void commandsOfADeletedItemDoNothing();
    void placeholderCommandDoesNothing();
};

void tst_MkUndoCommands::texts()
{
    MkGraphicsRectItem item;
    item.getShapeBase()->setId(3);
    // The text joins the shape id set above (3) with the new position, so it reads "Pos 3"
    // followed by x,y.
    QCOMPARE(MkItemPosCommand(&item, QPointF(), QPointF(12.5, -40)).text(), QStringLiteral("Pos 3 12.5,-40"));
    // Coordinates print with six significant digits: 1/3 becomes 0.333333 and 1234567.8 becomes
    // 1.23457e+06.
    QCOMPARE(MkItemPosCommand(&item, QPointF(), QPointF(1.0 / 3, 1234567.8)).text(),
             QStringLiteral("Pos 3 0.333333,1.23457e+06"));
    QCOMPARE(MkItemTransformCommand(&item, QTransform(), QTransform()).text(), QStringLiteral("Transform 3"));
    QCOMPARE(MkItemPropertyCommand(&item, "pos", QPointF()).text(), QStringLiteral("Property"));
    // An id of -1 tells QUndoStack never to try merging this command with the one before it.
    QCOMPARE(MkItemPosCommand(&item, QPointF(), QPointF()).id(), -1);
}

void tst_MkUndoCommands::posCommandMovesAndMovesBack()
{
    MkGraphicsRectItem item;
    item.setPos(1, 2);
    QUndoStack stack;
    stack.push(new MkItemPosCommand(&item, QPointF(1, 2), QPointF(30, 40)));
    QCOMPARE(item.pos(), QPointF(30, 40));
    stack.undo();
    QCOMPARE(item.pos(), QPointF(1, 2));
    stack.redo();
    QCOMPARE(item.pos(), QPointF(30, 40));
}

void tst_MkUndoCommands::posCommandOnAnItemAlreadyThere()
{
    MkGraphicsRectItem item;
    item.setPos(30, 40);
    // Counts posChanged emissions to show whether the push actually moved the item.
    QSignalSpy moved(&item, &MkAbstractGraphicsItem::posChanged);
    QUndoStack stack;
    stack.push(new MkItemPosCommand(&item, QPointF(1, 2), QPointF(30, 40)));
    // The target equals the current position, so redo emits nothing, yet undo still moves the item
    // to the recorded old position.
    QCOMPARE(moved.count(), 0);
    stack.undo();
    QCOMPARE(item.pos(), QPointF(1, 2));
}

void tst_MkUndoCommands::posCommandsNeverMerge()
{
    MkGraphicsRectItem item;
    QUndoStack stack;
    stack.push(new MkItemPosCommand(&item, QPointF(0, 0), QPointF(1, 1)));
    stack.push(new MkItemPosCommand(&item, QPointF(1, 1), QPointF(2, 2)));
    // Without merging, two consecutive moves of one item stay two entries, each undone on its own.
    QCOMPARE(stack.count(), 2);
}

void tst_MkUndoCommands::transformCommandUndoRedo()
{
    MkGraphicsRectItem item;
    const QTransform rotated = QTransform().rotate(30);
    QUndoStack stack;
    stack.push(new MkItemTransformCommand(&item, QTransform(), rotated));
    QCOMPARE(item.getTransformParam(), rotated);
    stack.undo();
    QCOMPARE(item.getTransformParam(), QTransform());
    stack.redo();
    QCOMPARE(item.getTransformParam(), rotated);
}

void tst_MkUndoCommands::propertyCommandRestoresTheValueReadAtConstruction()
{
    MkGraphicsPolygonItem item;
    QUndoStack stack;
    stack.push(new MkItemPropertyCommand(&item, "SideCount", 8));
    QCOMPARE(item.getSideCount(), 8);
    // The value is changed behind the command's back, yet undo still restores 5, the value read
    // when the command was built, not 11 or 8.
    item.setSideCount(11);
    stack.undo();
    QCOMPARE(item.getSideCount(), 5);
    stack.redo();
    QCOMPARE(item.getSideCount(), 8);

    // Any QObject property named by a string works, not only graphics items.
    QObject plain;
    plain.setObjectName("before");
    stack.push(new MkItemPropertyCommand(&plain, "objectName", QStringLiteral("after")));
    QCOMPARE(plain.objectName(), QStringLiteral("after"));
    stack.undo();
    QCOMPARE(plain.objectName(), QStringLiteral("before"));
}

void tst_MkUndoCommands::commandsOfADeletedItemDoNothing()
{
    QUndoStack stack;
    auto *item = new MkGraphicsPolygonItem();
    stack.push(new MkItemPosCommand(item, QPointF(), QPointF(5, 5)));
    stack.push(new MkItemTransformCommand(item, QTransform(), QTransform::fromScale(2, 2)));
    stack.push(new MkItemPropertyCommand(item, "SideCount", 6));
    // The item is deleted while three commands still point at it, so undo and redo must leave it
    // untouched, and the stack index still walks down to 0 and back up to 3.
    delete item;
    stack.undo();
    stack.undo();
    stack.undo();
    stack.redo();
    stack.redo();
    stack.redo();
    QCOMPARE(stack.index(), 3);
}

void tst_MkUndoCommands::placeholderCommandDoesNothing()
{
    MkGraphicsScene scene;
    MkGraphicsResizeItem *frame = scene.getGraphicsResizeItem();
    MkSetItemPosSizeCommand command(frame, &scene, QRect(1, 2, 3, 4));
    QCOMPARE(command.text(), QStringLiteral("MkSetItemPosSizeCommand"));
    QCOMPARE(command.id(), 0);
    // The old rectangle is taken from the frame's bounding rectangle when the command is built.
    QCOMPARE(command.getOldRect(), frame->boundingRect().toRect());
    QCOMPARE(command.getNewRect(), QRect(1, 2, 3, 4));
    // It refuses to merge even with itself.
    QVERIFY(!command.mergeWith(&command));
    const QRectF before = frame->rect();
    // Redo followed by undo must leave the frame's rectangle exactly as before.
    command.redo();
    command.undo();
    QCOMPARE(frame->rect(), before);
}

QTEST_MAIN(tst_MkUndoCommands)
#include "tst_MkUndoCommands.moc"
