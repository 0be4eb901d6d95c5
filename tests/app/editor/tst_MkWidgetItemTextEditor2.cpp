/*
 * Tests the text page ("textEditor2") of the editor panel through an EditorPanelFixture. Each test
 * starts from a fresh fixture holding one text item with known font, spacing and rounding values,
 * selected so the page loads it. The test then drives the page's widgets and checks the item's
 * parameters and the number of steps on the fixture's stack. init writes SHX font files into the
 * fixture's program folder and releases the SHX font manager; cleanup destroys the fixture first
 * and then releases the manager again. Stack counts tell how many commands a widget action
 * recorded, and undo checks that each command restores the earlier parameters.
 */
#include "EditorPanelFixture.h"
#include "MkFontParam.h"
#include "MkGraphics2DCodeItem.h"
#include "MkGraphicsTextItem.h"
#include "MkPanelScreen.h"
#include "MkRoundingParam.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkSerialNumberSource.h"
#include "MkTestWait.h"
#include "MkVariantText.h"
#include "MkShapeBase.h"
#include "MkShxFontManager.h"
#include "MkTestProgramItemTypes.h"
#include "MkTrueTypeFonts.h"
#include "ShxTestFonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTranslator>

#include <functional>

// The text page and its fixed-or-variable block in the panel of an editor
// page: font commands, arc commands, SHX lists from fonts in the program
// folder, and what loading leaves alone.
class tst_MkWidgetItemTextEditor2 : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and reset in cleanup, so no widget, item or stack entry carries over from
    // one test to the next.
    std::unique_ptr<EditorPanelFixture> f;
    // Set in init from the fixture's add; it is only used while f still holds the fixture that
    // created it.
    MkGraphicsTextItem *text = nullptr;

    // Finds a child of the "textEditor2" page by object name through the fixture, with the type
    // the caller asks for.
    template <typename T>
    T *field(const char *name) const { return f->field<T>("textEditor2", name); }
    QRadioButton *doubleLine() const { return field<QRadioButton>("doubleLine"); }
    QRadioButton *singleLine() const { return field<QRadioButton>("singleLine"); }
    // Read from the item on each call, so it shows the effect of commands as they are applied and
    // undone.
    MkFontParam font() const { return text->getFontParam(); }

    // Writes one big-font file twice (gbk, hz) and one regular file twice (roman, simplex), so
    // each list holds two entries. If a QVERIFY here fails, it returns only from this helper, but
    // the failure is still recorded for the test.
    static void writeFonts(const QString &folder)
    {
        using namespace ShxTestFonts;
        // The font subfolder must exist before any file can be written into it.
        QVERIFY(QDir(folder).mkpath("font"));
        const QByteArray big = bigFontFile({{0x81, 0xFE}}, {fontHeader(10, 0), Glyph{0xC4E3, bytes({0x14, 0})}});
        const QByteArray regular = shapesFile(lettersFont(10, 2, bytes({0x14, 0x40, 0})));
        QVERIFY(writeFile(folder + "/font/gbk.shx", big));
        QVERIFY(writeFile(folder + "/font/hz.shx", big));
        QVERIFY(writeFile(folder + "/font/roman.shx", regular));
        QVERIFY(writeFile(folder + "/font/simplex.shx", regular));
    }

private slots:
    // Runs once, before any test, so the shape types used here are registered before the first
    // add.
    void initTestCase() { registerProgramItemTypes(); }
    void init()
    {
        f.reset(new EditorPanelFixture);
        writeFonts(f->folder.path());
        // Released after this test's fonts are written, so the manager keeps nothing read from an
        // earlier test's folder.
        MkShxFontManager::release();
        // The static_cast relies on add(ShapeType::Text) returning a text item.
        text = static_cast<MkGraphicsTextItem *>(f->add(ShapeType::Text));
        text->setFixedText(QStringLiteral("Z540"));
        MkFontParam param = text->getFontParam();
        param.type = FontType::doubleLine;
        // 120 is above what the row-space box can show; the loading test expects the box to show
        // 99.99 while the item keeps 120.
        param.rowSpac = 120;
        param.wordSpac = 1.5;
        // A fractional height on purpose: the integer "hight" box shows 12, and leaving it
        // unedited must not write 12 back.
        param.shxFont.height = 12.7;
        param.font.setPixelSize(40);
        text->setFontParam(param);
        MkRoundingParam rounding;
        rounding.diameter = 50;
        text->setRoundingParam(rounding);
        // Selecting the item loads it into the page, and loading must record no command (the
        // loading test expects a stack count of 0).
        f->select(text);
    }
    void cleanup()
    {
        // The fixture goes first, and the manager is released after it.
        f.reset();
        MkShxFontManager::release();
    }

    // A family the machine lacks heads the list by its own name, never shown
    // as the font drawn in its place; once the font folder brings it (an
    // import), the list offers it at once among the machine's.
    void aMissingFamilyIsNamedUntilTheFontFolderBringsIt()
    {
        // Sets a family the machine does not have, then deselects and reselects so the page
        // reloads the item with that family.
        MkFontParam param = font();
        param.font.setFamily(QStringLiteral("Z540 Test Serif"));
        text->setFontParam(param);
        f->select(nullptr);
        f->select(text);
        auto *family = field<QComboBox>("fontName");
        // Entry 0 holds the missing family under its own name, not under the family drawn in its
        // place.
        QCOMPARE(family->currentIndex(), 0);
        QCOMPARE(family->currentText(), QStringLiteral("Z540 Test Serif"));
        QCOMPARE(family->findText(QStringLiteral("Z540 Test Serif")), 0);
        // Remembered so the checks below can show that neither the re-activation nor the refresh
        // records a step.
        const int steps = f->stack()->count();
        // Activating the family the item already has must record nothing and keep the family
        // unchanged.
        emit family->activated(family->currentText());
        QCOMPARE(f->stack()->count(), steps);
        QCOMPARE(font().font.family(), QStringLiteral("Z540 Test Serif"));

        QVERIFY(QDir(f->folder.path()).mkpath(QStringLiteral("font")));
        // The collection file brings two families, "Z540 Test Serif" and "Z540 Test Mono", into
        // the program's font folder.
        QVERIFY(QFile::copy(QStringLiteral(MK_TESTDATA_DIR "/fonts/z540-test-pair.ttc"),
                            f->folder.filePath(QStringLiteral("font/z540-test-pair.ttc"))));
        // Makes the list re-read its families while the item stays selected, with no reselect.
        MkTrueTypeFonts::refresh();
        QCOMPARE(family->currentText(), QStringLiteral("Z540 Test Serif"));
        QVERIFY(family->findText(QStringLiteral("Z540 Test Mono")) >= 0);
        // Now one of the machine's families, in their order.
        QVERIFY(family->findText(QStringLiteral("Z540 Test Serif")) > family->findText(QStringLiteral("Z540 Test Mono")));
        // Refreshing the list records no command either.
        QCOMPARE(f->stack()->count(), steps);
    }

    void loadingShowsTheTextAndRecordsNothing()
    {
        QCOMPARE(f->field<QStackedWidget>("stackedWidget")->currentIndex(), 0);
        QVERIFY(doubleLine()->isChecked());
        QVERIFY(!singleLine()->isChecked());
        QCOMPARE(field<QSpinBox>("size")->value(), 40);
        // The box's maximum is 99.99, so the item's 120 shows clamped; a later check confirms the
        // item still holds 120.
        QCOMPARE(field<QDoubleSpinBox>("rowSpace")->value(), 99.99);
        // 12.7 shows as 12 because the box holds whole numbers.
        QCOMPARE(field<QSpinBox>("hight")->value(), 12);
        QCOMPARE(field<QDoubleSpinBox>("roundingDiameter")->value(), 50.0);
        QCOMPARE(field<QLineEdit>("lineEdit")->text(), QStringLiteral("Z540"));
        // Disabled for fixed text; the block test shows it becomes enabled once variable text is
        // chosen.
        QVERIFY(!field<QPushButton>("btnSet")->isEnabled());
        // The SHX lists hold the program folder's fonts in the manager's
        // order, the big fonts after "no big font".
        auto *zh = field<QComboBox>("zhName");
        auto *en = field<QComboBox>("enName");
        // One entry per big font, plus "no big font" at index 0, so the manager's big font i sits
        // at index i + 1.
        QCOMPARE(zh->count(), int(MkShxFontManager::bigFonts().size()) + 1);
        QCOMPARE(zh->itemText(0), QStringLiteral("no big font"));
        for (size_t i = 0; i < MkShxFontManager::bigFonts().size(); ++i)
            QCOMPARE(zh->itemText(int(i) + 1).toStdString(), MkShxFontManager::bigFonts()[i]);
        // Two regular fonts, roman and simplex, as written by writeFonts.
        QCOMPARE(en->count(), 2);
        for (int i = 0; i < en->count(); ++i)
            QCOMPARE(en->itemText(i).toStdString(), MkShxFontManager::regFonts()[size_t(i)]);
        QCOMPARE(f->stack()->count(), 0);
        QCOMPARE(font().rowSpac, 120.0);
        // Saves a screenshot of the loaded panel and checks its layout under the same name.
        QVERIFY(MkScreenshot::save(f->panel(), QStringLiteral("editor-panel-text")));
        MK_VERIFY_LAYOUT(f->panel(), MkLayoutCheck::Dialog, "editor-panel-text");
    }

    // Font names come from the machine and the fonts folder: a long one
    // scrolls in its box and never widens the editor's column.
    void longFontNamesDoNotWidenThePanel()
    {
        // Drops the shared fixture so only the local fixture g exists during this test; cleanup
        // then resets an empty pointer.
        f.reset();
        EditorPanelFixture g;
        writeFonts(g.folder.path());
        const QString longName = QStringLiteral("a-regular-font-from-a-supplier-with-a-very-long-file-name");
        // A copy of roman under a long name, so the regular list gets one very long entry.
        QVERIFY(QFile::copy(g.folder.filePath(QStringLiteral("font/roman.shx")),
                            g.folder.filePath("font/" + longName + ".shx")));
        // Released after the copy so the manager's lists include the new file.
        MkShxFontManager::release();
        g.select(g.add(ShapeType::Text));
        QComboBox *en = g.field<QComboBox>("textEditor2", "enName");
        // MatchContains only needs some entry that contains the long name.
        QVERIFY(en->findText(longName, Qt::MatchContains) >= 0);
        MK_VERIFY_LAYOUT(g.panel(), MkLayoutCheck::Dialog);
    }

    // Whatever is clicked, the buttons end opposite and a type change is
    // one font command.
    void eachTypeClickIsOneFontCommand()
    {
        // Trace: single (1 step), then double (2). Clicking double while it is already checked
        // flips the type to single (3), so every click is a step and the two buttons always end
        // opposite.
        singleLine()->click();
        QCOMPARE(f->stack()->count(), 1);
        QCOMPARE(font().type, FontType::singleLine);
        QVERIFY(!doubleLine()->isChecked());
        doubleLine()->click();
        QCOMPARE(f->stack()->count(), 2);
        QCOMPARE(font().type, FontType::doubleLine);
        QVERIFY(!singleLine()->isChecked());
        doubleLine()->click();
        QCOMPARE(f->stack()->count(), 3);
        QCOMPARE(font().type, FontType::singleLine);
        QVERIFY(singleLine()->isChecked());
        QVERIFY(!doubleLine()->isChecked());
        // Undoing the three steps in turn gives double, single, then the original double.
        f->stack()->undo();
        QCOMPARE(font().type, FontType::doubleLine);
        f->stack()->undo();
        f->stack()->undo();
        QCOMPARE(font().type, FontType::doubleLine);
        // The type commands leave rowSpac at 120, not at the 99.99 the box shows.
        QCOMPARE(font().rowSpac, 120.0);
    }

    // Leaving a font box records a font command when it changes the font.
    void leavingAFontBoxRecordsAChange_data()
    {
        // name is the widget's object name; text is what gets typed, and a null text means the box
        // is only left; commands is the expected stack count.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("commands");
        QTest::newRow("size unchanged") << "size" << QString() << 0;
        QTest::newRow("size") << "size" << "60" << 1;
        // Typing 0 into the size box records nothing, and the size stays 40.
        QTest::newRow("size 0, no size") << "size" << "0" << 0;
        QTest::newRow("word space unchanged") << "wordSpace" << QString() << 0;
        // The box shows 120 clamped to 99.99; leaving it untouched must not write 99.99 to the
        // item.
        QTest::newRow("row space clamped, untouched") << "rowSpace" << QString() << 0;
        QTest::newRow("row space typed") << "rowSpace" << "2.5" << 1;
        QTest::newRow("height 12.7 shown as 12, untouched") << "hight" << QString() << 0;
        QTest::newRow("height typed") << "hight" << "20" << 1;
    }

    void leavingAFontBoxRecordsAChange()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, commands);
        const MkFontParam before = font();
        // field takes a char pointer, hence the conversion of the row's name.
        QWidget *box = field<QWidget>(name.toLatin1());
        // A null text only moves focus away from the box; otherwise the text is typed into it.
        if (text.isNull())
            EditorPanelFixture::leave(box);
        else
            EditorPanelFixture::type(box, text);
        QCOMPARE(f->stack()->count(), commands);
        if (name == "size")
            QCOMPARE(font().font.pixelSize(), text.isEmpty() || text == "0" ? 40 : text.toInt());
        if (name == "rowSpace")
            QCOMPARE(font().rowSpac, text.isEmpty() ? 120.0 : 2.5);
        if (name == "hight")
            QCOMPARE(font().shxFont.height, text.isEmpty() ? 12.7 : 20.0);
        // Undoing the recorded step must bring back the whole font parameter as it was before.
        if (commands) {
            f->stack()->undo();
            QVERIFY(font() == before);
        }
    }

    void aFontInPointsShowsItsPixelSize()
    {
        MkFontParam param = font();
        // A font set by point size has no pixel size of its own (QFont reports -1 for it).
        param.font.setPointSize(12);
        text->setFontParam(param);
        f->select(nullptr);
        f->select(text);
        // The box still shows a positive size for a font given in points.
        QVERIFY(field<QSpinBox>("size")->value() > 0);
        // Leaving the box must not turn the point size into a pixel-size command: no step is
        // recorded and the point size stays 12.
        EditorPanelFixture::leave(field<QSpinBox>("size"));
        QCOMPARE(f->stack()->count(), 0);
        QCOMPARE(font().font.pointSize(), 12);
    }

    void choosingAFontIsAFontCommand()
    {
        auto *en = field<QComboBox>("enName");
        // setCurrentIndex alone emits no activated signal, so the test emits it to stand for a
        // user's choice.
        en->setCurrentIndex(1);
        emit en->activated(en->itemText(1));
        QCOMPARE(f->stack()->count(), 1);
        QCOMPARE(font().shxFont.enName, en->itemText(1));
        // The new text has the first big font; entry 2 is the second.
        auto *zh = field<QComboBox>("zhName");
        zh->setCurrentIndex(2);
        // This second choice is the second step.
        emit zh->activated(zh->itemText(2));
        QCOMPARE(font().shxFont.zhName, zh->itemText(2));
        // The font it has already: nothing.
        auto *family = field<QComboBox>("fontName");
        // Choosing the family the item already has adds nothing, so the count stays at 2.
        emit family->activated(family->currentText());
        QCOMPARE(f->stack()->count(), 2);
        // Undo takes back only the big-font step; the regular font choice stays, and the big font
        // returns to entry 1, the first big font.
        f->stack()->undo();
        QCOMPARE(font().shxFont.enName, en->itemText(1));
        QCOMPARE(font().shxFont.zhName, zh->itemText(1));
    }

    // "no big font" leaves the regular font to draw alone; undo brings the
    // big font back.
    void noBigFontDrawsWithTheRegularFontAlone()
    {
        auto *zh = field<QComboBox>("zhName");
        auto *en = field<QComboBox>("enName");
        // Both choices below match what the item already has, so neither is recorded.
        en->setCurrentIndex(0);
        emit en->activated(en->itemText(0));
        zh->setCurrentIndex(1);
        emit zh->activated(zh->itemText(1));
        // The one step before the big font is removed.
        singleLine()->click();
        // Set on the item directly, not through the page, so it records no step.
        text->setFixedText(QStringLiteral("AA"));
        QVERIFY(font().shxFont.parser.bigParser());
        // The bounds drawn with the big font set, compared below with the bounds drawn without it.
        const QRectF withBigFont = text->getShapeBase()->getLines().controlPointRect();

        zh->setCurrentIndex(0);
        emit zh->activated(zh->itemText(0));
        // The regular font and the big font chosen were the text's already.
        QCOMPARE(f->stack()->count(), 2);
        QVERIFY(font().shxFont.zhName.isEmpty());
        QVERIFY(font().shxFont.parser.regularParser());
        QVERIFY(!font().shxFont.parser.bigParser());
        // The bounds are the same once the big font is gone, because this text draws with the
        // regular font either way.
        QCOMPARE(text->getShapeBase()->getLines().controlPointRect(), withBigFont);
        f->select(nullptr);
        // Reloading the page shows an empty big-font name as entry 0.
        f->select(text);
        QCOMPARE(zh->currentIndex(), 0);

        // Undo restores the big font's name and its parser.
        f->stack()->undo();
        QCOMPARE(font().shxFont.zhName, zh->itemText(1));
        QVERIFY(font().shxFont.parser.bigParser());
    }

    // A language change names "no big font" anew; refilling the lists keeps it.
    void noBigFontInChinese()
    {
        // Makes the compiled translation resource available so the translator can load it from
        // ":/Translation".
        Q_INIT_RESOURCE(z540_zh);
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/Translation/z540_zh.qm")));
        // The page renames entry 0 after the language change, not at once, hence the waiting
        // compare.
        QApplication::installTranslator(&chinese);
        auto *zh = field<QComboBox>("zhName");
        QTRY_COMPARE_WITH_TIMEOUT(zh->itemText(0), QString::fromUtf8("无大字体"), MkTestWait::LongMs);
        f->select(nullptr);
        // Reselecting refills the lists, and entry 0 must keep its translated text.
        f->select(text);
        QCOMPARE(zh->itemText(0), QString::fromUtf8("无大字体"));
        QVERIFY(MkScreenshot::save(f->panel(), QStringLiteral("editor-panel-text-zh")));
        // Once the translator is removed, entry 0 must read "no big font" again.
        QApplication::removeTranslator(&chinese);
        QTRY_COMPARE_WITH_TIMEOUT(zh->itemText(0), QStringLiteral("no big font"), MkTestWait::LongMs);
    }

    void eachRoundingChangeIsOneCommand()
    {
        auto *diameter = field<QDoubleSpinBox>("roundingDiameter");
        // Selects the whole text inside the spin box so Delete clears it before the digits are
        // typed.
        diameter->findChild<QLineEdit *>()->selectAll();
        QTest::keyClick(diameter, Qt::Key_Delete);
        QTest::keyClicks(diameter, "120");
        // Each keystroke gives a new value (1, 12, 120) and one step each; the cleared box adds
        // none.
        QCOMPARE(f->stack()->count(), 3);
        QCOMPARE(text->getRoundingParam().diameter, 120.0);
        f->stack()->undo();
        // Undo takes back only the last keystroke, 120, leaving 12.
        QCOMPARE(text->getRoundingParam().diameter, 12.0);
        field<QCheckBox>("roundingIsEnableRounding")->click();
        QVERIFY(text->getRoundingParam().isEnableRounding);
        // Still 3: the undone 120 step gives way to the checkbox step.
        QCOMPARE(f->stack()->count(), 3);
        f->stack()->undo();
        QVERIFY(!text->getRoundingParam().isEnableRounding);
    }

    void theLockIsOneUndoStep()
    {
        auto *lock = field<QCheckBox>("checkBox");
        // The test starts from whatever lock the item has and checks only the toggle around it.
        const bool locked = text->getShapeBase()->getLockAspectRatio();
        QCOMPARE(lock->isChecked(), locked);
        lock->click();
        QCOMPARE(text->getShapeBase()->getLockAspectRatio(), !locked);
        QCOMPARE(f->stack()->count(), 1);
        f->stack()->undo();
        QCOMPARE(text->getShapeBase()->getLockAspectRatio(), locked);
        // Redo applies the same toggle again.
        f->stack()->redo();
        QCOMPARE(text->getShapeBase()->getLockAspectRatio(), !locked);
    }

    void theBlockSwitchesAndEditsTheText()
    {
        field<QRadioButton>("rbVText")->click();
        QVERIFY(text->isEnableVariantText());
        // No source yet: the fixed text stays on show.
        QCOMPARE(text->text(), QStringLiteral("Z540"));
        QVERIFY(field<QPushButton>("btnSet")->isEnabled());
        QVERIFY(!field<QLineEdit>("lineEdit")->isEnabled());
        field<QRadioButton>("rbText")->click();
        QVERIFY(!text->isEnableVariantText());
        EditorPanelFixture::type(field<QLineEdit>("lineEdit"), "ABC");
        QCOMPARE(text->getFixedText(), QStringLiteral("ABC"));
        // Each a step; clicked again or left as it is, nothing.
        QCOMPARE(f->stack()->count(), 3);
        // Clicking the already checked button and leaving the box unedited record nothing.
        field<QRadioButton>("rbText")->click();
        EditorPanelFixture::leave(field<QLineEdit>("lineEdit"));
        QCOMPARE(f->stack()->count(), 3);
        f->stack()->undo();
        QCOMPARE(text->getFixedText(), QStringLiteral("Z540"));
        // The second undo takes back the switch to fixed text, so the item shows variable text
        // again.
        f->stack()->undo();
        QVERIFY(text->isEnableVariantText());
    }

    // The dialog edits the sources in place; afterwards the item shows
    // the preview and no counter has advanced.
    void theVariableTextDialog()
    {
        text->setEnableVariantText(true);
        auto *serial = new MkSerialNumberSource;
        // A serial source counting from 41 to 999, so its first value is 41.
        serial->setBegin(41);
        serial->setEnd(999);
        text->getVariantText()->addSource(serial);
        f->select(nullptr);
        // Reselecting loads the item with variable text on, which enables btnSet.
        f->select(text);
        QString seen;
        bool fullScreen = false;
        QRect shown;
        // Clicking btnSet runs the dialog modally and blocks, so this function runs from timers
        // inside that loop. It retries every 10 ms, up to 300 times, until a modal widget appears,
        // then records that widget's name, full-screen state and geometry, saves a screenshot and
        // closes it.
        std::function<void(int)> answer = [&](int tries) {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog) {
                if (tries > 0)
                    QTimer::singleShot(10, this, [&answer, tries] { answer(tries - 1); });
                return;
            }
            seen = dialog->objectName();
            fullScreen = dialog->isFullScreen();
            shown = dialog->geometry();
            QVERIFY(MkScreenshot::save(dialog, QStringLiteral("editor-variable-text-dialog")));
            dialog->close();
        };
        // The first try is queued before the click, so it fires once the dialog's event loop runs.
        QTimer::singleShot(0, this, [&answer] { answer(300); });
        field<QPushButton>("btnSet")->click();
        QCOMPARE(seen, QStringLiteral("wvt"));
        QVERIFY(fullScreen);
        // Sized to the screen also where no window manager acts on the state.
        QCOMPARE(shown, MkPanelScreen::screenOf(nullptr));
        // The item shows the source's next value, and reading the preview did not advance it:
        // getNext is still 41.
        QCOMPARE(text->text(), QStringLiteral("41"));
        QCOMPARE(text->getVariantText()->getNext(), QStringLiteral("41"));
        // Opening and closing the dialog records no step.
        QCOMPARE(f->stack()->count(), 0);
    }

    // A 2D code is no text item for the page, but its block takes it.
    void aCodeGivenToThePage()
    {
        // Adds a QR code item; the code below assumes the cast succeeds.
        auto *code = dynamic_cast<MkGraphics2DCodeItem *>(f->add(ShapeType::QRCode));
        code->setFixedText(QStringLiteral("CODE"));
        auto *page = f->field<MkAbstractItemPropertyEditor>("textEditor2");
        // setItem returns true, but isAccepted is false: the page refuses the code as a text item
        // while its text block still loads the code's text.
        QVERIFY(page->setItem(code));
        QVERIFY(!page->isAccepted());
        QCOMPARE(field<QLineEdit>("lineEdit")->text(), QStringLiteral("CODE"));
        QVERIFY(!field<QWidget>("itemTextEditor")->isHidden());
        // The type buttons record nothing here, and the text item's font stays double-line.
        singleLine()->click();
        QCOMPARE(f->stack()->count(), 0);
        QCOMPARE(font().type, FontType::doubleLine);
        // Given a rectangle, the page hides its text block.
        page->setItem(f->add(ShapeType::Rect));
        QVERIFY(field<QWidget>("itemTextEditor")->isHidden());
    }
};

// Creates the application and runs each private slot as a test; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_MkWidgetItemTextEditor2)
#include "tst_MkWidgetItemTextEditor2.moc"
