/*
 * Tests the editor's undo commands on a real MkGraphicsDocument through its scene, undo stack and
 * object-list model. Helpers create shapes through the shape manager, set the selection, and build
 * texts with variable-text sources. Rectangles are made through a counting factory, and cleanup
 * checks the count returns to zero after the document is deleted, so each test also checks that
 * every kept item is freed exactly once. Data-driven tests use string keys to choose a command or
 * a history of steps.
 */
#include "Mk2DCodeCommand.h"
#include "Mk2DCodeItemFactory.h"
#include "MkAddCommand.h"
#include "MkCopyCommand.h"
#include "MkDrawEngineLib.h"
#include "MkFillCommand.h"
#include "MkGraphics2DCodeItem.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsPolygonItem.h"
#include "MkGraphicsRectItem.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkItemModel.h"
#include "MkMatrixCommand.h"
#include "MkMirrorCommand.h"
#include "MkObjectListRow.h"
#include "MkPolygonCommand.h"
#include "MkRemoveCommand.h"
#include "MkRotateCommand.h"
#include "MkRoundCommand.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkShapeMetaTypes.h"
#include "MkTestItemFactories.h"
#include "MkSerialNumberSource.h"
#include "MkStringSource.h"
#include "MkTcpServerSource.h"
#include "MkTestWait.h"
#include "MkTextFontCommand.h"
#include "MkTextShapeBase.h"
#include "MkTxtSource.h"
#include "MkVariantText.h"
#include "MkVariantTextCommand.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace {
// Rectangles that count how many of them are alive, so that a test sees
// every item freed exactly once.
class CountedRect : public MkGraphicsRectItem
{
public:
    // The constructor and destructor keep alive equal to the number of live rectangles. A double
    // delete would drive it below the expected value.
    CountedRect() { ++alive; }
    ~CountedRect() override { --alive; }
    static int alive;
};
int CountedRect::alive = 0;

class CountedRectFactory : public Factory
{
public:
    // Registered for the Rect type in initTestCase, so the tests expect rectangles made by the
    // manager to be counted.
    MkAbstractGraphicsItem *create() override { return new CountedRect; }
};
} // namespace

// The editor's undo commands on a real document: what each one applies on
// push, undo and redo, where rows go back, which items they act on, and who
// frees the items they keep.
class tst_MkEditorCommands : public QObject
{
    Q_OBJECT

private:
    MkGraphicsDocument *doc = nullptr;

    MkShapeManager *manager() const { return doc->itemMag(); }
    MkGraphicsScene *scene() const { return doc->scene(); }
    QUndoStack *stack() const { return doc->undoStack(); }
    QAbstractItemModel *model() const { return manager()->itemModel(); }

    // The rect is given as (-x,-y,10,10) and the position as (x,y). For the default x=y=10, that
    // is the rect (-10,-10,10,10) at position (10,10). The null check covers a type with no
    // factory.
    MkAbstractGraphicsItem *add(ShapeType type, double x = 10, double y = 10)
    {
        MkAbstractGraphicsItem *item = manager()->addShape(type, QRectF(-x, -y, 10, 10));
        if (item)
            item->setPos(x, y);
        return item;
    }

    // Creates an item and records its creation as the editor page does.
    MkAbstractGraphicsItem *create(ShapeType type, double x = 10, double y = 10)
    {
        MkAbstractGraphicsItem *item = add(type, x, y);
        // The row recorded is the last one, since the item was just appended. For example, with
        // two rows already present, the new item is row 2.
        stack()->push(new MkAddCommand(item, scene(), model(), item->getShapeBase()->getId(),
                                       model()->rowCount() - 1));
        return item;
    }

    // The ids in column 0, top to bottom.
    QList<int> rowIds() const
    {
        QList<int> ids;
        for (int row = 0; row < model()->rowCount(); ++row)
            ids.append(model()->index(row, 0).data().toInt());
        return ids;
    }

    void select(const QList<MkAbstractGraphicsItem *> &items)
    {
        // The selection is cleared first, so exactly the given items are selected afterwards.
        scene()->clearSelection();
        for (MkAbstractGraphicsItem *item : items)
            item->setSelected(true);
    }

    // A text showing its variable text: a fixed text "sn-", then source.
    MkGraphicsTextItem *countingText(MkAbstractDataSource *source)
    {
        // The static_cast relies on the Text factory making MkGraphicsTextItem objects.
        auto *text = static_cast<MkGraphicsTextItem *>(add(ShapeType::Text));
        text->setEnableVariantText(true);
        auto *prefix = new MkStringSource;
        prefix->setText(QStringLiteral("sn-"));
        // The prefix is source 0 and the given source is 1. The tests address them by these
        // indices and pass origins such as {0,1}.
        text->getVariantText()->addSource(prefix);
        text->getVariantText()->addSource(source);
        return text;
    }

    // A mark of the text: its sources move on.
    static void mark(MkGraphicsTextItem *text)
    {
        static_cast<MkTextShapeBase *>(text->getShapeBase())->fromVariantTextUpdateText();
    }

    // What the variable-text dialog does: the text is changed in place by
    // edit, then recorded as one step.
    void editVariantText(MkGraphicsTextItem *text, const std::function<void(MkVariantText *)> &edit,
                         const QVector<int> &origins)
    {
        MkVariantText *variant = text->getVariantText();
        // The setup is recorded before the edit and again after it. The command restores one or
        // the other on undo and redo.
        const QByteArray before = variant->record();
        edit(variant);
        // Advances the sources once and shows the result, as the dialog does before pushing. The
        // command itself only records.
        variant->getNext();
        text->fromVariantTextSetText();
        // In the data rows, origins gives, for each source after the edit, its index before it,
        // with -1 for an added source. For example, after upMove(1) it is {1,0}.
        stack()->push(new MkVariantTextCommand(text, scene(), before, variant->record(), origins));
    }

    static bool near(const QTransform &a, const QTransform &b)
    {
        // The six affine entries are compared with a tolerance, because a rotation and its reverse
        // do not return exactly to the start in floating point.
        const qreal m[] = {a.m11() - b.m11(), a.m12() - b.m12(), a.m21() - b.m21(),
                           a.m22() - b.m22(), a.dx() - b.dx(),   a.dy() - b.dy()};
        for (qreal d : m) {
            if (qAbs(d) > 1e-9)
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        MkShapeMetaTypes::registerTypes();
        // Static, so the registered pointer stays valid for the whole run.
        static CountedRectFactory counted;
        MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Rect), &counted);
        registerEngineItemFactories();
        MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::QRCode), Mk2DCodeItemFactory::getInstance());
    }

    void init()
    {
        doc = new MkGraphicsDocument;
    }

    void cleanup()
    {
        delete doc;
        doc = nullptr;
        // Deleting the document must free every counted rectangle, whether it was in the scene or
        // kept by a command.
        QCOMPARE(CountedRect::alive, 0);
    }

    void valueCommandsApplyAsRecorded_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("appliesOnPush");
        QTest::newRow("fill") << "fill" << false;
        QTest::newRow("rounding") << "rounding" << false;
        QTest::newRow("polygon") << "polygon" << false;
        QTest::newRow("2D code") << "2dcode" << false;
        QTest::newRow("font") << "font" << true;
    }

    // Each command holds the value before and after; all but the font
    // command are pushed after the change and apply nothing on push.
    void valueCommandsApplyAsRecorded()
    {
        QFETCH(QString, command);
        QFETCH(bool, appliesOnPush);

        std::function<bool()> isOld, isNew;
        std::function<void()> setNewByHand;
        QUndoCommand *made = nullptr;
        if (command == "fill") {
            MkAbstractGraphicsItem *item = add(ShapeType::Rect);
            const MkFillParam old = item->getFillParam();
            MkFillParam hatch;
            // Line is a fill type other than the default, so the old and new values differ.
            hatch.fillType = int(FillType::Line);
            isOld = [=] { return item->getFillParam() == old; };
            isNew = [=] { return item->getFillParam() == hatch; };
            setNewByHand = [=] { item->setFillParam(hatch); };
            made = new MkFillCommand(item, scene(), old, hatch);
        } else if (command == "rounding") {
            auto *item = dynamic_cast<MkGraphicsTextItem *>(add(ShapeType::Text));
            const MkRoundingParam old = item->getRoundingParam();
            MkRoundingParam arc;
            arc.isEnableRounding = true;
            isOld = [=] { return item->getRoundingParam() == old; };
            isNew = [=] { return item->getRoundingParam() == arc; };
            setNewByHand = [=] { item->setRoundingParam(arc); };
            made = new MkRoundCommand(item, scene(), old, arc);
        } else if (command == "polygon") {
            auto *item = dynamic_cast<MkGraphicsPolygonItem *>(add(ShapeType::Polygon));
            const int old = item->getSideCount();
            isOld = [=] { return item->getSideCount() == old; };
            // Three more sides than the start, so the new count cannot match the old one.
            isNew = [=] { return item->getSideCount() == old + 3; };
            setNewByHand = [=] { item->setSideCount(old + 3); };
            made = new MkPolygonCommand(item, scene(), old, old + 3);
        } else if (command == "2dcode") {
            auto *item = dynamic_cast<MkGraphics2DCodeItem *>(add(ShapeType::QRCode));
            const Mk2DCodeParam old = item->Get2DCodeParam();
            Mk2DCodeParam next = old;
            next.ecc = 3;
            isOld = [=] { return item->Get2DCodeParam() == old; };
            isNew = [=] { return item->Get2DCodeParam() == next; };
            setNewByHand = [=] { item->Set2DCodeParam(next); };
            made = new Mk2DCodeCommand(item, scene(), old, next);
        } else {
            auto *item = dynamic_cast<MkGraphicsTextItem *>(add(ShapeType::Text));
            const MkFontParam old = item->getFontParam();
            MkFontParam wide = old;
            wide.wordSpac = old.wordSpac + 2;
            // The text shape fits the font itself; the spacing stays as given.
            isOld = [=] { return item->getFontParam().wordSpac == old.wordSpac; };
            isNew = [=] { return item->getFontParam().wordSpac == wide.wordSpac; };
            // No hand setting: the font command applies its value on push.
            setNewByHand = [] {};
            made = new MkTextFontCommand(item, scene(), old, wide);
        }

        stack()->push(made);
        // Only the font row expects the new value right after the push. The others still show the
        // old value here.
        QCOMPARE(isNew(), appliesOnPush);
        // Stands in for the editor changing the item before the command is pushed. Redo after undo
        // must then give the same new value.
        setNewByHand();
        QVERIFY(isNew());
        stack()->undo();
        QVERIFY(isOld());
        stack()->redo();
        QVERIFY(isNew());
        // One command means undo and redo did not add steps.
        QCOMPARE(stack()->count(), 1);
    }

    void commandsForItemsOfAnotherClassKeepNoItem()
    {
        MkAbstractGraphicsItem *rect = add(ShapeType::Rect);
        const MkFillParam fill = rect->getFillParam();
        // Polygon and 2D-code commands aimed at a rectangle, and a rounding command with no item.
        // Undo and redo through all three must leave the rectangle's fill as it was.
        stack()->push(new MkPolygonCommand(rect, scene(), 3, 6));
        stack()->push(new Mk2DCodeCommand(rect, scene(), Mk2DCodeParam(), Mk2DCodeParam()));
        stack()->push(new MkRoundCommand(nullptr, scene(), MkRoundingParam(), MkRoundingParam()));
        stack()->undo();
        stack()->undo();
        stack()->undo();
        stack()->redo();
        QVERIFY(rect->getFillParam() == fill);
    }

    // Rows go back where they were although deletions made ids and rows differ.
    void creationUndoAndRedoPutTheRowBackAfterDeletions()
    {
        MkAbstractGraphicsItem *a = create(ShapeType::Rect);
        // Ids 0, 1 and 2 go to rows 0, 1 and 2. Removing a leaves ids {1,2}, and d then gets id 3
        // at row 2.
        create(ShapeType::Ellipse);
        create(ShapeType::Line);
        stack()->push(new MkRemoveCommand(a, scene(), model(), MkObjectListRow::find(model(), a)));
        MkAbstractGraphicsItem *d = create(ShapeType::Rect, 40, 40);
        QCOMPARE(rowIds(), QList<int>({1, 2, 3}));

        stack()->undo();
        QCOMPARE(rowIds(), QList<int>({1, 2}));
        // Undoing the creation takes d out of the scene as well as out of the list.
        QVERIFY(!d->scene());
        stack()->redo();
        QCOMPARE(rowIds(), QList<int>({1, 2, 3}));
        QCOMPARE(d->scene(), scene());
        QCOMPARE(MkObjectListRow::find(model(), d), 2);
        // Column 2 shows the type name, so the restored row is d's.
        QCOMPARE(model()->index(2, 2).data().toString(), QStringLiteral("Rect"));

        stack()->undo();
        stack()->undo();
        // The second undo reverses the removal of a, which returns to row 0 ahead of ids 1 and 2.
        QCOMPARE(rowIds(), QList<int>({0, 1, 2}));
        QCOMPARE(a->scene(), scene());
        // Column 1 holds the item pointer under ItemRole.
        QCOMPARE(model()->index(0, 1).data(MkItemModel::ItemRole).value<MkAbstractGraphicsItem *>(), a);
    }

    void aRecordedRowBeyondTheListGoesToItsEnd()
    {
        MkAbstractGraphicsItem *a = add(ShapeType::Rect);
        MkAbstractGraphicsItem *b = add(ShapeType::Ellipse);
        stack()->push(new MkRemoveCommand(b, scene(), model(), 1));
        // The list loses a row outside the stack.
        MkObjectListRow::remove(model(), a);
        stack()->undo();
        QCOMPARE(rowIds(), QList<int>({1}));
        // Row 1 is past the end of an empty list, so b is inserted at row 0.
        QCOMPARE(MkObjectListRow::find(model(), b), 0);
    }

    void copyIsMadeOnceAndComesBackUnchanged()
    {
        MkAbstractGraphicsItem *source = add(ShapeType::Rect, 20, 30);
        // The recorded row is 1, the end of a list holding only the source.
        auto *copy = new MkCopyCommand(source, scene(), manager(), model()->rowCount());
        stack()->push(copy);
        MkAbstractGraphicsItem *made = copy->copyItem();
        QVERIFY(made);
        QVERIFY(made != source);
        QCOMPARE(made->getShapeType(), ShapeType::Rect);
        // The copy gets the next id, 1. Its position is offset from the source by less than 30 in
        // each direction.
        QCOMPARE(made->getShapeBase()->getId(), 1);
        QVERIFY(made->pos().x() >= 20 && made->pos().x() < 50);
        QVERIFY(made->pos().y() >= 30 && made->pos().y() < 60);
        const QPointF at = made->pos();
        QCOMPARE(model()->rowCount(), 2);

        stack()->undo();
        QVERIFY(!made->scene());
        QCOMPARE(model()->rowCount(), 1);
        stack()->redo();
        // Redo puts back the same copy object at the same position instead of making a new one.
        QCOMPARE(copy->copyItem(), made);
        QCOMPARE(made->scene(), scene());
        QCOMPARE(made->pos(), at);
        QCOMPARE(MkObjectListRow::find(model(), made), 1);
        QCOMPARE(manager()->getShapeList().size(), 2);
    }

    // The array's undo takes its own rows, not the last ones: a text added
    // meanwhile without a command keeps its row.
    void arrayUndoTakesItsOwnRowsAroundAnAddedText()
    {
        MkAbstractGraphicsItem *source = add(ShapeType::Rect);
        select({source});
        // A 2 by 2 array on the selected source adds 3 copies, with ids 1, 2 and 3. The source
        // fills the fourth cell.
        const QList<MkAbstractGraphicsItem *> copies = manager()->addMatrix(2, 2, 10, 10);
        QCOMPARE(copies.size(), 3);
        stack()->push(new MkMatrixCommand(copies, scene(), model()));
        MkAbstractGraphicsItem *text = add(ShapeType::Text);
        QCOMPARE(rowIds(), QList<int>({0, 1, 2, 3, 4}));

        stack()->undo();
        // Only the copies' rows go. The text (id 4) was added after them and is now at row 1.
        QCOMPARE(rowIds(), QList<int>({0, 4}));
        for (MkAbstractGraphicsItem *copy : copies)
            QVERIFY(!copy->scene());
        QCOMPARE(MkObjectListRow::find(model(), text), 1);

        stack()->redo();
        // Redo appends the copies after the text, so copies.at(2) (id 3) lands at row 4.
        QCOMPARE(rowIds(), QList<int>({0, 4, 1, 2, 3}));
        QCOMPARE(MkObjectListRow::find(model(), copies.at(2)), 4);
        QCOMPARE(copies.at(2)->scene(), scene());
    }

    void anEmptyArrayChangesNothing()
    {
        add(ShapeType::Rect);
        // An array command with no items changes nothing on push, undo or redo.
        stack()->push(new MkMatrixCommand({}, scene(), model()));
        stack()->undo();
        stack()->redo();
        QCOMPARE(rowIds(), QList<int>({0}));
    }

    void itemsKeptByCommandsAreFreedOnce_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<int>("aliveAfterClear");
        // One rectangle, history on it, then the stack is cleared.
        QTest::newRow("creation done") << "add" << 1;
        // An undone creation or a done removal leaves the item with the command, so clearing the
        // stack deletes it.
        QTest::newRow("creation undone") << "add undo" << 0;
        QTest::newRow("removal done") << "remove" << 0;
        QTest::newRow("removal undone") << "remove undo" << 1;
        QTest::newRow("created and removed") << "add remove" << 0;
        QTest::newRow("created, removed, both undone") << "add remove undo undo" << 0;
        // The source plus three copies, all in the scene.
        QTest::newRow("array done") << "array" << 4;
        QTest::newRow("array undone") << "array undo" << 1;
        // The undone copy is freed with the command; only the source remains.
        QTest::newRow("copy undone") << "copy undo" << 1;
        // Pushing after an undo discards the undone creation, which frees its item.
        QTest::newRow("undone creation dropped by a new command") << "add undo push" << 0;
        // Items moved to another scene are still owned by a scene, so clearing the stack must not
        // free them.
        QTest::newRow("on the mark page") << "add mark" << 1;
        QTest::newRow("array on the mark page") << "array mark" << 4;
    }

    void itemsKeptByCommandsAreFreedOnce()
    {
        QFETCH(QString, history);
        QFETCH(int, aliveAfterClear);
        // Items are moved back to the editor scene before this local scene is destroyed. The
        // document then frees them, and cleanup's count covers them.
        QGraphicsScene markPage;
        MkAbstractGraphicsItem *rect = add(ShapeType::Rect);
        for (const QString &step : history.split(' ')) {
            if (step == "add")
                stack()->push(new MkAddCommand(rect, scene(), model(), 0, 0));
            else if (step == "remove")
                stack()->push(new MkRemoveCommand(rect, scene(), model(), 0));
            else if (step == "array") {
                select({rect});
                stack()->push(new MkMatrixCommand(manager()->addMatrix(2, 2, 1, 1), scene(), model()));
            } else if (step == "copy")
                stack()->push(new MkCopyCommand(rect, scene(), manager(), 1));
            else if (step == "undo")
                stack()->undo();
            else if (step == "push")
                stack()->push(new MkFillCommand(nullptr, scene(), MkFillParam(), MkFillParam()));
            else if (step == "mark") {
                // The list is copied first because moving items to markPage changes the editor
                // scene's items.
                const QList<QGraphicsItem *> items = scene()->items();
                for (QGraphicsItem *item : items) {
                    if (dynamic_cast<MkAbstractGraphicsItem *>(item))
                        markPage.addItem(item);
                }
            }
        }
        stack()->clear();
        QCOMPARE(CountedRect::alive, aliveAfterClear);
        // What is left belongs to a document: the mark page's scene or the editor's.
        const QList<QGraphicsItem *> marked = markPage.items();
        for (QGraphicsItem *item : marked)
            scene()->addItem(item);
    }

    void twoRotationsAreTwoUndoSteps()
    {
        MkAbstractGraphicsItem *rect = add(ShapeType::Rect);
        select({rect});
        const QTransform start = rect->getTransformParam();
        MkGraphicsResizeItem *frame = scene()->getGraphicsResizeItem();
        stack()->push(new MkRotateCommand(frame, scene(), -30, 30));
        const QTransform once = rect->getTransformParam();
        stack()->push(new MkRotateCommand(frame, scene(), -30, 30));
        // Each push is its own undo step, so each undo reverses one rotation.
        QCOMPARE(stack()->count(), 2);
        stack()->undo();
        QVERIFY(near(rect->getTransformParam(), once));
        stack()->undo();
        QVERIFY(near(rect->getTransformParam(), start));
    }

    // Undo turns back the items it turned, about the same centre, whatever is
    // selected by then; a command never redone undoes nothing.
    void rotationUndoActsOnItsOwnItems()
    {
        MkAbstractGraphicsItem *a = add(ShapeType::Rect, 0, 0);
        MkAbstractGraphicsItem *b = add(ShapeType::Ellipse, 60, 25);
        MkAbstractGraphicsItem *other = add(ShapeType::Polygon, -80, 0);
        const QTransform aStart = a->getTransformParam();
        const QTransform bStart = b->getTransformParam();
        const QTransform otherStart = other->getTransformParam();
        const QPointF aPos = a->pos();
        const QPointF bPos = b->pos();
        select({a, b});
        MkGraphicsResizeItem *frame = scene()->getGraphicsResizeItem();
        stack()->push(new MkRotateCommand(frame, scene(), 30, -30));
        // The push itself turns the selected items.
        QVERIFY(!near(a->getTransformParam(), aStart));

        select({other});
        // The selection now holds only other, yet undo turns back a and b and leaves other alone.
        stack()->undo();
        QVERIFY(near(a->getTransformParam(), aStart));
        QVERIFY(near(b->getTransformParam(), bStart));
        QVERIFY(near(other->getTransformParam(), otherStart));
        // Exact positions show the rotation was undone about the same centre.
        QCOMPARE(a->pos(), aPos);
        QCOMPARE(b->pos(), bPos);

        MkRotateCommand unpushed(frame, scene(), 45, -45);
        // Undo on a command that was never pushed (so never redone) changes nothing.
        unpushed.undo();
        QVERIFY(near(other->getTransformParam(), otherStart));
    }

    // Undo and redo of a variable-text step give back the setup; a serial
    // number goes on from where marking left it, and comes back exactly
    // only while nothing was marked since.
    void variableTextStepsNeverGiveBackAMarkedNumber_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("marks");
        QTest::addColumn<QString>("undone");
        QTest::addColumn<QString>("redone");
        // Undo restores the prefix but keeps the serial where it is. With 2 marks from 1000, undo
        // shows sn-1002 rather than sn-1000.
        QTest::newRow("prefix, nothing marked") << "prefix" << 0 << "sn-1000" << "zz1000";
        QTest::newRow("prefix, two marked") << "prefix" << 2 << "sn-1002" << "zz1002";
        QTest::newRow("number set, nothing marked") << "number" << 0 << "sn-1000" << "sn-5000";
        // With nothing marked, undo brings back the number from before the edit (1000). After 2
        // marks from 5000, it keeps 5002.
        QTest::newRow("number set, two marked") << "number" << 2 << "sn-5002" << "sn-5002";
        QTest::newRow("order, one marked") << "order" << 1 << "sn-1001" << "1001sn-";
        // The added source keeps its own count. The redone text adds its value to the prefix and
        // the first serial.
        QTest::newRow("a number added, two marked") << "added" << 2 << "sn-1002" << "sn-10023";
        // Redo removes the serial again, leaving only the prefix.
        QTest::newRow("the number removed, two marked") << "removed" << 2 << "sn-1000" << "sn-";
    }

    void variableTextStepsNeverGiveBackAMarkedNumber()
    {
        QFETCH(QString, edit);
        QFETCH(int, marks);
        QFETCH(QString, undone);
        QFETCH(QString, redone);
        auto *serial = new MkSerialNumberSource;
        serial->setBegin(1);
        serial->setEnd(99999);
        serial->setCurrent(1000);
        MkGraphicsTextItem *text = countingText(serial);
        QVector<int> origins{0, 1};
        if (edit == "order")
            origins = {1, 0};
        else if (edit == "added")
            origins = {0, 1, -1};
        else if (edit == "removed")
            origins = {0};
        editVariantText(text, [edit, serial](MkVariantText *variant) {
            if (edit == "prefix") {
                static_cast<MkStringSource *>(variant->getSource(0))->setText(QStringLiteral("zz"));
            } else if (edit == "number") {
                serial->setCurrent(5000);
            } else if (edit == "order") {
                variant->upMove(1);
            } else if (edit == "added") {
                auto *second = new MkSerialNumberSource;
                second->setBegin(1);
                second->setEnd(9);
                variant->addSource(second);
            } else {
                variant->removeSource(1);
            }
        }, origins);
        for (int i = 0; i < marks; ++i)
            mark(text);

        stack()->undo();
        QCOMPARE(text->text(), undone);
        stack()->redo();
        QCOMPARE(text->text(), redone);
        // Nothing marked since: the same again.
        stack()->undo();
        QCOMPARE(text->text(), undone);
        mark(text);
        // A mark right after this undo still shows the undone text.
        QCOMPARE(text->text(), undone);
    }

    // The lines a text file gave and the values a device queued stay taken
    // through undo and redo; a device source set up as before stays open,
    // its peer connected.
    void variableTextStepsKeepLinesAndQueuesTaken_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "file";
        QTest::newRow("device queue") << "device";
    }

    void variableTextStepsKeepLinesAndQueuesTaken()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        QTcpSocket peer;
        MkAbstractDataSource *source = nullptr;
        if (kind == "file") {
            QFile lines(folder.filePath(QStringLiteral("lines.txt")));
            QVERIFY(lines.open(QIODevice::WriteOnly));
            // Four lines, so each mark takes the next one in order.
            lines.write("a\nb\nc\nd\n");
            lines.close();
            auto *file = new MkTxtSource(QString(), QIODevice::ReadOnly);
            QVERIFY(file->setFileName(lines.fileName()));
            source = file;
        } else {
            auto *listener = new MkTcpServerSource(0);
            QVERIFY(listener->init());
            peer.connectToHost(QHostAddress::LocalHost, quint16(listener->listeningPort()));
            QVERIFY(peer.waitForConnected(5000));
            // Four values, each framed by 0x02 and 0x03. The wait ensures all four are queued
            // before the edit.
            peer.write("\x02" "a\x03\x02" "b\x03\x02" "c\x03\x02" "d\x03");
            QTRY_COMPARE_WITH_TIMEOUT(listener->getDataNum(), 4, MkTestWait::LongMs);
            source = listener;
        }
        MkGraphicsTextItem *text = countingText(source);
        editVariantText(text, [](MkVariantText *variant) {
            static_cast<MkStringSource *>(variant->getSource(0))->setText(QStringLiteral("zz"));
        }, {0, 1});
        mark(text);
        mark(text);
        // The edit and the two marks have taken lines a and b, so the text shows zzb.
        QCOMPARE(text->text(), QStringLiteral("zzb"));

        stack()->undo();
        // Undo restores the prefix but does not give back taken lines: the source has moved on to
        // c.
        QCOMPARE(text->text(), QStringLiteral("sn-c"));
        stack()->redo();
        QCOMPARE(text->text(), QStringLiteral("zzc"));
        mark(text);
        QCOMPARE(text->text(), QStringLiteral("zzc"));
        stack()->undo();
        // The next undo shows d, so redo and mark did not rewind either.
        QCOMPARE(text->text(), QStringLiteral("sn-d"));
        if (kind == "device") {
            QCOMPARE(text->getVariantText()->getSource(1), source);
            peer.write("\x02" "e\x03");
            // d and the new e are queued, which shows the same source stayed open and kept
            // receiving.
            QTRY_COMPARE_WITH_TIMEOUT(static_cast<MkIOSource *>(source)->getDataNum(), 2, MkTestWait::LongMs);
            QCOMPARE(peer.state(), QAbstractSocket::ConnectedState);
        }
    }

    void mirrorUndoRestoresItsOwnItems()
    {
        MkAbstractGraphicsItem *a = add(ShapeType::Rect, 0, 0);
        MkAbstractGraphicsItem *b = add(ShapeType::Ellipse, 50, 20);
        const QRectF aBounds = a->sceneBoundingRect();
        const QRectF bBounds = b->sceneBoundingRect();
        select({a, b});
        // The mirror acts on the current selection, a and b.
        stack()->push(new MkMirrorCommand(scene(), 2));
        QVERIFY(a->sceneBoundingRect() != aBounds);
        select({b});
        // With only b selected, undo still restores both a and b to their original bounds.
        stack()->undo();
        QCOMPARE(a->sceneBoundingRect(), aBounds);
        QCOMPARE(b->sceneBoundingRect(), bBounds);
    }
};

QTEST_MAIN(tst_MkEditorCommands)
#include "tst_MkEditorCommands.moc"
