/*
 * Tests MkItemModel, the list model that shows each scene item as a row of id, text and shape type
 * and keeps that row in step with its item. Rows are added with insert and dropped with remove, by
 * id or by item. Selection flows both ways between itemSelectionModel and the scene, and edits to
 * the text column reach the item through setText. NamedRectItem stores its text in a plain field,
 * and TellingRectItem also emits textChanged so that each change reaches the model. Tests built on
 * MkShapeManager get a model already tied to its scene; the rest wire the model by hand.
 */
#include "MkGraphicsRectItem.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"
#include "MkItemModel.h"
#include "MkObjectTreeWidget.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkTestItemFactories.h"
#include "MkThreadCpuTimer.h"

#include <QItemSelectionModel>
#include <QStringListModel>
#include <QtTest>

#include <limits>
#include <memory>
#include <vector>

namespace {
// A rectangle that keeps a name, as text items do.
class NamedRectItem : public MkGraphicsRectItem
{
public:
    // The text lives only in name, so tests can read it back after edits made through the model.
    QString text() const override { return name; }
    void setText(const QString &text) override { name = text; }
    QString name;
};

// A named rectangle that tells the list of its text, as text items do.
class TellingRectItem : public NamedRectItem
{
public:
    // Emits textChanged after storing the name, so a listener reading the text sees the new value.
    void setText(const QString &text) override
    {
        name = text;
        emit textChanged();
    }
};

// Sorts the rows, so comparisons do not depend on the order of the selection ranges.
QList<int> selectedRows(QItemSelectionModel *selection)
{
    QList<int> rows;
    const QModelIndexList indexes = selection->selectedRows();
    for (const QModelIndex &index : indexes)
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}
}

class tst_MkItemModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsShowIdTextAndType();
    void treeSelectionSelectsSceneItems();
    void sceneSelectionSelectsRows();
    void removeById();
    void removeByItem();
    void renamingARowRenamesItsItem();
    void textColumnFollowsTheItem();
    void aTextChangeCostsTheSameAtAnyLength();
    void rowOfADeletedItemIsHarmless();
    void treeHeadersFollowTheLanguage();
};

void tst_MkItemModel::initTestCase()
{
    registerEngineItemFactories();
}

void tst_MkItemModel::rowsShowIdTextAndType()
{
    MkItemModel model;
    // An empty model reports two columns, and after the first insert it reports three; the test
    // pins both counts.
    QCOMPARE(model.columnCount(), 2);
    NamedRectItem item;
    item.name = QStringLiteral("Batch");
    item.getShapeBase()->setId(7);
    model.insert(ShapeType::Rect, &item);

    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 3);
    // The id column holds the number as an int variant, not as text.
    QCOMPARE(model.index(0, 0).data(Qt::DisplayRole), QVariant(7));
    QCOMPARE(model.index(0, 1).data(Qt::EditRole).toString(), QStringLiteral("Batch"));
    // UserRole + 1 of the text column carries the same item pointer that itemAt returns.
    QCOMPARE(model.index(0, 1).data(Qt::UserRole + 1).value<MkAbstractGraphicsItem *>(),
             static_cast<MkAbstractGraphicsItem *>(&item));
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("Rect"));
    QCOMPARE(model.itemAt(0), &item);
}

void tst_MkItemModel::treeSelectionSelectsSceneItems()
{
    MkShapeManager manager;
    MkAbstractGraphicsItem *a = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    MkAbstractGraphicsItem *b = manager.addShape(ShapeType::Ellipse, QRectF(0, 0, 10, 10));
    MkAbstractGraphicsItem *c = manager.addShape(ShapeType::Line, QRectF(0, 0, 10, 10));
    a->setPos(0, 0);
    b->setPos(100, 50);
    auto *model = qobject_cast<MkItemModel *>(manager.itemModel());
    QVERIFY(model);
    MkObjectTreeWidget tree;
    tree.setModel(model);
    tree.setSelectionModel(model->itemSelectionModel());

    QItemSelection rows;
    // One range over rows 0–1 and columns 0–2 with the Rows flag selects a and b; c in row 2 stays
    // out.
    rows.select(model->index(0, 0), model->index(1, 2));
    model->itemSelectionModel()->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(a->isSelected());
    QVERIFY(b->isSelected());
    QVERIFY(!c->isSelected());

    // The frame surrounds both.
    MkGraphicsResizeItem *frame = manager.scene()->getGraphicsResizeItem();
    // Selecting from the tree must raise the resize frame just as selecting on the scene does.
    QVERIFY(frame->isVisible());
    const QRectF both = manager.scene()->getSelectionItemRect();
    QCOMPARE(frame->pos(), both.topLeft());
    // The frame sits at the selection's top-left, and its rect starts at its own (0,0) with the
    // selection's size.
    QCOMPARE(frame->rect(), QRectF(QPointF(0, 0), both.size()));

    model->itemSelectionModel()->select(model->index(0, 0),
                                        QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    QVERIFY(!a->isSelected());
    QVERIFY(b->isSelected());
}

void tst_MkItemModel::sceneSelectionSelectsRows()
{
    MkShapeManager manager;
    MkAbstractGraphicsItem *a = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    MkAbstractGraphicsItem *b = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    auto *model = qobject_cast<MkItemModel *>(manager.itemModel());
    a->setSelected(true);
    b->setSelected(true);
    // The extra parentheses keep the comma in the braces from splitting the QCOMPARE arguments.
    QCOMPARE(selectedRows(model->itemSelectionModel()), (QList<int>{0, 1}));

    // Clicking one item on the canvas selects its row only.
    manager.scene()->clearSelection();
    b->setSelected(true);
    QCOMPARE(selectedRows(model->itemSelectionModel()), (QList<int>{1}));
    QVERIFY(!a->isSelected());
}

void tst_MkItemModel::removeById()
{
    MkItemModel model;
    NamedRectItem a, b, c;
    a.getShapeBase()->setId(1);
    b.getShapeBase()->setId(2);
    // b and c share id 2, which shows how many rows remove(id) drops.
    c.getShapeBase()->setId(2);
    model.insert(ShapeType::Rect, &a);
    model.insert(ShapeType::Rect, &b);
    model.insert(ShapeType::Rect, &c);

    // An id with no row changes nothing.
    model.remove(42);
    QCOMPARE(model.rowCount(), 3);
    // remove(2) drops one row only, b's, so c moves up to row 1 of 2.
    model.remove(2);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.itemAt(1), &c);
}

void tst_MkItemModel::removeByItem()
{
    MkItemModel model;
    NamedRectItem a, b;
    model.insert(ShapeType::Rect, &a);  // both show id 0
    model.insert(ShapeType::Rect, &b);
    // Removing by pointer tells apart the two rows that the shared id 0 cannot.
    model.remove(&b);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.itemAt(0), &a);
    // rowOf gives -1 for an item that has no row.
    QCOMPARE(model.rowOf(&b), -1);
    model.remove(nullptr);
    QCOMPARE(model.rowCount(), 1);
}

void tst_MkItemModel::renamingARowRenamesItsItem()
{
    MkGraphicsScene scene;
    MkItemModel model;
    model.setScene(&scene);
    auto *item = new NamedRectItem();
    scene.addItem(item);
    model.insert(ShapeType::Rect, item);

    // Editing the text column writes through setText into the item's name.
    model.setData(model.index(0, 1), QStringLiteral("Serial"), Qt::EditRole);
    QCOMPARE(item->name, QStringLiteral("Serial"));
    // Columns without an item pointer change nothing.
    model.setData(model.index(0, 2), QStringLiteral("Other"), Qt::EditRole);
    QCOMPARE(item->name, QStringLiteral("Serial"));
}

// The text column shows what the item shows after every change, also for
// a row put back into the list (as undoing a delete does) and for an item
// that took another's shape.
void tst_MkItemModel::textColumnFollowsTheItem()
{
    MkShapeManager manager;
    auto *model = static_cast<MkItemModel *>(manager.itemModel());
    MkAbstractGraphicsItem *text = manager.addShape(ShapeType::Text, QRectF(0, 0, 10, 10));
    MkAbstractGraphicsItem *other = manager.addShape(ShapeType::Text, QRectF(0, 0, 10, 10));
    auto shown = [model](MkAbstractGraphicsItem *item) { return model->index(model->rowOf(item), 1).data().toString(); };
    // Counting dataChanged shows whether a text change was reported.
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);

    text->setText(QStringLiteral("Lot A-42"));
    QCOMPARE(shown(text), QStringLiteral("Lot A-42"));
    QCOMPARE(changes.count(), 1);
    // Setting the same text again must not emit, so the count stays at 1.
    text->setText(QStringLiteral("Lot A-42"));
    QCOMPARE(changes.count(), 1);

    // copy gives other the text's shape, and its own row must show the copied text.
    other->copy(text);
    QCOMPARE(shown(other), QStringLiteral("Lot A-42"));

    // After removing the row and inserting it again, as undoing a delete does, the row must still
    // follow later changes.
    model->remove(text);
    model->insert(ShapeType::Text, text);
    text->setText(QStringLiteral("Lot A-43"));
    QCOMPARE(shown(text), QStringLiteral("Lot A-43"));
    QCOMPARE(text->text(), QStringLiteral("Lot A-43"));
}

// The row of an item is found through the item: a text change costs the
// same at 10 and at 20,000 rows (a scan of the list made building a
// document of texts item by item quadratic), and still lands in its row
// when rows before it went.
void tst_MkItemModel::aTextChangeCostsTheSameAtAnyLength()
{
    // Builds a model of rows TellingRectItems and sets the last item's text 200 times in each of 3
    // rounds. It keeps the fastest round in thread CPU nanoseconds; -1 marks a row that showed the
    // wrong text.
    auto nanosecondsFor200Changes = [](int rows) {
        MkItemModel model;
        std::vector<std::unique_ptr<TellingRectItem>> items;
        for (int i = 0; i < rows; ++i) {
            items.push_back(std::make_unique<TellingRectItem>());
            model.insert(ShapeType::Rect, items.back().get());
        }
        TellingRectItem *last = items.back().get();
        qint64 best = std::numeric_limits<qint64>::max();
        MkThreadCpuTimer work;
        for (int round = 0; round < 3; ++round) {
            work.restart();
            for (int i = 0; i < 200; ++i)
                last->setText(QStringLiteral("Lot %1").arg(round * 1000 + i));
            best = qMin(best, work.nsecsElapsed());
        }
        if (model.index(rows - 1, 1).data().toString() != QStringLiteral("Lot 2199"))
            return qint64(-1);
        // Worked: at 10 rows the item moves from row 9 to row 8, where "Moved up" must show and
        // where rowOf must point.
        model.removeRow(0);
        last->setText(QStringLiteral("Moved up"));
        if (model.index(rows - 2, 1).data().toString() != QStringLiteral("Moved up") || model.rowOf(last) != rows - 2)
            return qint64(-1);
        return best;
    };
    const qint64 few = nanosecondsFor200Changes(10);
    const qint64 many = nanosecondsFor200Changes(20000);
    QVERIFY(few >= 0);
    QVERIFY(many >= 0);
    // Generous: a scan of 20,000 rows costs about a hundred times more.
    QVERIFY2(many < 4 * few + 20 * 1000 * 1000,
             qPrintable(QStringLiteral("200 changes: %1 us at 10 rows, %2 us at 20,000").arg(few / 1000).arg(many / 1000)));
}

void tst_MkItemModel::rowOfADeletedItemIsHarmless()
{
    MkGraphicsScene scene;
    MkItemModel model;
    model.setScene(&scene);
    // selectionChanged is wired by hand here, since no MkShapeManager does it.
    connect(&scene, &QGraphicsScene::selectionChanged, &model, &MkItemModel::sceneSelectChange);
    auto *gone = new NamedRectItem();
    auto *kept = new NamedRectItem();
    scene.addItem(gone);
    scene.addItem(kept);
    model.insert(ShapeType::Rect, gone);
    model.insert(ShapeType::Rect, kept);

    gone->setSelected(true);
    delete gone;  // its row stays behind
    kept->setSelected(true);
    // Only kept's row 1 may show as selected; the deleted item's row 0 must not.
    QCOMPARE(selectedRows(model.itemSelectionModel()), (QList<int>{1}));
    // Selecting and renaming the stale row must leave the scene with kept alone selected.
    model.itemSelectionModel()->select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    model.setData(model.index(0, 1), QStringLiteral("x"), Qt::EditRole);
    QCOMPARE(scene.selectedItems().size(), 1);
}

void tst_MkItemModel::treeHeadersFollowTheLanguage()
{
    MkItemModel model;
    MkObjectTreeWidget tree;
    // The tree starts with no edit triggers, so it opens no editor on its own.
    QCOMPARE(tree.editTriggers(), QAbstractItemView::NoEditTriggers);
    tree.setModel(&model);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&tree, &change);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("id"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("text"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("shape"));

    QStringListModel other;
    tree.setModel(&other);
    QApplication::sendEvent(&tree, &change);
    // With another model the header stays Qt's default, the section number plus one.
    QCOMPARE(other.headerData(0, Qt::Horizontal).toString(), QStringLiteral("1"));
}

// Runs every private slot under an application instance, which the tree widget needs.
QTEST_MAIN(tst_MkItemModel)
#include "tst_MkItemModel.moc"
