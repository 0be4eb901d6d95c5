/*
 * Tests MkWidgetItemPropertyEditor, the panel that picks a page by the selected item's class and
 * hands the item and undo stack to its sub-editors. A fresh shape manager and panel are built for
 * every test, and items come from make(). The tests cover page choice, the problem line with its
 * English and Chinese wording, how mending an item clears that line and undo brings it back, null
 * and deleted items, and the 2D code's clone signal. RecordingEditor, a minimal editor that
 * records a fill command, is used to test MkItemPropertyEditorManager's handing of the selection
 * and the rule that loading an item records nothing.
 */
#include "MkAbstractItemPropertyEditor.h"
#include "MkDrawEngineLib.h"
#include "MkEnglishText.h"
#include "MkFillCommand.h"
#include "MkFontParam.h"
#include "MkGraphics2DCodeItem.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkItemPropertyEditorManager.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkShapeManager.h"
#include "MkSlotNameGuard.h"
#include "MkTestProgramItemTypes.h"
#include "MkTranslations.h"
#include "MkWidgetItem2DCodeEditor.h"
#include "MkWidgetItemBarcodeEditor.h"
#include "MkWidgetItemFillEditor.h"
#include "MkWidgetItemImageEditor.h"
#include "MkWidgetItemLineEditor.h"
#include "MkWidgetItemPolygonEditor.h"
#include "MkWidgetItemPropertyEditor.h"
#include "MkWidgetItemRectEditor.h"
#include "MkWidgetItemRectangleEditor.h"
#include "MkWidgetItemTextEditor2.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUndoStack>
#include <QtTest>

namespace {
// An editor that records a fill change whenever asked, as an item editor
// does on an edit.
class RecordingEditor : public MkAbstractItemPropertyEditor
{
public:
    // Sets accepted to false while the base class loads the item, so the edit() raised during
    // loading records nothing. Afterwards accepted is set to whatever the base setItem returned.
    bool setItem(MkAbstractGraphicsItem *item) override
    {
        setAccepted(false);
        const bool taken = MkAbstractItemPropertyEditor::setItem(item);
        // Loading the form raises an edit signal, as real forms do.
        edit();
        setAccepted(taken);
        return taken;
    }
    // Records a fill command with two default fill parameters and returns whether record() took
    // it. An editor that is not accepted, or has no item, records nothing.
    bool edit() { return record(new MkFillCommand(item(), scene(), MkFillParam(), MkFillParam())); }
};
} // namespace

// The property panel on its editor shells: which page each item class
// chooses, what the sub-editors are handed, what the selection manager
// passes on, and the 2D code's "Add Text".
class tst_MkItemPropertyEditor : public QObject
{
    Q_OBJECT

private:
    // Both the manager and the panel are built in init() and deleted in cleanup(), so no item or
    // page carries over from one test to the next.
    MkShapeManager *manager = nullptr;
    MkWidgetItemPropertyEditor *panel = nullptr;

    template <typename T>
    T *child(const char *name) const
    {
        // Finds a panel child by object name, returning null when no child of that type has the
        // name.
        return panel->findChild<T *>(QLatin1String(name));
    }
    int page() const { return child<QStackedWidget>("stackedWidget")->currentIndex(); }
    // Adds a 10 by 10 shape centred on the origin to the manager's scene.
    MkAbstractGraphicsItem *make(ShapeType type) { return manager->addShape(type, QRectF(-5, -5, 10, 10)); }

    // The editors the panel hands every item, in the panel's order.
    QList<MkAbstractItemPropertyEditor *> handedEditors() const
    {
        // Seven editors receive every item whatever page is shown. The line and barcode editors
        // are left out because they get an item only with their own page.
        return {child<MkWidgetItemFillEditor>("fillWidget"),          child<MkWidgetItemRectEditor>("rectWidget"),
                child<MkWidgetItemTextEditor2>("textEditor2"),        child<MkWidgetItem2DCodeEditor>("twodcodeEditor"),
                child<MkWidgetItemPolygonEditor>("polygonEditor"),    child<MkWidgetItemRectangleEditor>("rectEditor"),
                child<MkWidgetItemImageEditor>("imageEditor")};
    }

private slots:
    void initTestCase()
    {
        registerProgramItemTypes();
        // Registering the pointer type lets QSignalSpy store the twoDCodeCloneText argument and
        // lets value<>() read it back.
        qRegisterMetaType<MkGraphics2DCodeItem *>();
    }

    void init()
    {
        manager = new MkShapeManager;
        // The guard is alive only while the panel is constructed, and goes out of scope at the end
        // of init().
        MkSlotNameGuard slotNames;
        panel = new MkWidgetItemPropertyEditor;
    }

    void cleanup()
    {
        // The panel is deleted before the manager that owns the scene and its items.
        delete panel;
        panel = nullptr;
        delete manager;
        manager = nullptr;
    }

    void panelIsAFramelessWindow()
    {
        QVERIFY(panel->isWindow());
        QVERIFY(panel->windowFlags() & Qt::FramelessWindowHint);
        // The panel is fixed at 800 by 480: its size and maximum size are equal.
        QCOMPARE(panel->size(), QSize(800, 480));
        QCOMPARE(panel->maximumSize(), QSize(800, 480));
        panel->setItem(make(ShapeType::Text));
        QVERIFY(MkScreenshot::save(panel, QStringLiteral("editor-property-panel")));
        MK_VERIFY_LAYOUT(panel, MkLayoutCheck::Dialog, "editor-property-panel");
        panel->show();
        // The close button hides the panel; it does not destroy it.
        child<QPushButton>("btnClose")->click();
        QVERIFY(panel->isHidden());
    }

    // Each row gives the shape type, the typeName expected and the stacked-widget page expected.
    // Pages 1 and 6 are each shared by two classes.
    void classTestsChooseThePage_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<int>("page");
        // A 2D code is a text item, yet it has a page of its own.
        QTest::newRow("text") << int(ShapeType::Text) << "text" << 0;
        QTest::newRow("rectangle") << int(ShapeType::Rect) << "rect" << 1;
        QTest::newRow("ellipse shares the rectangle's page") << int(ShapeType::Ellipse) << "Ellipse" << 1;
        QTest::newRow("barcode") << int(ShapeType::BarCode) << "barcode" << 2;
        QTest::newRow("line") << int(ShapeType::Line) << "line" << 3;
        QTest::newRow("2D code") << int(ShapeType::QRCode) << "2dcode" << 4;
        QTest::newRow("polygon") << int(ShapeType::Polygon) << "polygon" << 5;
        QTest::newRow("vector drawing shares the image page") << int(ShapeType::VecGraph) << "vecgraph" << 6;
        QTest::newRow("image") << int(ShapeType::Pixmap) << "pixmap" << 6;
        // No page: the panel keeps the page it showed (the polygon's here).
        QTest::newRow("test pattern") << int(ShapeType::TDOT) << "none" << 5;
    }

    void classTestsChooseThePage()
    {
        QFETCH(int, type);
        QFETCH(QString, typeName);
        QFETCH(int, page);
        // Each row has its own stack; the count of 0 at the end shows that choosing a page records
        // nothing.
        QUndoStack stack;
        panel->setUndoStack(&stack);
        panel->setItem(make(ShapeType::Polygon));
        MkAbstractGraphicsItem *item = make(ShapeType(type));
        QVERIFY(item);

        // setItem and isAccepted both report false only for a class that has no page.
        QCOMPARE(panel->setItem(item), typeName != "none");
        QCOMPARE(panel->typeName(), typeName);
        QCOMPARE(this->page(), page);
        QCOMPARE(panel->isAccepted(), typeName != "none");
        // This loop runs for the no-page row too, so the handed editors receive the test pattern
        // item and the stack even though the panel declined it.
        for (MkAbstractItemPropertyEditor *editor : handedEditors()) {
            QCOMPARE(editor->item(), item);
            QCOMPARE(editor->undoStack(), &stack);
        }
        // The line and barcode editors are handed their item only with their page.
        QCOMPARE(child<MkWidgetItemLineEditor>("page_line")->item() == item, typeName == "line");
        auto *barcode = child<MkWidgetItemBarcodeEditor>("page_barcode");
        QCOMPARE(barcode->item() == item, typeName == "barcode");
        // Only the barcode row checks the barcode editor's stack, because that editor has no item
        // in the other rows.
        if (typeName == "barcode")
            QCOMPARE(barcode->undoStack(), &stack);
        if (typeName == "vecgraph" || typeName == "pixmap")
            QCOMPARE(child<MkWidgetItemImageEditor>("imageEditor")->shownTypePage(), typeName);
        QCOMPARE(stack.count(), 0);
    }

    // An item that cannot be marked says why above its page (a code's text
    // its symbology refuses, a declined hatch, a drawing or picture that
    // cannot be read); an edit that mends it clears the reason.
    void problemShowsAboveThePage_data()
    {
        // kind chooses how the broken item is built, reason is the English prefix expected, and
        // inChinese, when not empty, is the Chinese prefix expected.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // The codes' reasons in the program's words, in Chinese too.
        QTest::addColumn<QString>("inChinese");
        QTest::newRow("EAN-13 of letters") << "ean13" << "the text cannot be encoded: EAN-13"
                                           << QString::fromUtf8("文本无法编码：EAN-13 需要 12 位数字");
        QTest::newRow("Code 39 in lower case") << "code39" << "the text cannot be encoded: Code 39 encodes no lower-case"
                                               << QString::fromUtf8("文本无法编码：Code 39 不能编码小写字母");
        QTest::newRow("Data Matrix too long") << "datamatrix" << "the text cannot be encoded: too long for this code"
                                              << QString::fromUtf8("文本无法编码：对此码过长");
        QTest::newRow("2D code without text") << "emptycode" << "the 2D code has no text"
                                              << QString::fromUtf8("二维码没有文本");
        QTest::newRow("hatch declined") << "fill" << "the hatch fill was declined: fill spacing too fine" << "";
        QTest::newRow("drawing file gone") << "drawing" << "the drawing gone.plt cannot be read" << "";
        QTest::newRow("drawing refused") << "refused" << "the drawing arc.plt cannot be read: the .plt file uses "
                                                         "commands this reader does not follow: AA"
                                         << "";
        QTest::newRow("picture unreadable") << "picture" << "the picture cannot be read" << "";
        QTest::newRow("text font not installed") << "font" << "its font \"Z540 Nowhere Sans\" is not installed" << "";
        QTest::newRow("text font without its characters")
            << "glyphs" << QString::fromUtf8("its font holds none of its characters: \u0378\u0379") << "";
    }
    void problemShowsAboveThePage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(QString, inChinese);
        // The temporary folder holds arc.plt for the refused row and is removed when the test
        // ends.
        QTemporaryDir drawings;
        QUndoStack stack;
        panel->setUndoStack(&stack);
        // The scene is given to the panel before any item is set.
        panel->setScene(manager->scene());
        MkAbstractGraphicsItem *item = nullptr;
        if (kind == QLatin1String("ean13")) {
            auto *code = static_cast<MkGraphicsBarCodeItem *>(make(ShapeType::BarCode));
            code->setBarCodeType(Ean13);
            // Letters cannot be encoded in EAN-13, which takes digits.
            code->setText(QStringLiteral("ABC"));
            item = code;
        } else if (kind == QLatin1String("code39")) {
            auto *code = static_cast<MkGraphicsBarCodeItem *>(make(ShapeType::BarCode));
            code->setBarCodeType(Code39);
            // "Lot7" contains lower-case letters, which Code 39 refuses.
            code->setText(QStringLiteral("Lot7"));
            item = code;
        } else if (kind == QLatin1String("emptycode")) {
            auto *code = static_cast<MkGraphics2DCodeItem *>(make(ShapeType::QRCode));
            code->setFixedText(QString());
            item = code;
        } else if (kind == QLatin1String("refused")) {
            const QString arc = drawings.filePath(QStringLiteral("arc.plt"));
            QFile file(arc);
            // The file draws a line and then uses AA, a command the reader does not follow; the
            // reason names AA.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("IN;PU0,0;PD100,0;AA0,0,90;") > 0);
            file.close();
            MkVecGraphItemFactory::getInstance()->setPath(arc);
            item = make(ShapeType::VecGraph);
        } else if (kind == QLatin1String("datamatrix")) {
            auto *code = static_cast<MkGraphics2DCodeItem *>(make(ShapeType::QRCode));
            Mk2DCodeParam param = code->Get2DCodeParam();
            param.type = 1;
            code->Set2DCodeParam(param);
            code->setText(QString(4000, QLatin1Char('A')));
            item = code;
        } else if (kind == QLatin1String("fill")) {
            item = make(ShapeType::Rect);
            MkFillParam fill = item->getFillParam();
            fill.fillType = int(FillType::Line);
            // A line hatch with a spacing of 1e-6 is declined, and the reason gives the spacing as
            // too fine.
            fill.spac = 1e-6;
            item->setFillParam(fill);
        } else if (kind == QLatin1String("drawing")) {
            // The vector factory is pointed at a path that does not exist, so the drawing cannot
            // be read.
            MkVecGraphItemFactory::getInstance()->setPath(QStringLiteral("/nonexistent/gone.plt"));
            item = make(ShapeType::VecGraph);
        } else if (kind == QLatin1String("font") || kind == QLatin1String("glyphs")) {
            // A font of block letters only.
            QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(MK_TESTDATA_DIR "/fonts/z540-test-sans.ttf")) >= 0);
            auto *text = static_cast<MkGraphicsTextItem *>(make(ShapeType::Text));
            MkFontParam param = text->getFontParam();
            param.type = FontType::doubleLine;
            // The "font" row names a family that is not installed. The "glyphs" row uses the test
            // font with characters that font does not hold.
            param.font.setFamily(kind == QLatin1String("font") ? QStringLiteral("Z540 Nowhere Sans")
                                                               : QStringLiteral("Z540 Test Sans"));
            text->setFontParam(param);
            text->setFixedText(kind == QLatin1String("font") ? QStringLiteral("LOT 7") : QStringLiteral("\u0378 \u0379\u0378"));
            item = text;
        } else {
            // An empty pixmap gives a picture item that cannot be read.
            MkPixmapFactory::getInstance()->setPixmap(QPixmap(), QRect());
            item = make(ShapeType::Pixmap);
        }
        QVERIFY(item);
        panel->setItem(item);
        // Only the start of the reason is compared, since the text after it may carry details; on
        // failure the whole reason is printed.
        QVERIFY2(panel->problem().startsWith(reason), qPrintable(panel->problem()));
        QCOMPARE(child<QLabel>("labelProblem")->text(), panel->problem());
        // The reason above the page, in each language as the panel words it.
        const MkLayoutCheck::Step reload = [&] { panel->setItem(item); };
        MK_VERIFY_LAYOUT(panel, MkLayoutCheck::Dialog, QStringLiteral("editor-panel-cannot-mark-%1").arg(kind), reload);
        {
            // The program's Chinese, the engine's, whose hatch words its
            // reason, and the codes' library's.
            Q_INIT_RESOURCE(z540_zh);
            QTranslator *chinese = MkTranslations::install(0, this);
            QTranslator *engine = MkTranslations::install(1, this);
            QTranslator *codes = MkTranslations::install(3, this);
            // Processing events delivers the language change before the item is set again, so the
            // reason is worded in Chinese.
            QCoreApplication::processEvents();
            panel->setItem(item);
            QVERIFY(!panel->problem().isEmpty());
            // The hatch reason is worded by the engine's translation, so it must not still read as
            // English.
            if (kind == QLatin1String("fill"))
                QVERIFY2(!mkReadsAsEnglish(panel->problem()), qPrintable(panel->problem()));
            if (!inChinese.isEmpty())
                QVERIFY2(panel->problem().startsWith(inChinese), qPrintable(panel->problem()));
            QVERIFY(MkScreenshot::save(panel, QStringLiteral("editor-panel-cannot-mark-%1-zh").arg(kind)));
            // The translators are removed in the reverse of their install order. The item is then
            // set again so the checks below see the English reason.
            MkTranslations::remove(codes);
            MkTranslations::remove(engine);
            MkTranslations::remove(chinese);
            QCoreApplication::processEvents();
            panel->setItem(item);
        }

        // Mended on the page, the reason goes.
        if (kind == QLatin1String("ean13")) {
            // The first symbology in the barcode page's combo box accepts the item's text.
            child<MkWidgetItemBarcodeEditor>("page_barcode")->findChild<QComboBox *>("comboBox")->setCurrentIndex(0);
        } else if (kind == QLatin1String("datamatrix")) {
            // The long text as the code's fixed text, which undo gives back.
            static_cast<MkGraphics2DCodeItem *>(item)->setFixedText(QString(4000, QLatin1Char('A')));
            auto *text = child<MkWidgetItem2DCodeEditor>("twodcodeEditor")->findChild<QLineEdit *>("lineEdit");
            text->selectAll();
            QTest::keyClicks(text, QStringLiteral("Z540"));
            QTest::keyClick(text, Qt::Key_Return);
        } else if (kind == QLatin1String("emptycode")) {
            // A text typed, which undo takes back: no text, no code again.
            auto *text = child<MkWidgetItem2DCodeEditor>("twodcodeEditor")->findChild<QLineEdit *>("lineEdit");
            QCOMPARE(text->text(), QString());
            QTest::keyClicks(text, QStringLiteral("Z540"));
            QTest::keyClick(text, Qt::Key_Return);
            QCOMPARE(item->text(), QStringLiteral("Z540"));
        } else if (kind == QLatin1String("fill")) {
            auto *spacing = child<MkWidgetItemFillEditor>("fillWidget")->findChild<QDoubleSpinBox *>("spac");
            // Text is typed through the spin box's inner line edit, and Return commits the spacing
            // of 1.
            QLineEdit *edit = spacing->findChild<QLineEdit *>();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("1"));
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (kind == QLatin1String("font")) {
            // The missing family heads the list; another is chosen.
            auto *families = child<MkWidgetItemTextEditor2>("textEditor2")->findChild<QComboBox *>("fontName");
            QCOMPARE(families->itemText(0), QStringLiteral("Z540 Nowhere Sans"));
            QCOMPARE(families->currentIndex(), 0);
            const int sans = families->findText(QStringLiteral("Z540 Test Sans"));
            QVERIFY(sans > 0);
            families->setCurrentIndex(sans);
            // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a
            // user's choice would emit it.
            emit families->activated(families->itemText(sans));
        } else {
            // code39, refused, drawing, picture and glyphs have no mending step on the page, so
            // the test ends here.
            return;
        }
        QCOMPARE(panel->problem(), QString());
        // Undone, it is back.
        if (stack.canUndo()) {
            stack.undo();
            QVERIFY(panel->problem().startsWith(reason));
        }
    }

    void noItemKeepsThePanelAsItWas()
    {
        MkAbstractGraphicsItem *text = make(ShapeType::Text);
        QVERIFY(panel->setItem(text));
        // A null item is refused, and the previous typeName and page stay as they were.
        QVERIFY(!panel->setItem(nullptr));
        QCOMPARE(panel->typeName(), QStringLiteral("text"));
        QCOMPARE(page(), 0);
        // The panel stays enabled but is no longer accepted, while each handed editor is cleared
        // and disabled.
        QVERIFY(panel->isEnabled());
        QVERIFY(!panel->isAccepted());
        for (MkAbstractItemPropertyEditor *editor : handedEditors()) {
            QCOMPARE(editor->item(), nullptr);
            QVERIFY(!editor->isEnabled());
        }
    }

    void deletedItemsAreForgotten()
    {
        MkAbstractGraphicsItem *line = make(ShapeType::Line);
        panel->setItem(line);
        // Clearing the manager deletes its items, and both the panel and the line editor drop
        // their pointers to the line.
        manager->clear();
        QCOMPARE(panel->item(), nullptr);
        QCOMPARE(child<MkWidgetItemLineEditor>("page_line")->item(), nullptr);
    }

    void addTextIsPassedOnOncePerPress()
    {
        auto *code = dynamic_cast<MkGraphics2DCodeItem *>(make(ShapeType::QRCode));
        QSignalSpy clones(panel, &MkWidgetItemPropertyEditor::twoDCodeCloneText);
        // Setting the same code three times must not connect the clone signal three times. One
        // press below gives exactly one signal.
        for (int i = 0; i < 3; ++i)
            panel->setItem(code);
        auto *editor = child<MkWidgetItem2DCodeEditor>("twodcodeEditor");
        emit editor->sigCloneText();
        QCOMPARE(clones.count(), 1);
        QCOMPARE(clones.first().first().value<MkGraphics2DCodeItem *>(), code);

        // Once a rectangle is set, a press on the 2D code editor passes nothing on.
        panel->setItem(make(ShapeType::Rect));
        emit editor->sigCloneText();
        QCOMPARE(clones.count(), 1);
    }

    void managerHandsOneItemOrNone()
    {
        RecordingEditor first;
        RecordingEditor second;
        MkItemPropertyEditorManager editors;
        editors.addEditor(&first);
        editors.addEditor(&second);
        MkAbstractGraphicsItem *a = make(ShapeType::Rect);
        MkAbstractGraphicsItem *b = make(ShapeType::Ellipse);

        // With one item selected, every editor the manager holds gets that item.
        editors.setItems({a});
        QCOMPARE(first.item(), a);
        QCOMPARE(second.item(), a);
        // With two items selected, the first editor still holds a.
        editors.setItems({a, b});
        QCOMPARE(first.item(), a);
        // An empty selection clears every editor's item and disables the editors.
        editors.setItems({});
        QCOMPARE(first.item(), nullptr);
        QCOMPARE(second.item(), nullptr);
        QVERIFY(!second.isEnabled());
    }

    // Loading an item records nothing; an edit afterwards records one
    // command, and none once the item is gone.
    void editorsRecordOnlyOnceAccepted()
    {
        QUndoStack stack;
        RecordingEditor editor;
        editor.setUndoStack(&stack);
        MkAbstractGraphicsItem *rect = make(ShapeType::Rect);
        // setItem returns true for the rectangle, yet the edit() it raises while loading records
        // nothing.
        QVERIFY(editor.setItem(rect));
        QCOMPARE(stack.count(), 0);
        QVERIFY(editor.edit());
        QCOMPARE(stack.count(), 1);
        // Deleting the item clears the editor's pointer, and edit() then returns false and records
        // nothing.
        delete rect;
        QCOMPARE(editor.item(), nullptr);
        QVERIFY(!editor.edit());
        QCOMPARE(stack.count(), 1);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because this Q_OBJECT class is declared in
// the .cpp file.
QTEST_MAIN(tst_MkItemPropertyEditor)
#include "tst_MkItemPropertyEditor.moc"
