/*
 * Tests the position-and-size, line and polygon editors of the item panel, driving them through
 * EditorPanelFixture, which supplies the panel, document, undo stack and selection. Each test
 * builds its own fixture, adds items (mostly through addMm, which gives whole-millimetre scene
 * bounds), selects them and then types into or leaves panel fields. The checks compare undo stack
 * counts before and after, undo and redo what was recorded, and compare scene bounds in
 * millimetres through the MkCoord conversions. The last test saves a screenshot of each page and
 * runs a layout check on it.
 */
#include "EditorPanelFixture.h"
#include "MkCoord.h"
#include "MkGraphicsLineItem.h"
#include "MkGraphicsPolygonItem.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsTextItem.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkShapeBase.h"
#include "MkTestProgramItemTypes.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QStackedWidget>

// The position-and-size, line, polygon and rectangle editors in the
// panel of an editor page, each entry checked on the document's undo stack.
class tst_MkGeometryEditors : public QObject
{
    Q_OBJECT

private:
    // A new fixture is built for every test function, so each one starts with an empty document
    // and undo stack.
    std::unique_ptr<EditorPanelFixture> f;

    // Converts scene pixels to millimetres through the shared MkCoord instance, so the checks use
    // the same scale as the panel's boxes.
    static double mm(double pix) { return MkCoord::getInstance()->pix2mm(pix); }
    static double pix(double mm) { return MkCoord::getInstance()->mm2pix(mm); }
    // The resize frame belongs to the document's scene, and the panel's position and size boxes
    // show that frame.
    MkGraphicsResizeItem *frame() const
    {
        return static_cast<MkGraphicsScene *>(f->doc()->scene())->getGraphicsResizeItem();
    }
    // Looks up a double spin box by object name inside the panel's "rectWidget".
    QDoubleSpinBox *box(const char *name) const { return f->field<QDoubleSpinBox>("rectWidget", name); }
    // An item whose scene bounds are whole millimetres.
    MkAbstractGraphicsItem *addMm(ShapeType type, double w, double h)
    {
        // First scales the item by the ratio of the wanted pixel size to its current bounds, then
        // moves it so the top-left of its bounds lands at (5, 7) mm. For example, addMm(Rect, 20,
        // 10) gives scene bounds of x 5, y 7, 20 by 10 mm.
        MkAbstractGraphicsItem *item = f->add(type);
        QRectF bounds = item->boundingRect();
        item->scale(pix(w) / bounds.width(), pix(h) / bounds.height());
        // The bounds are read again after scaling because the offset that moves the top-left
        // depends on the scaled bounds.
        bounds = item->boundingRect();
        item->setPos(pix(5) - bounds.x(), pix(7) - bounds.y());
        return item;
    }

private slots:
    // Registers the program's item types once, before any test adds an item.
    void initTestCase() { registerProgramItemTypes(); }
    void init() { f.reset(new EditorPanelFixture); }
    void cleanup() { f.reset(); }

    void positionAndSizeShowTheFrame()
    {
        // The item is rotated through the frame and then deselected and reselected, so the panel
        // reloads its boxes from the turned frame.
        MkAbstractGraphicsItem *rect = addMm(ShapeType::Rect, 20, 10);
        f->select(rect);
        frame()->setRotation(30);
        f->select(nullptr);
        f->select(rect);
        // For a turned item the panel hides the "checkBox" field of rectWidget.
        QVERIFY(!f->field<QCheckBox>("rectWidget", "checkBox")->isVisibleTo(f->panel()));
        // A turned item: the boxes show the frame around it, not the item's own values.
        const QRectF bounds = rect->sceneBoundingRect();
        QCOMPARE(frame()->pos(), bounds.topLeft());
        // A tolerance of 0.006 mm allows for the rounding of the value the box shows.
        QVERIFY(qAbs(box("spinBoxX")->value() - mm(bounds.x())) < 0.006);
        QVERIFY(qAbs(box("spinBoxY")->value() - mm(bounds.y())) < 0.006);
        QVERIFY(qAbs(box("spinBoxWidth")->value() - mm(bounds.width())) < 0.006);
        QVERIFY(qAbs(box("spinBoxHeight")->value() - mm(bounds.height())) < 0.006);
        // The command count is taken before leaving the boxes, so any command recorded by a box
        // left unchanged would show up.
        const int commands = f->stack()->count();
        // Leaving the boxes as shown moves and resizes nothing.
        for (const char *name : {"spinBoxX", "spinBoxY", "spinBoxWidth", "spinBoxHeight"})
            EditorPanelFixture::leave(box(name));
        QCOMPARE(f->stack()->count(), commands);
        QCOMPARE(rect->sceneBoundingRect(), bounds);
    }

    // Each row gives the box typed into, the text typed, the number of commands expected, and the
    // item's resulting size in mm. Every item starts at 20 by 10 mm at (5, 7).
    void sizeEntriesResizeTheFrame_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("commands");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("width") << "spinBoxWidth" << "30" << 1 << QSizeF(30, 10);
        QTest::newRow("height") << "spinBoxHeight" << "12.5" << 1 << QSizeF(20, 12.5);
        // Typing the width the box already shows records no command.
        QTest::newRow("the width shown") << "spinBoxWidth" << "20" << 0 << QSizeF(20, 10);
        // "10.00" has the same value as the 10 mm shown, so no command is recorded.
        QTest::newRow("fuzzily the height") << "spinBoxHeight" << "10.00" << 0 << QSizeF(20, 10);
        // Typing 8 into X moves the item from 5 to 8 mm and leaves its size unchanged.
        QTest::newRow("x") << "spinBoxX" << "8" << 1 << QSizeF(20, 10);
        // 7 is the y that addMm already gave the item, so nothing is recorded.
        QTest::newRow("y shown") << "spinBoxY" << "7" << 0 << QSizeF(20, 10);
    }

    void sizeEntriesResizeTheFrame()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, text);
        QFETCH(int, commands);
        QFETCH(QSizeF, size);
        MkAbstractGraphicsItem *rect = addMm(ShapeType::Rect, 20, 10);
        f->select(rect);
        const int before = f->stack()->count();
        const QRectF old = rect->sceneBoundingRect();
        EditorPanelFixture::type(box(boxName.toLatin1()), text);
        QCOMPARE(f->stack()->count(), before + commands);
        const QRectF now = rect->sceneBoundingRect();
        // On failure, the message prints the width that was actually reached.
        QVERIFY2(qAbs(mm(now.width()) - size.width()) < 1e-6, qPrintable(QString::number(mm(now.width()))));
        QVERIFY(qAbs(mm(now.height()) - size.height()) < 1e-6);
        // Only the X row checks the position; the other rows check size alone.
        if (boxName == "spinBoxX")
            QVERIFY(qAbs(mm(now.x()) - 8) < 1e-6);
        // Undo and redo run only when a command was recorded: undo must restore the exact old
        // bounds and redo the new ones.
        if (commands) {
            f->stack()->undo();
            QCOMPARE(rect->sceneBoundingRect(), old);
            f->stack()->redo();
            QCOMPARE(rect->sceneBoundingRect(), now);
        }
    }

    void widthZeroGivesTheSmallestFrame()
    {
        MkAbstractGraphicsItem *rect = addMm(ShapeType::Rect, 20, 10);
        f->select(rect);
        // A width of 0 does not give a zero-width frame; the frame keeps a width of 0.0001, and
        // the item becomes narrower than 0.01 px.
        EditorPanelFixture::type(box("spinBoxWidth"), "0");
        QCOMPARE(frame()->rect().width(), 0.0001);
        QVERIFY(rect->sceneBoundingRect().width() < 0.01);
    }

    // A box that cannot show the stored value writes nothing when left.
    void aClampedWidthIsNotWrittenBack()
    {
        // 120 mm is wider than the width box can show, so the box clamps the value to 99.99.
        MkAbstractGraphicsItem *rect = addMm(ShapeType::Rect, 120, 10);
        f->select(rect);
        QCOMPARE(box("spinBoxWidth")->value(), 99.99);
        const int before = f->stack()->count();
        // Leaving the box must not write the clamped 99.99 back; the item keeps its 120 mm width.
        EditorPanelFixture::leave(box("spinBoxWidth"));
        QCOMPARE(f->stack()->count(), before);
        QVERIFY(qAbs(mm(rect->sceneBoundingRect().width()) - 120) < 1e-6);
        // A value the box can hold is written as one command.
        EditorPanelFixture::type(box("spinBoxWidth"), "99.5");
        QCOMPARE(f->stack()->count(), before + 1);
        QVERIFY(qAbs(mm(rect->sceneBoundingRect().width()) - 99.5) < 1e-6);
    }

    void aLockedTextScalesBothWays_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("locked") << true;
        QTest::newRow("free") << false;
    }

    void aLockedTextScalesBothWays()
    {
        QFETCH(bool, locked);
        // A double-line font and a fixed text give the item non-empty bounds, which scaling needs.
        auto *text = static_cast<MkGraphicsTextItem *>(f->add(ShapeType::Text));
        text->setFontType(FontType::doubleLine);
        text->setFixedText(QStringLiteral("ABC"));
        QVERIFY(!text->boundingRect().isEmpty());
        text->getShapeBase()->setLockAspectRatio(locked);
        f->select(text);
        const QSizeF old = text->sceneBoundingRect().size();
        // The width typed is twice the current one, written with two decimals. The checks below
        // accept growth above 1.9 times to allow for that rounding.
        EditorPanelFixture::type(box("spinBoxWidth"), QString::number(mm(old.width()) * 2, 'f', 2));
        const QSizeF now = text->sceneBoundingRect().size();
        QVERIFY(now.width() > old.width() * 1.9);
        // With the aspect ratio locked the height grows with the width; when free, the height
        // stays within 0.01 px.
        if (locked)
            QVERIFY(now.height() > old.height() * 1.9);
        else
            QVERIFY(qAbs(now.height() - old.height()) < 0.01);
    }

    void lineFieldsAreUndoSteps()
    {
        auto *line = static_cast<MkGraphicsLineItem *>(f->add(ShapeType::Line));
        line->setLength(12.3456789);
        line->setAngle(30);
        f->select(line);
        // Page 3 of the stacked widget is the line page.
        QCOMPARE(f->field<QStackedWidget>("stackedWidget")->currentIndex(), 3);
        auto *length = f->field<QLineEdit>("page_line", "lineEdit");
        auto *angle = f->field<QLineEdit>("page_line", "lineEdit_2");
        // The length is shown to six significant digits: 12.3456789 appears as "12.3457".
        QCOMPARE(length->text(), QStringLiteral("12.3457"));
        QCOMPARE(angle->text(), QStringLiteral("30"));
        // Scene position of the line's start, used after the undos to check that the line turned
        // and shrank about this point.
        const QPointF start = line->mapToScene(line->getShapeBase()->getTransformParam().map(QPointF()));

        // Cut to six digits: leaving the field untouched keeps the length.
        EditorPanelFixture::leave(length);
        // Leaving the field without typing keeps the full-precision length instead of writing back
        // the rounded text.
        QCOMPARE(line->length(), 12.3456789);
        EditorPanelFixture::type(length, "25");
        QCOMPARE(line->length(), 25.0);
        QCOMPARE(angle->text(), QStringLiteral("30"));
        // Not a number reads as 0, which a line's length ignores.
        EditorPanelFixture::type(length, "abc");
        QCOMPARE(line->length(), 25.0);
        EditorPanelFixture::type(angle, "45");
        QCOMPARE(line->angle(), 45.0);
        // Non-finite input, "inf" for the angle or "nan" for the length, leaves the value as it
        // was.
        EditorPanelFixture::type(angle, "inf");
        QCOMPARE(line->angle(), 45.0);
        EditorPanelFixture::type(length, "nan");
        QCOMPARE(line->length(), 25.0);
        // This "45" matches the current angle, so it records nothing. The following "abc" reads as
        // 0, which the angle does accept.
        EditorPanelFixture::type(angle, "45");
        EditorPanelFixture::type(angle, "abc");
        QCOMPARE(line->angle(), 0.0);
        // Each change one step, nothing for the rest; undone, the line
        // turns and shrinks back about its start.
        QCOMPARE(f->stack()->count(), 3);
        f->stack()->undo();
        QCOMPARE(line->angle(), 45.0);
        f->stack()->undo();
        f->stack()->undo();
        QCOMPARE(line->length(), 12.3456789);
        QCOMPARE(line->angle(), 30.0);
        const QPointF back = line->mapToScene(line->getShapeBase()->getTransformParam().map(QPointF()));
        QVERIFY(QLineF(start, back).length() < 1e-6);
        f->stack()->redo();
        QCOMPARE(line->length(), 25.0);
    }

    // The undo stack holds exactly one step per accepted entry, and the item's side count may
    // differ from the number typed.
    void sideCountIsOneUndoStepAsEntered()
    {
        auto *polygon = static_cast<MkGraphicsPolygonItem *>(f->add(ShapeType::Polygon));
        polygon->setSideCount(6);
        f->select(polygon);
        // Page 5 of the stacked widget is the polygon page.
        QCOMPARE(f->field<QStackedWidget>("stackedWidget")->currentIndex(), 5);
        auto *sides = f->field<QSpinBox>("polygonEditor", "sideCount");
        QCOMPARE(sides->value(), 6);
        const int before = f->stack()->count();
        // The polygon takes 3 for the "2" typed, while the box keeps showing 2.
        EditorPanelFixture::type(sides, "2");
        QCOMPARE(polygon->getSideCount(), 3);
        QCOMPARE(sides->value(), 2);
        QCOMPARE(f->stack()->count(), before + 1);
        f->stack()->undo();
        QCOMPARE(polygon->getSideCount(), 6);
        f->stack()->redo();
        QCOMPARE(polygon->getSideCount(), 3);
        // Leaving without a change records nothing.
        EditorPanelFixture::type(sides, "3");
        QCOMPARE(f->stack()->count(), before + 1);
    }

    void pagesWithAnItem_data()
    {
        // The shape type is held as an int in its column and cast back to ShapeType when the row
        // runs.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("line") << int(ShapeType::Line) << "editor-panel-line";
        QTest::newRow("polygon") << int(ShapeType::Polygon) << "editor-panel-polygon";
        QTest::newRow("rectangle") << int(ShapeType::Rect) << "editor-panel-rectangle";
    }

    void pagesWithAnItem()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        f->select(addMm(ShapeType(type), 20, 10));
        // Saves a screenshot of the panel with the page shown, then checks its layout under the
        // same name.
        QVERIFY(MkScreenshot::save(f->panel(), name));
        MK_VERIFY_LAYOUT(f->panel(), MkLayoutCheck::Dialog, name);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because this Q_OBJECT class is declared in
// the .cpp file.
QTEST_MAIN(tst_MkGeometryEditors)
#include "tst_MkGeometryEditors.moc"
