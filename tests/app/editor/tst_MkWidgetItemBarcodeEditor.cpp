/*
 * Qt Test suite for the barcode page of an editor panel, the MkBarCodeWidget dialog, and the
 * editors that keep their item after the panel moves on. Before each test, init adds a barcode
 * item with the text "12345" and stores PDF417, a height of 12.3456789, a module width of 0.5, a
 * font size of 9, reverse off and display text on, then selects it. Tests type into line edits
 * through the fixture, click the lists and checks or the page's Undo, Redo, Delete and New
 * buttons, and then compare BarCodeParam and the undo count. The keypad test installs a keypad
 * filter on the application, and the dialog tests build the dialog on the document's item manager.
 */
#include "EditorPanelFixture.h"
#include "MkBarCodeParam.h"
#include "MkBarCodeWidget.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkGraphicsLineItem.h"
#include "MkItemModel.h"
#include "MkKeyboard.h"
#include "MkKeypadFilter.h"
#include "MkLayoutCheck.h"
#include "MkModalDriver.h"
#include "MkScreenshot.h"
#include "MkTestProgramItemTypes.h"
#include "MkTestWait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

// The barcode page in the panel of an editor page (each change one undo
// step, the sizes kept to the code's ranges), the barcode dialog, and the
// two editors that keep their item when the panel moves on.
class tst_MkWidgetItemBarcodeEditor : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup, so no stack or item carries over between tests.
    std::unique_ptr<EditorPanelFixture> f;
    MkGraphicsBarCodeItem *code = nullptr;

    // The page's own fields (its text block has a lineEdit too).
    template <typename T>
    T *field(const char *name) const
    {
        // Searches the page's groupBox first, because the text block on the same page has its own
        // lineEdit; if nothing is found there, it falls back to a search of the whole page.
        T *found = f->field<QWidget>("page_barcode", "groupBox")->findChild<T *>(QLatin1String(name));
        return found ? found : f->field<T>("page_barcode", name);
    }
    // Returns a fresh copy of the parameters on every call.
    MkBarCodeParam param() const { return code->BarCodeParam(); }

private slots:
    void initTestCase() { registerProgramItemTypes(); }
    void init()
    {
        f.reset(new EditorPanelFixture);
        code = dynamic_cast<MkGraphicsBarCodeItem *>(f->add(ShapeType::BarCode));
        code->setFixedText(QStringLiteral("12345"));
        MkBarCodeParam p = code->BarCodeParam();
        p.type = Pdf417;
        // This height has more digits than the field shows, which lets the tests check that the
        // rounded text is never written back.
        p.height = 12.3456789;
        p.moduleWidth = 0.5;
        p.fontSize = 9;
        p.reverse = false;
        p.displayText = true;
        code->setBarCodeParam(p);
        f->select(code);
    }
    void cleanup() { f.reset(); }

    void loadingShowsTheCodeAndChangesNothing()
    {
        // Page 2 of the panel's stacked widget is the barcode page.
        QCOMPARE(f->field<QStackedWidget>("stackedWidget")->currentIndex(), 2);
        QCOMPARE(field<QComboBox>("comboBox")->currentText(), QStringLiteral("PDF 417 Code"));
        QCOMPARE(field<QLineEdit>("lineEdit")->text(), QStringLiteral("12.3457"));
        QCOMPARE(field<QLineEdit>("lineEdit_3")->text(), QStringLiteral("9"));
        QCOMPARE(field<QCheckBox>("checkBox")->text(), QStringLiteral("Bar Space Reverse "));
        QVERIFY(field<QCheckBox>("checkBox_2")->isChecked());
        // The module-width field asks the input method for digits only.
        QCOMPARE(field<QLineEdit>("lineEdit_2")->inputMethodHints(), Qt::ImhDigitsOnly);
        // Cut to six digits: leaving the height untouched keeps it.
        EditorPanelFixture::leave(field<QLineEdit>("lineEdit"));
        QCOMPARE(param().height, 12.3456789);
        QCOMPARE(f->stack()->count(), 0);
        QVERIFY(MkScreenshot::save(f->panel(), QStringLiteral("editor-panel-barcode")));
        MK_VERIFY_LAYOUT(f->panel(), MkLayoutCheck::Dialog, "editor-panel-barcode");
    }

    // Each row gives the field to type into, the typed text, the value expected in the item, and
    // the text the field should show after Undo; a font size of 0 is accepted as a change like any
    // other.
    void eachFieldIsOneUndoStep_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("before");
        QTest::newRow("height") << "lineEdit" << "20" << 20.0 << "12.3457";
        QTest::newRow("module width") << "lineEdit_2" << "1.5" << 1.5 << "0.5";
        QTest::newRow("font size") << "lineEdit_3" << "14" << 14.0 << "9";
        QTest::newRow("no text line") << "lineEdit_3" << "0" << 0.0 << "9";
    }

    void eachFieldIsOneUndoStep()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, before);
        const MkBarCodeParam old = param();
        // Picks the parameter that belongs to the named field; lineEdit_3 holds the font size,
        // which is converted to double so every row compares the same way.
        const auto size = [this, name] {
            const MkBarCodeParam p = param();
            return name == "lineEdit" ? p.height : name == "lineEdit_2" ? p.moduleWidth : double(p.fontSize);
        };
        QLineEdit *edit = field<QLineEdit>(name.toLatin1());
        EditorPanelFixture::type(edit, text);
        QCOMPARE(size(), value);
        QCOMPARE(f->stack()->count(), 1);
        // Uses the page's own button rather than the stack, so the field must show the restored
        // value, for example "12.3457" for the height.
        f->page->findChild<QPushButton *>("btnUndo")->click();
        QVERIFY(param() == old);
        QCOMPARE(edit->text(), before);
        // Redo brings back the typed value, and the field shows the typed text again.
        f->page->findChild<QPushButton *>("btnRedo")->click();
        QCOMPARE(size(), value);
        QCOMPARE(edit->text(), text);
    }

    // Typed, a size outside the code's range never reaches it.
    void sizesOutOfRangeAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("height of 10 m") << "lineEdit" << "9999";
        QTest::newRow("height 0") << "lineEdit" << "0";
        QTest::newRow("module width 0") << "lineEdit_2" << "0";
        QTest::newRow("module width too wide") << "lineEdit_2" << "11";
        QTest::newRow("empty font size") << "lineEdit_3" << "";
    }

    void sizesOutOfRangeAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const MkBarCodeParam old = param();
        // A refused entry leaves every parameter as it was and pushes no command.
        EditorPanelFixture::type(field<QLineEdit>(name.toLatin1()), text);
        QVERIFY(param() == old);
        QCOMPARE(f->stack()->count(), 0);
    }

    // On the panel: the height's keypad shows the range, refuses a 10 m
    // code and takes 25; Undo brings the old height back.
    void theHeightKeypadKeepsTheRange()
    {
        // The filter is installed on the application, and the panel is shown so that the mouse
        // click can reach the height field.
        MkKeypadFilter *filter = MkKeypadFilter::install(qApp);
        f->panel()->show();
        QLineEdit *height = field<QLineEdit>("lineEdit");
        QTest::mouseClick(height, Qt::LeftButton, Qt::NoModifier, height->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(filter->keypad(), MkTestWait::LongMs);
        MkKeyboard *keypad = filter->keypad();
        // The hint gives the range 0.10 to 1000.00, which is why 9999 is refused below and 25 is
        // accepted.
        QCOMPARE(keypad->hint(), QStringLiteral("0.10 to 1000.00"));
        // Clears the keypad, presses the "Number" button for each digit, then presses OK.
        const auto typeOnKeypad = [keypad](const QString &keys) {
            keypad->findChild<QPushButton *>(QStringLiteral("Clear"))->click();
            for (const QChar key : keys)
                keypad->findChild<QPushButton *>(QStringLiteral("Number") + key)->click();
            keypad->findChild<QPushButton *>(QStringLiteral("OK"))->click();
        };
        typeOnKeypad(QStringLiteral("9999"));
        // After the refused value the keypad is still open.
        QVERIFY(filter->keypad());
        QCOMPARE(param().height, 12.3456789);
        QCOMPARE(f->stack()->count(), 0);
        QVERIFY(MkScreenshot::save(keypad, QStringLiteral("editor-barcode-height-refused")));
        typeOnKeypad(QStringLiteral("25"));
        // An accepted value closes the keypad, which may happen only after events are processed,
        // so QTRY waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(!filter->keypad(), MkTestWait::LongMs);
        QCOMPARE(param().height, 25.0);
        QCOMPARE(f->stack()->count(), 1);
        f->page->findChild<QPushButton *>("btnUndo")->click();
        QCOMPARE(param().height, 12.3456789);
        // The field shows the restored height rounded again, as "12.3457".
        QCOMPARE(height->text(), QStringLiteral("12.3457"));
    }

    void listAndChecksAreOneUndoStepEach()
    {
        const MkBarCodeParam old = param();
        // The list index is the same as the barcode type's enum value, so Code39 can be used both
        // to choose the entry and to check the stored type.
        field<QComboBox>("comboBox")->setCurrentIndex(Code39);
        QCOMPARE(param().type, int(Code39));
        field<QCheckBox>("checkBox")->click();
        QVERIFY(param().reverse);
        field<QCheckBox>("checkBox_2")->click();
        QVERIFY(!param().displayText);
        QCOMPARE(f->stack()->count(), 3);
        // The text block's field is the content, not the height.
        const QString text = code->getFixedText();
        // widget_3's lineEdit holds the item's text, not its height.
        EditorPanelFixture::type(f->field<QLineEdit>("widget_3", "lineEdit"), "987");
        QCOMPARE(code->getFixedText(), QStringLiteral("987"));
        QCOMPARE(param().height, 12.3456789);
        QCOMPARE(f->stack()->count(), 4);
        // Each undo leaves its command on the stack for redo, so the count stays at 4 while the
        // text and then display text are taken back.
        f->stack()->undo();
        QCOMPARE(code->getFixedText(), text);
        f->stack()->undo();
        QVERIFY(param().displayText);
        QVERIFY(field<QCheckBox>("checkBox_2")->isChecked());
        QCOMPARE(f->stack()->count(), 4);
        // The last two undos take back the reverse check and the type, which restores the
        // parameters captured at the start.
        f->stack()->undo();
        f->stack()->undo();
        QVERIFY(param() == old);
        QCOMPARE(field<QComboBox>("comboBox")->currentText(), QStringLiteral("PDF 417 Code"));
        QVERIFY(!field<QCheckBox>("checkBox")->isChecked());
    }

    // Deleted, or taken out and then deleted with the cleared stack: the
    // editors that keep their item touch nothing and nothing crashes.
    void keptItemsThatLeaveTheDocument()
    {
        // Selecting the line and then the code hands each one to its page's editor, and selecting
        // nothing afterwards leaves both editors still holding their item.
        auto *line = static_cast<MkGraphicsLineItem *>(f->add(ShapeType::Line));
        f->select(line);
        f->select(code);
        f->select(nullptr);
        const MkBarCodeParam before = param();
        const double length = line->length();
        code->setSelected(true);
        line->setSelected(true);
        // Deletes both selected items; the code is taken out of the scene but is still alive,
        // because only clearing the stack destroys it.
        f->page->findChild<QPushButton *>("btnDelete")->click();
        QVERIFY(!code->scene());
        // Edits on the barcode page and the line page must not reach either of the deleted items.
        EditorPanelFixture::type(field<QLineEdit>("lineEdit"), "30");
        field<QComboBox>("comboBox")->setCurrentIndex(Code93);
        EditorPanelFixture::type(f->field<QLineEdit>("page_line", "lineEdit"), "50");
        QVERIFY(param() == before);
        QCOMPARE(line->length(), length);
        // The QPointer becomes null once the item is destroyed.
        QPointer<MkGraphicsBarCodeItem> gone(code);
        f->page->clearUndoStack();
        QVERIFY(!gone);
        // Edits made after the item is destroyed must neither crash nor record anything.
        EditorPanelFixture::type(field<QLineEdit>("lineEdit"), "40");
        field<QCheckBox>("checkBox")->click();
        EditorPanelFixture::type(f->field<QLineEdit>("page_line", "lineEdit_2"), "10");
        field<QRadioButton>("rbVText")->click();
        QCOMPARE(f->stack()->count(), 0);
    }

    void afterNewNothingIsTouched()
    {
        MkModalDriver driver;
        // Answers the unsaved-changes prompt with "Don't save", so exactly one box appears.
        driver.setAnswer(QStringLiteral("Don't save"));
        f->page->findChild<QPushButton *>("btnNewFile")->click();
        QCOMPARE(driver.boxes().size(), 1);
        // There are no checks after the new file is made; the test passes if these edits do not
        // crash.
        EditorPanelFixture::type(field<QLineEdit>("lineEdit"), "40");
        field<QCheckBox>("checkBox_2")->click();
        EditorPanelFixture::type(field<QLineEdit>("lineEdit"), "ABC");
    }

    void theDialogConfiguresTheNewCode_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        // Code 39 stores the text in upper case, while Code 128B stores it as typed.
        QTest::newRow("Code 39 in upper case") << int(Code39) << "abc" << "ABC";
        QTest::newRow("Code 128 as typed") << int(Code128B) << "abc" << "abc";
        QTest::newRow("PDF417") << int(Pdf417) << "Z540 PDF417" << "Z540 PDF417";
    }

    void theDialogConfiguresTheNewCode()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        auto *made = dynamic_cast<MkGraphicsBarCodeItem *>(f->add(ShapeType::BarCode));
        MkSlotNameGuard slotNames;
        auto *dialog = new MkBarCodeWidget(f->doc()->itemMag());
        QPointer<MkBarCodeWidget> alive(dialog);
        // A dialog built on the item manager takes the newly added item as its own.
        QCOMPARE(dialog->item(), made);
        auto *edit = dialog->findChild<QLineEdit *>("TextEdit");
        // A new dialog shows the text "ABC" and a width of "2.0".
        QCOMPARE(edit->text(), QStringLiteral("ABC"));
        QCOMPARE(dialog->findChild<QLineEdit *>("WidtEdit")->text(), QStringLiteral("2.0"));
        QCOMPARE(dialog->findChild<QPushButton *>("Confirm")->text(), QStringLiteral("Comfirm"));
        edit->setText(text);
        dialog->findChild<QComboBox *>("TypeCombox")->setCurrentIndex(type);
        // Hiding the text is checked for every type except PDF417, so only the PDF417 row ends
        // with displayText true.
        dialog->findChild<QCheckBox *>("HideText")->setChecked(type != Pdf417);
        dialog->show();
        QVERIFY(MkScreenshot::save(dialog, type == Pdf417 ? QStringLiteral("editor-barcode-dialog-pdf417")
                                                          : QStringLiteral("editor-barcode-dialog")));
MK_VERIFY_LAYOUT(dialog, MkLayoutCheck::Dialog, type == Pdf417 ? "editor-barcode-dialog-pdf417" : "editor-barcode-dialog");
        // The Reverse check is disabled only for PDF417.
        QCOMPARE(dialog->findChild<QCheckBox *>("Reverse")->isEnabled(), type != Pdf417);
        // Confirm hides the dialog and writes the text, the type and the display-text setting into
        // the new item.
        dialog->findChild<QPushButton *>("Confirm")->click();
        QVERIFY(dialog->isHidden());
        QCOMPARE(made->text(), stored);
        QCOMPARE(made->BarCodeParam().type, type);
        QCOMPARE(made->BarCodeParam().displayText, type == Pdf417);
        // If the dialog was already destroyed, alive is null and deleting it does nothing.
        delete alive.data();
    }

    void cancelTakesTheNewCodeOut()
    {
        // The QPointer is used to show that Cancel destroys the new item.
        auto *made = dynamic_cast<MkGraphicsBarCodeItem *>(f->add(ShapeType::BarCode));
        QPointer<MkGraphicsBarCodeItem> gone(made);
        auto *model = qobject_cast<MkItemModel *>(f->doc()->itemMag()->itemModel());
        const int rows = model->rowCount();
        QPointer<MkBarCodeWidget> dialog(new MkBarCodeWidget(f->doc()->itemMag()));
        dialog->show();
        dialog->findChild<QPushButton *>("Cancel")->click();
        QVERIFY(!gone);
        // Cancel removes the new item from the model, leaving the code from init at row 0.
        QCOMPARE(model->rowCount(), rows - 1);
        QCOMPARE(model->rowOf(code), 0);
        // The dialog goes away later, after events are processed, so QTRY waits for the pointer to
        // become null.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, MkTestWait::LongMs);
    }
};

QTEST_MAIN(tst_MkWidgetItemBarcodeEditor)
#include "tst_MkWidgetItemBarcodeEditor.moc"
