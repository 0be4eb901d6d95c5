/*
 * Drives the item property panel on real text and line items with a real undo stack, checking row
 * layout, the switch between the font and SHX rows, millimetre display of positions, whole-record
 * undo commands, refresh from the item, and emptying on deletion or object switch. initTestCase
 * writes two SHX font files into a temporary program folder and fixes the coordinate factor at 4
 * pixels per millimetre before any test runs. cleanupTestCase puts back the saved factor and
 * releases the font manager. Each test builds its own Panel, so the undo stack starts at zero
 * commands, and reaches rows by name and sub-name through the PropertyBrowserRows helpers.
 */
#include "MkCoord.h"
#include "MkFillParam.h"
#include "MkFillParamPropertySetHelper.h"
#include "MkGraphicsLineItem.h"
#include "MkGraphicsTextItem.h"
#include "MkItemPropertyList.h"
#include "MkScreenshot.h"
#include "MkProgramFolder.h"
#include "MkShapeMetaTypes.h"
#include "MkShxFontManager.h"
#include "PropertyBrowserRows.h"
#include "QtVariantPropertyManager.h"
#include "ShxTestFonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace PropertyBrowserRows;

namespace {
// The panel with a text item on an undo stack, as a host sets it up.
struct Panel
{
    Panel()
    {
        // Edits made in the panel become commands on this stack; a panel without one leaves the
        // item as it was, as withoutAStackTheItemIsUntouched shows.
        panel.setUndoStack(&stack);
        panel.resize(720, 900);
    }

    // findChild returns the panel's first tree browser; every row lookup below goes through it.
    QtTreePropertyBrowser *browser() { return panel.findChild<QtTreePropertyBrowser *>(); }
    QtBrowserItem *row(const QString &name, const QString &subName = QString())
    {
        return PropertyBrowserRows::row(browser(), name, subName);
    }
    QtVariantProperty *value(const QString &name, const QString &subName = QString())
    {
        return variant(row(name, subName));
    }
    // Tests check the returned editor for null before typing into it.
    template <typename Editor> Editor *open(const QString &name, const QString &subName = QString())
    {
        return openEditor<Editor>(browser(), row(name, subName));
    }

    // Declared before panel so it is destroyed after it, since members are destroyed in reverse
    // order and the panel was given a pointer to this stack.
    QUndoStack stack;
    MkItemPropertyList panel;
};

// Types text as a user would: selectAll makes the keys replace the shown value instead of adding
// to it, and Return commits the edit so the panel sees a change.
void enter(QAbstractSpinBox *editor, const QString &text)
{
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}
}

// The property panel on real items and a real undo stack.
class tst_MkItemPropertyList : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    // Coordinate factors in force before the tests; MkCoord is one shared instance, so
    // cleanupTestCase must restore them.
    double savedHeight = 0;
    double savedPhysicalHeight = 0;

private slots:
    void initTestCase()
    {
        MkShapeMetaTypes::registerTypes();
        QVERIFY(folder.isValid());
        // The SHX files below go into a font subfolder of this path, where the text item finds
        // gbk.shx as its default big font.
        MkProgramFolder::setPath(folder.path());
        QVERIFY(QDir(folder.path()).mkpath("font"));
        using namespace ShxTestFonts;
        QVERIFY(writeFile(folder.filePath("font/gbk.shx"),
                          bigFontFile({ { 0x81, 0xFE } }, { fontHeader(10, 0), Glyph{ 0xC4E3, bytes({ 0x14, 0 }) } })));
        QVERIFY(writeFile(folder.filePath("font/roman.shx"),
                          shapesFile(lettersFont(10, 2, bytes({ 0x14, 0x40, 0 })))));

        // One millimetre is 4 pixels.
        MkCoord *coord = MkCoord::getInstance();
        savedHeight = coord->getHeight();
        savedPhysicalHeight = coord->getPhysicalHeight();
        // 772 over 193 is exactly 4, so pixel values show as millimetres divided by 4, e.g. 100 px
        // as 25 mm; later tests rely on this.
        coord->setHeight(772);
        coord->setPhysicalHeight(193);
        QCOMPARE(coord->mm2pix(1), 4.0);
    }

    void cleanupTestCase()
    {
        MkCoord::getInstance()->setHeight(savedHeight);
        MkCoord::getInstance()->setPhysicalHeight(savedPhysicalHeight);
        // Drops the fonts read from the temporary folder before it is removed.
        MkShxFontManager::release();
    }

    void aTextItemListsItsPropertiesInOrder()
    {
        Panel p;
        MkGraphicsTextItem item;
        QCOMPARE(item.shxFont().zhName, QStringLiteral("gbk.shx"));
        p.panel.setObject(&item);
        QVERIFY(p.panel.isEnabled());
        QCOMPARE(p.panel.getObject(), &item);
        // Top-level rows follow the item's properties, and each record type is expanded into child
        // rows by its helper.
        QCOMPARE(p.browser()->indentation(), 10);
        QCOMPARE(names(p.browser()->topLevelItems()),
                 (QStringList{ "pos", "fillParam", "roundingParam", "lineSpan", "font", "shxFont", "fontType" }));
        QCOMPARE(names(p.row("fillParam")->children()), (QStringList{ "fillType", "spac", "angle", "isEnableBorder" }));
        QCOMPARE(names(p.row("shxFont")->children()), (QStringList{ "zhName", "enName", "height" }));
        QCOMPARE(p.row("roundingParam")->children().size(), 5);
        QCOMPARE(p.row("font")->children().size(), 7);
        QCOMPARE(p.value("fillParam")->getUserType(), qMetaTypeId<MkFillParam>());
        QCOMPARE(p.value("shxFont", "zhName")->valueText(), QStringLiteral("gbk.shx"));

        QtVariantProperty *fontType = p.value("fontType");
        QCOMPARE(fontType->propertyType(), QtVariantPropertyManager::enumTypeId());
        QCOMPARE(fontType->attributeValue("enumNames").toStringList(), (QStringList{ "singleLine", "doubleLine" }));
        QCOMPARE(fontType->value(), QVariant(int(FontType::doubleLine)));
        // Showing an object must push no command.
        QCOMPARE(p.stack.count(), 0);
    }

    void theFontTypeSwitchesTheFontRows()
    {
        Panel p;
        MkGraphicsTextItem item;
        p.panel.setObject(&item);
        QVERIFY(p.value("font")->isEnabled());
        QVERIFY(!p.value("shxFont")->isEnabled());

        auto *combo = p.open<QComboBox>("fontType");
        QVERIFY(combo);
        // Changing the combo index is an edit: it sets the item's font type, pushes one command
        // and swaps which font rows are enabled.
        combo->setCurrentIndex(int(FontType::singleLine));
        QCOMPARE(item.fontType(), FontType::singleLine);
        QCOMPARE(p.stack.count(), 1);
        QVERIFY(!p.value("font")->isEnabled());
        QVERIFY(p.value("shxFont")->isEnabled());

        p.stack.undo();
        QCOMPARE(item.fontType(), FontType::doubleLine);
        // Undo changes only the item; the rows are checked after updateProperty reads it again.
        p.panel.updateProperty();
        QVERIFY(p.value("font")->isEnabled());
        QVERIFY(!p.value("shxFont")->isEnabled());

        // An SHX text shows its SHX rows from the start.
        MkGraphicsTextItem shxText;
        shxText.setFontType(FontType::singleLine);
        p.panel.setObject(&shxText);
        QVERIFY(!p.value("font")->isEnabled());
        QVERIFY(p.value("shxFont")->isEnabled());
    }

    void fontTypeFunction_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("fontEnabled");
        QTest::newRow("singleLine") << "fontType" << QVariant::fromValue(FontType::singleLine) << false;
        QTest::newRow("doubleLine") << "fontType" << QVariant::fromValue(FontType::doubleLine) << true;
        // None keeps the font rows enabled like doubleLine; in these rows only singleLine, index 0
        // and a non-numeric value disable them.
        QTest::newRow("None") << "fontType" << QVariant::fromValue(FontType::None) << true;
        QTest::newRow("index 0") << "fontType" << QVariant(0) << false;
        QTest::newRow("index 1") << "fontType" << QVariant(1) << true;
        QTest::newRow("not a number") << "fontType" << QVariant("abc") << false;
        // A change to another property leaves the default state: font enabled, SHX disabled.
        QTest::newRow("another property") << "lineSpan" << QVariant(0) << true;
    }

    void fontTypeFunction()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(bool, fontEnabled);
        Panel p;
        MkGraphicsTextItem item;
        p.panel.setObject(&item);
        // The static function alone sets the enabled state, without any edit on the item.
        MkItemPropertyList::fontTypeDisableFunction(p.browser(), name, value);
        QCOMPARE(p.value("font")->isEnabled(), fontEnabled);
        QCOMPARE(p.value("shxFont")->isEnabled(), !fontEnabled);
    }

    void posIsShownInMillimetres()
    {
        Panel p;
        MkGraphicsTextItem item;
        item.setPos(100, 50);
        p.panel.setObject(&item);
        // 100 and 50 pixels divided by 4 give 25 and 12.5 millimetres.
        QCOMPARE(p.value("pos")->value(), QVariant(QPointF(25, 12.5)));

        auto *x = p.open<QDoubleSpinBox>("pos", "X");
        QVERIFY(x);
        // 30 mm times 4 gives 120 px for X, while Y stays 50.
        enter(x, QStringLiteral("30"));
        QCOMPARE(item.pos(), QPointF(120, 50));
        QCOMPARE(p.stack.count(), 1);
        QCOMPARE(p.stack.text(0), QStringLiteral("Property"));
        // Undo and redo move the item between the stored pixel values.
        p.stack.undo();
        QCOMPARE(item.pos(), QPointF(100, 50));
        p.stack.redo();
        QCOMPARE(item.pos(), QPointF(120, 50));
    }

    void aRowOfARecordPushesTheWholeRecord()
    {
        Panel p;
        MkGraphicsTextItem item;
        MkFillParam fill;
        fill.fillType = int(FillType::Line);
        fill.angle = 30;
        item.setFillParam(fill);
        p.panel.setObject(&item);

        auto *spacing = p.open<QDoubleSpinBox>("fillParam", "spac");
        QVERIFY(spacing);
        QCOMPARE(spacing->singleStep(), 0.1);
        // Editing one child row replaces the whole fill record: fillType and angle set above stay
        // in the pushed value and only spac changes.
        enter(spacing, QStringLiteral("0.5"));
        QCOMPARE(p.stack.count(), 1);
        MkFillParam edited = fill;
        edited.spac = 0.5;
        QVERIFY(item.getFillParam() == edited);

        p.stack.undo();
        QVERIFY(item.getFillParam() == fill);
        // 2.0 is the record's default spacing, which undo brings back.
        QCOMPARE(item.getFillParam().spac, 2.0);
        p.stack.redo();
        QVERIFY(item.getFillParam() == edited);

        // Rows of the kit's font row push the whole font.
        auto *bold = p.open<QCheckBox>("font", "Bold");
        QVERIFY(bold);
        // The push still carries the whole font, so the pixel size of 100 survives a bold change.
        bold->click();
        QCOMPARE(p.stack.count(), 2);
        QVERIFY(item.font().bold());
        QCOMPARE(item.font().pixelSize(), 100);
    }

    // The fill's "angle" row edits the fill, not the line's own angle.
    void aRecordRowWinsOverAPropertyOfTheSameName()
    {
        Panel p;
        MkGraphicsLineItem line;
        line.setAngle(10);
        p.panel.setObject(&line);
        QCOMPARE(names(p.browser()->topLevelItems()), (QStringList{ "pos", "fillParam", "angle", "length" }));
        // Setting a child value on the property, without an editor, still pushes one command.
        p.value("fillParam", "angle")->setValue(45.0);
        QCOMPARE(line.getFillParam().angle, 45.0);
        QCOMPARE(line.angle(), 10.0);
        QCOMPARE(p.stack.count(), 1);
        // The top-level angle row edits the line's own angle and leaves the fill angle at 45.
        p.value("angle")->setValue(20.0);
        QCOMPARE(line.angle(), 20.0);
        QCOMPARE(line.getFillParam().angle, 45.0);
    }

    void withoutAStackTheItemIsUntouched()
    {
        MkItemPropertyList panel;
        MkGraphicsTextItem item;
        item.setLineSpan(1.5);
        panel.setObject(&item);
        QtBrowserItem *row = PropertyBrowserRows::row(panel.findChild<QtTreePropertyBrowser *>(), "lineSpan");
        // With no stack the row first keeps the typed 3, then the panel reads 1.5 back from the
        // item within the timeout.
        auto *editor = openEditor<QDoubleSpinBox>(panel.findChild<QtTreePropertyBrowser *>(), row);
        QVERIFY(editor);
        enter(editor, QStringLiteral("3"));
        QCOMPARE(variant(row)->value(), QVariant(3.0));
        QCOMPARE(item.getLineSpan(), 1.5);
        QTRY_COMPARE_WITH_TIMEOUT(variant(row)->value(), QVariant(1.5), 1500);
    }

    void aCanvasMoveShowsWithinASecond()
    {
        Panel p;
        MkGraphicsTextItem item;
        p.panel.setObject(&item);
        // The item moves after the panel shows it; 40 and 8 px show as 10 and 2 mm once the panel
        // catches up, and no command is pushed.
        item.setPos(40, 8);
        QTRY_COMPARE_WITH_TIMEOUT(p.value("pos")->value(), QVariant(QPointF(10, 2)), 1500);
        QCOMPARE(p.stack.count(), 0);
    }

    void showingAndRefreshingWriteNothing()
    {
        // A factor that does not round-trip exactly.
        MkCoord::getInstance()->setHeight(900);
        Panel p;
        MkGraphicsTextItem item;
        MkGraphicsTextItem other;
        // Values that would change if showing or refreshing wrote the shown millimetres back.
        item.setPos(100.1, 33.3);
        // A spacing below the row's minimum shows clamped.
        MkFillParam fine;
        fine.spac = 0.001;
        item.setFillParam(fine);
        p.panel.setObject(&item);
        // 0.001 shows as the row's minimum of 0.01.
        QCOMPARE(p.value("fillParam", "spac")->value(), QVariant(0.01));
        p.panel.updateProperty();
        p.panel.setObject(&other);
        p.panel.setObject(&item);
        p.panel.updateProperty();
        // Restored before the compares, since a failing QCOMPARE returns at once and would leave
        // the 900 height for the tests that follow.
        MkCoord::getInstance()->setHeight(772);
        QCOMPARE(p.stack.count(), 0);
        // Showing, refreshing and switching objects wrote nothing: the exact pixel values and the
        // unclamped spacing remain.
        QCOMPARE(item.pos().x(), 100.1);
        QCOMPARE(item.pos().y(), 33.3);
        QCOMPARE(item.getFillParam().spac, 0.001);
    }

    void aDeletedItemEmptiesThePanel()
    {
        Panel p;
        auto item = std::make_unique<MkGraphicsTextItem>();
        p.panel.setObject(item.get());
        QVERIFY(!p.browser()->properties().isEmpty());
        // Deleting the shown item clears the panel's object, disables it and removes every row; a
        // later updateProperty pushes nothing.
        item.reset();
        QVERIFY(!p.panel.getObject());
        QVERIFY(!p.panel.isEnabled());
        QVERIFY(p.browser()->properties().isEmpty());
        p.panel.updateProperty();
        QCOMPARE(p.stack.count(), 0);
    }

    void nullAndTheSameObject()
    {
        Panel p;
        p.panel.setObject(nullptr);
        QVERIFY(!p.panel.isEnabled());
        MkGraphicsTextItem item;
        p.panel.setObject(&item);
        QVERIFY(p.panel.isEnabled());
        const QList<QtProperty *> rows = p.browser()->properties();
        // Showing the same object again keeps the very same property pointers, so the rows are not
        // rebuilt.
        p.panel.setObject(&item);
        QCOMPARE(p.browser()->properties(), rows);
        p.panel.setObject(nullptr);
        QVERIFY(!p.panel.isEnabled());
        QVERIFY(p.browser()->properties().isEmpty());
    }

    void rowsOfTheObjectShownBeforeAreFreed()
    {
        Panel p;
        QtVariantPropertyManager *manager = p.panel.getVariantManager();
        // A row the host adds to the shared manager must survive object switches.
        QtVariantProperty *hostRow = manager->addProperty(QMetaType::QString, QStringLiteral("note"));
        MkGraphicsTextItem first;
        MkGraphicsTextItem second;
        p.panel.setObject(&first);
        const int shown = manager->properties().size();
        p.panel.setObject(&second);
        p.panel.setObject(&first);
        // Switching away frees the first object's rows, so showing it again returns the manager to
        // the same count.
        QCOMPARE(manager->properties().size(), shown);
        QVERIFY(manager->properties().contains(hostRow));
    }

    void helpersAreRegisteredByRecordType()
    {
        Panel p;
        const int fillType = qMetaTypeId<MkFillParam>();
        MkAbstractPropertySetHelper *registered = p.panel.getPropertySetHelper(fillType);
        QVERIFY(registered);
        MkFillParamPropertySetHelper spare(p.panel.getVariantManager());
        // A second helper for a type that already has one is not taken; the first stays
        // registered.
        p.panel.addPropertySetHelper(fillType, &spare);
        QCOMPARE(p.panel.getPropertySetHelper(fillType), registered);

        // Without a helper a record shows as an empty group.
        p.panel.removePropertySetHelper(fillType);
        QVERIFY(!p.panel.getPropertySetHelper(fillType));
        // Removing a helper that is no longer there is accepted.
        p.panel.removePropertySetHelper(fillType);
        MkGraphicsTextItem item;
        p.panel.setObject(&item);
        QVERIFY(p.row("fillParam"));
        QVERIFY(p.row("fillParam")->children().isEmpty());
    }

    void namesFollowTheLanguageTheRowsWereBuiltIn()
    {
        Panel p;
        MkGraphicsTextItem item;
        item.setPos(100, 50);
        p.panel.setObject(&item);
        p.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.panel));
        QVERIFY(MkScreenshot::save(&p.panel, QStringLiteral("property-panel-text-en")));

        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/Translation/MkDrawEngineLib_zh.qm")));
        // Installed after the rows were built, so their names stay as they are.
        QCoreApplication::installTranslator(&chinese);
        QCoreApplication::processEvents();
        auto *view = p.browser()->findChild<QtPropertyEditorView *>();
        QCOMPARE(view->topLevelItem(0)->text(0), QStringLiteral("pos"));

        MkGraphicsTextItem other;
        p.panel.setObject(&other);
        // Switching away and back rebuilds the rows under the translation; the tooltip keeps the
        // property name and enum texts are translated too.
        p.panel.setObject(&item);
        QCOMPARE(view->topLevelItem(0)->text(0), QString::fromUtf8("位置"));
        QCOMPARE(view->topLevelItem(0)->toolTip(0), QStringLiteral("pos"));
        QCOMPARE(p.value("fillParam", "fillType")->valueText(), QString::fromUtf8("无"));

        // A panel made under the translation reads in Chinese throughout.
        Panel chinesePanel;
        chinesePanel.panel.setObject(&item);
        QVERIFY(MkScreenshot::save(&chinesePanel.panel, QStringLiteral("property-panel-text-zh")));
        // Removed while the local translator still exists, so the application holds no pointer to
        // it afterwards.
        QCoreApplication::removeTranslator(&chinese);
    }
};

// Creates the application and runs every private slot of the test class in order.
QTEST_MAIN(tst_MkItemPropertyList)
#include "tst_MkItemPropertyList.moc"
