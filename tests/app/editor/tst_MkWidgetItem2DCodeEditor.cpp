/*
 * Qt Test suite that drives the 2D-code page of an editor panel through an EditorPanelFixture, one
 * new fixture per test. Before each test, init adds a QR-code item with the text "Z540", stores
 * type 4 (Han Xin), mask 3, outline mode, ratio 1.25, delete 2 and y multiple 3, and then selects
 * it so the panel loads those values. Tests find widgets by object name through field and list and
 * change them as an operator would. They then read the item back through param and count undo
 * commands on the fixture's stack. The language tests install translators on the application and
 * remove them again before they return, so later tests see untranslated texts.
 */
#include "EditorPanelFixture.h"
#include "Mk2DCodeParam.h"
#include "MkGraphics2DCodeItem.h"
#include "MkFillParam.h"
#include "MkGraphicsTextItem.h"
#include "MkLayoutCheck.h"
#include "MkModalDriver.h"
#include "MkScreenshot.h"
#include "MkShapeBase.h"
#include "MkTestProgramItemTypes.h"
#include "MkTestWait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTranslator>

// The 2D-code page in the panel of an editor page: each change applied at
// once and one undo step, the mask and ECC lists by type, the boxes by mode.
class tst_MkWidgetItem2DCodeEditor : public QObject
{
    Q_OBJECT

private:
    // Puts every text in brackets, so that a rebuilt text shows.
    class BracketTranslator : public QTranslator
    {
    public:
        // Ignores the context, disambiguation and count, and wraps the source text in brackets, so
        // "QRCode" comes back as "[QRCode]" and any text that was rebuilt is easy to spot.
        QString translate(const char *, const char *source, const char *, int) const override
        {
            return QStringLiteral("[%1]").arg(QString::fromUtf8(source));
        }
        // Reports that it has content, so the translator is not taken as empty once installed.
        bool isEmpty() const override { return false; }
    };

    // Rebuilt in init and destroyed in cleanup, so each test gets a new panel, document and undo
    // stack.
    std::unique_ptr<EditorPanelFixture> f;
    // Owned by the fixture's document and valid only between init and cleanup.
    MkGraphics2DCodeItem *code = nullptr;

    // Looks the widget up by object name inside the panel's "twodcodeEditor" page.
    template <typename T>
    T *field(const char *name) const { return f->field<T>("twodcodeEditor", name); }
    QComboBox *list(const char *name) const { return field<QComboBox>(name); }
    // Reads a copy of the item's current parameters on every call, so checks made after an undo
    // see the restored values.
    Mk2DCodeParam param() const { return code->Get2DCodeParam(); }
    // Collects the item texts in index order so that a whole list can be compared at once.
    static QStringList entries(QComboBox *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->itemText(i));
        return texts;
    }

private slots:
    // Item types are registered once per run, before any fixture adds a shape.
    void initTestCase() { registerProgramItemTypes(); }
    void init()
    {
        f.reset(new EditorPanelFixture);
        // A QRCode shape is expected to be a MkGraphics2DCodeItem; if the cast gives null, every
        // later call through code fails.
        code = dynamic_cast<MkGraphics2DCodeItem *>(f->add(ShapeType::QRCode));
        code->setFixedText(QStringLiteral("Z540"));
        Mk2DCodeParam p = code->Get2DCodeParam();
        p.type = 4;
        p.mask = 3;
        p.mode = 0;
        p.ratio = 1.25;
        p.del = 2;
        p.yMultiple = 3;
        // The parameters are stored before the item is selected, so the panel loads them without
        // recording a change; the first test checks that the stack stays at 0.
        code->Set2DCodeParam(p);
        f->select(code);
    }
    void cleanup() { f.reset(); }

    void loadingShowsTheCodeAndRecordsNothing()
    {
        // Page 4 of the panel's stacked widget is the 2D-code page.
        QCOMPARE(f->field<QStackedWidget>("stackedWidget")->currentIndex(), 4);
        QCOMPARE(list("cbbType")->currentText(), QStringLiteral("HanXinCode"));
        // Han Xin offers Default and four masks, so the stored mask 3 shows as index 3, "Mask3".
        QCOMPARE(entries(list("cbbMask")), (QStringList{"Default", "Mask1", "Mask2", "Mask3", "Mask4"}));
        QCOMPARE(list("cbbMask")->currentIndex(), 3);
        QCOMPARE(list("cbbVersion")->count(), 11);
        QCOMPARE(field<QCheckBox>("cbReversal")->text(), QStringLiteral("enble"));
        // An outline has no ratio and no multiples.
        for (const char *name : {"dsbRatio", "sbXMultiple", "sbYMultiple"})
            QVERIFY(!field<QWidget>(name)->isEnabled());
        QCOMPARE(field<QLineEdit>("lineEdit")->text(), QStringLiteral("Z540"));
        // Loading the item into the panel pushed no undo command.
        QCOMPARE(f->stack()->count(), 0);
        QCOMPARE(param().mask, 3);
        // The screenshot and the layout check are filed under the same name,
        // "editor-panel-2dcode".
        QVERIFY(MkScreenshot::save(f->panel(), QStringLiteral("editor-panel-2dcode")));
        MK_VERIFY_LAYOUT(f->panel(), MkLayoutCheck::Dialog, "editor-panel-2dcode");
    }

    // Back to QR Code: the type, then the mask as the list is refilled
    // (none, then "Default"); three undos give Han Xin with mask 3 again.
    void hanXinToQrIsThreeSteps()
    {
        // Index 0 of the type list is QR Code, as the last data row of listsFollowTheType shows.
        list("cbbType")->setCurrentIndex(0);
        QCOMPARE(f->stack()->count(), 3);
        QCOMPARE(param().type, 0);
        QCOMPARE(param().mask, 0);
        // The refilled QR list has nine entries, with "Mask7" last.
        QCOMPARE(list("cbbMask")->count(), 9);
        QCOMPARE(list("cbbMask")->itemText(8), QStringLiteral("Mask7"));
        // Each undo takes back one of the three commands, newest first, so the mask returns before
        // the type does.
        for (int i = 0; i < 3; ++i)
            f->stack()->undo();
        QCOMPARE(param().type, 4);
        QCOMPARE(param().mask, 3);
    }

    // Each row gives a type index and whether the mask and ECC lists should be enabled for it;
    // only QR Code enables the mask list, and only Aztec and QR Code enable the ECC list.
    void listsFollowTheType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("mask");
        QTest::addColumn<bool>("ecc");
        QTest::newRow("Data Matrix") << 1 << false << false;
        QTest::newRow("GS1 Data Matrix") << 2 << false << false;
        QTest::newRow("Aztec") << 3 << false << true;
        QTest::newRow("DotCode") << 5 << false << false;
        QTest::newRow("QR Code") << 0 << true << true;
    }

    void listsFollowTheType()
    {
        QFETCH(int, type);
        QFETCH(bool, mask);
        QFETCH(bool, ecc);
        // Every row starts from the Han Xin item that init builds, so each row is a single change
        // away from type 4.
        list("cbbType")->setCurrentIndex(type);
        QCOMPARE(list("cbbMask")->isEnabled(), mask);
        QCOMPARE(list("cbbEcc")->isEnabled(), ecc);
        // The type is stored whether or not the lists are enabled.
        QCOMPARE(param().type, type);
    }

    void theModeEnablesTheBoxes()
    {
        // Mode 3 enables the ratio box, and the change is a single command.
        list("cbbMode")->setCurrentIndex(3);
        QCOMPARE(f->stack()->count(), 1);
        QVERIFY(field<QWidget>("dsbRatio")->isEnabled());
        // Going back to outline disables the multiples again, but the ratio and y multiple stored
        // in init are left as they were.
        list("cbbMode")->setCurrentIndex(0);
        QVERIFY(!field<QWidget>("sbXMultiple")->isEnabled());
        QCOMPARE(param().ratio, 1.25);
        QCOMPARE(param().yMultiple, 3);
    }

    void boxesStoreTheirField()
    {
        // Mode 1 enables the ratio box; this is the first of the four commands counted below.
        list("cbbMode")->setCurrentIndex(1);
        EditorPanelFixture::type(field<QDoubleSpinBox>("dsbRatio"), "2.5");
        QCOMPARE(param().ratio, 2.5);
        EditorPanelFixture::type(field<QSpinBox>("sbDelete"), "4");
        QCOMPARE(param().del, 4);
        QCOMPARE(param().yMultiple, 3);
        // Left as it is, a box records nothing.
        EditorPanelFixture::leave(field<QSpinBox>("sbXMultiple"));
        field<QCheckBox>("cbReversal")->click();
        QVERIFY(param().reversal);
        // The four commands are mode, ratio, delete and reversal; the box that was left unchanged
        // adds none.
        QCOMPARE(f->stack()->count(), 4);
        // The two undos take back the reversal and then the delete, so del returns to 2 while the
        // ratio keeps 2.5.
        f->stack()->undo();
        f->stack()->undo();
        QCOMPARE(param().del, 2);
        QCOMPARE(param().ratio, 2.5);
    }

    // A ratio the box cannot show is not written back untouched.
    void aClampedRatioStays()
    {
        // Mode 1 makes the ratio box apply, and 150 is more than the box can show.
        Mk2DCodeParam p = param();
        p.mode = 1;
        p.ratio = 150;
        code->Set2DCodeParam(p);
        // Deselecting and then reselecting makes the panel load the changed parameters.
        f->select(nullptr);
        f->select(code);
        // The box clamps 150 down to its maximum of 99.99.
        QCOMPARE(field<QDoubleSpinBox>("dsbRatio")->value(), 99.99);
        EditorPanelFixture::leave(field<QDoubleSpinBox>("dsbRatio"));
        QCOMPARE(param().ratio, 150.0);
        QCOMPARE(f->stack()->count(), 0);
    }

    void aTextHandedAfterTheCodeTouchesNothing()
    {
        // Selecting the text item moves the panel to the text page, and the code is no longer the
        // item being edited.
        auto *text = static_cast<MkGraphicsTextItem *>(f->add(ShapeType::Text));
        f->select(text);
        const Mk2DCodeParam before = param();
        // The 2D-code lists still show the code's type 4, so changing them below must not write to
        // the code.
        QCOMPARE(list("cbbType")->currentIndex(), 4);
        list("cbbType")->setCurrentIndex(1);
        list("cbbMode")->setCurrentIndex(2);
        QVERIFY(param() == before);
        QCOMPARE(f->stack()->count(), 0);
    }

    void addTextClonesTheCodeText()
    {
        // Counts the rows of the item model before the click, so the new item can be checked as
        // exactly one more row.
        const int items = f->doc()->itemMag()->itemModel()->rowCount();
        field<QPushButton>("btnAddText")->click();
        QCOMPARE(f->doc()->itemMag()->itemModel()->rowCount(), items + 1);
        // The new text item comes from the code's text, and the code keeps its own text.
        QCOMPARE(code->getFixedText(), QStringLiteral("Z540"));
    }

    // An emptied text is refused in words: the field shows the code's text
    // again, and the code, what the canvas shows and what a mark takes, are
    // as before; nothing is recorded.
    void anEmptiedTextIsRefused_data()
    {
        // Each row says whether the Chinese translations are loaded and gives the exact text of
        // the one message box that is expected.
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QString>("box");
        QTest::newRow("English") << false << "Text: The text was not changed: a 2D code needs a text.";
        QTest::newRow("Chinese") << true << QString::fromUtf8("文本: 文本未更改：二维码需要文本。");
    }

    void anEmptiedTextIsRefused()
    {
        QFETCH(bool, chinese);
        QFETCH(QString, box);
        // Registers the compiled resource so that the ":/Translation" files can be loaded.
        Q_INIT_RESOURCE(z540_zh);
        // The translators live on the stack and are removed again at the end of the test.
        QTranslator program, codes;
        if (chinese) {
            QVERIFY(program.load(QStringLiteral(":/Translation/z540_zh.qm")));
            QVERIFY(codes.load(QStringLiteral(":/Translation/mkqrcodelib_zh.qm")));
            QApplication::installTranslator(&program);
            QApplication::installTranslator(&codes);
        }
        // Paints once so that the outline exists, then keeps it to compare after the refused edit.
        code->getShapeBase()->paint();
        const QPainterPath lines = code->getShapeBase()->getLines();
        QVERIFY(!lines.isEmpty());
        const int steps = f->stack()->count();
        auto *line = field<QLineEdit>("lineEdit");
        {
            // Created inside a block so that it is destroyed before the checks that follow.
            MkModalDriver driver;
            driver.saveBoxesAs(chinese ? QStringLiteral("editor-2dcode-empty-text-in-chinese")
                                       : QStringLiteral("editor-2dcode-empty-text"));
            // Emptying the field should raise one message box; QTRY polls for up to LongMs until
            // the list of boxes is exactly the expected text.
            EditorPanelFixture::type(line, QString());
            QTRY_COMPARE_WITH_TIMEOUT(driver.boxes(), QStringList{box}, MkTestWait::LongMs);
        }
        // The mask list's "Default" follows the language too.
        QCOMPARE(list("cbbMask")->itemText(0), chinese ? QString::fromUtf8("默认") : QStringLiteral("Default"));
        QCOMPARE(line->text(), QStringLiteral("Z540"));
        QCOMPARE(code->getFixedText(), QStringLiteral("Z540"));
        QCOMPARE(code->text(), QStringLiteral("Z540"));
        // The refused edit left the number of commands unchanged.
        QCOMPARE(f->stack()->count(), steps);
        // Painting again must give the same outline, which shows that the code's drawn content did
        // not change.
        code->getShapeBase()->paint();
        QCOMPARE(code->getShapeBase()->getLines(), lines);
        // The panel reports no problem text after the refusal.
        QCOMPARE(f->panel()->problem(), QString());
        QVERIFY(MkScreenshot::save(f->panel(), chinese ? QStringLiteral("editor-panel-2dcode-refused-zh")
                                                       : QStringLiteral("editor-panel-2dcode-refused")));
        // Leaving the field as it is asks nothing.
        MkModalDriver quiet;
        EditorPanelFixture::leave(line);
        // Waits 50 ms so that any box raised late would still be caught.
        QTest::qWait(50);
        QVERIFY(quiet.boxes().isEmpty());
        QApplication::removeTranslator(&codes);
        QApplication::removeTranslator(&program);
    }

    // Every list of the panel follows the language; no item changes.
    void aLanguageChangeRebuildsTheListsOnly()
    {
        // Snapshots the parameters and the fill, so the test can show that a language change
        // writes to neither of them.
        const Mk2DCodeParam before = param();
        const MkFillParam fill = code->getFillParam();
        BracketTranslator translator;
        QCoreApplication::installTranslator(&translator);
        // Installing a translator posts LanguageChange events; delivering them now makes the
        // widgets retranslate before the checks run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(list("cbbType")->itemText(0), QStringLiteral("[QRCode]"));
        QCOMPARE(list("cbbMode")->itemText(0), QStringLiteral("[OutLine]"));
        QCOMPARE(list("cbbVersion")->itemText(0), QStringLiteral("[Default]"));
        // A Han Xin code keeps its mask list; "Default" follows the language, the mask names stay.
        QCOMPARE(entries(list("cbbMask")), (QStringList{"[Default]", "Mask1", "Mask2", "Mask3", "Mask4"}));
        // Rebuilding a list keeps its current index, so the mask stays at 3 and the type at 4.
        QCOMPARE(list("cbbMask")->currentIndex(), 3);
        QCOMPARE(list("cbbType")->currentIndex(), 4);
        // The ratio box stays disabled because the mode is still outline.
        QVERIFY(!field<QWidget>("dsbRatio")->isEnabled());
        // The fill, barcode, image and rectangle pages are rebuilt by the same language change.
        QCOMPARE(f->field<QComboBox>("fillWidget", "fillType")->itemText(0), QStringLiteral("[Line]"));
        QCOMPARE(f->field<QComboBox>("page_barcode", "comboBox")->itemText(7), QStringLiteral("[PDF 417 Code]"));
        QCOMPARE(f->field<QComboBox>("imageEditor", "comboBox")->itemText(1), QStringLiteral("[binary]"));
        QCOMPARE(f->field<QLabel>("rectWidget", "label_3")->text(), QStringLiteral("[Width(mm):]"));
        // Removing the translator and delivering the events again puts the plain texts back, as
        // the final check on "QRCode" shows.
        QCoreApplication::removeTranslator(&translator);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // Neither retranslation wrote to the item or recorded a command.
        QVERIFY(param() == before);
        QVERIFY(code->getFillParam() == fill);
        QCOMPARE(f->stack()->count(), 0);
        QCOMPARE(list("cbbType")->itemText(0), QStringLiteral("QRCode"));
    }
};

// Creates the application object and runs the private slots in order, calling init and cleanup
// around each test.
QTEST_MAIN(tst_MkWidgetItem2DCodeEditor)
#include "tst_MkWidgetItem2DCodeEditor.moc"
