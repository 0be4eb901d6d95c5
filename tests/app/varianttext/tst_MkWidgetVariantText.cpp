/*
 * Drives the variable-text dialog through its buttons, list and page fields as an operator would,
 * each test on its own MkVariantText, and checks the listed rows, which buttons are enabled, which
 * face is shown and which message boxes appear. initTestCase sets up a temporary program folder, a
 * fixed clock and a codes file that the file and time sources read, and cleanupTestCase clears the
 * folder and the clock again. Helpers find children by object name, and step turns one action
 * string into a pick, a typed text, a path or a button press, so that data rows can list whole
 * sequences for buttonSequences to replay. Several tests also compare a source's saved entry
 * before and after the dialog touches it.
 */
#include "MkClock.h"
#include "MkDateSource.h"
#include "MkFileDialogs.h"
#include "MkInputSource.h"
#include "MkModalDriver.h"
#include "MkProgramFolder.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkSerialNumberSource.h"
#include "MkSlotNameGuard.h"
#include "MkStringSource.h"
#include "MkTestWait.h"
#include "MkTxtSource.h"
#include "MkVariantText.h"
#include "MkWidgetVariantText.h"
#include "MkWorkbookRead.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The variable-text dialog driven through its buttons, as an operator
// would, on a variable text of its own.
class tst_MkWidgetVariantText : public QObject
{
    Q_OBJECT

private:
    // Temporary folder for the whole run: initTestCase makes it the program folder and writes
    // codes.txt into it, and "path:" actions resolve file names inside it.
    QTemporaryDir folder;

    static void press(MkWidgetVariantText &dialog, const QString &name)
    {
        // A missing button fails the test with its object name instead of clicking through a null
        // pointer.
        auto *button = dialog.findChild<QPushButton *>(name);
        QVERIFY2(button, qPrintable(name));
        button->click();
    }

    static QStringList rows(MkWidgetVariantText &dialog)
    {
        // Rows are read back from the list view's model, which the dialog keeps as a
        // QStringListModel of "Kind:value" strings.
        auto *model = qobject_cast<QStringListModel *>(dialog.findChild<QListView *>("listView")->model());
        return model->stringList();
    }

    static void pick(MkWidgetVariantText &dialog, int row)
    {
        QListView *list = dialog.findChild<QListView *>("listView");
        // ClearAndSelect makes the row both the current index and the only selection, as a click
        // on it would.
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }

    static QLineEdit *pageEdit(MkWidgetVariantText &dialog, const char *page, const char *edit)
    {
        // The edit is looked up only inside the named page, because several pages have a child
        // with the same name, such as lineEdit; a missing page gives null.
        QWidget *shown = dialog.findChild<QWidget *>(QLatin1String(page));
        return shown ? shown->findChild<QLineEdit *>(QLatin1String(edit)) : nullptr;
    }

    // E U D R O C: Edit, Up, Down, Remove, ok, cancel; "-" when disabled.
    static QString buttons(MkWidgetVariantText &dialog)
    {
        QString states;
        // Names and letters pair up by position, and the ok button is btnAddSrc. On a fresh empty
        // text the result is "-UDR--", meaning Edit, ok and Cancel are disabled.
        const char *names[] = {"btnEdit", "btnUp", "btnDown", "btnRemove", "btnAddSrc", "btnCancel"};
        const char letters[] = "EUDROC";
        for (int i = 0; i < 6; ++i)
            states += dialog.findChild<QPushButton *>(QLatin1String(names[i]))->isEnabled() ? QLatin1Char(letters[i])
                                                                                           : QLatin1Char('-');
        return states;
    }

    static int face(MkWidgetVariantText &dialog)
    {
        // Index 0 is the list face and 1 is the face where a source is set up, which the tests
        // reach after a source button or Edit.
        return dialog.findChild<QStackedWidget *>("stackedWidget")->currentIndex();
    }

    // "SN" followed by a serial number set up as it comes.
    static void giveSerialNumber(MkVariantText &text)
    {
        auto *prefix = new MkStringSource;
        prefix->setText(QStringLiteral("SN"));
        text.addSource(prefix);
        text.addSource(new MkSerialNumberSource);
        // Every hand-built text calls updateSrcList after its last addSource and before the dialog
        // is given the text.
        text.updateSrcList();
    }

    // Runs one step of a sequence: a button's object name, "pick:<row>",
    // "text:<fixed text>" or "path:<file page path>".
    void step(MkWidgetVariantText &dialog, const QString &action)
    {
        if (action.startsWith(QLatin1String("pick:"))) {
            // mid(5) drops the five-character prefix, so "pick:2" picks row 2 and "text:abc" types
            // abc.
            pick(dialog, action.mid(5).toInt());
        } else if (action.startsWith(QLatin1String("text:"))) {
            pageEdit(dialog, "FixedTextPage", "lineEdit")->setText(action.mid(5));
        } else if (action.startsWith(QLatin1String("path:"))) {
            // A relative name becomes a path inside folder: "path:codes.txt" enters the file that
            // initTestCase writes.
            pageEdit(dialog, "FilePage", "lineEdit")->setText(folder.filePath(action.mid(5)));
        } else {
            // Any action without one of the known prefixes is taken as a button's object name.
            press(dialog, action);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        // A fixed clock lets time rows be compared as text: the "switch kind, ok" row expects
        // Time:9/5/7 from it.
        MkClock::setNow(QDateTime(QDate(2024, 5, 7), QTime(9, 5, 7)));
        QFile codes(folder.filePath(QStringLiteral("codes.txt")));
        QVERIFY(codes.open(QIODevice::WriteOnly));
        // Three codes, one per line, read by the file-source tests;
        // aRefusedOkLeavesTheEntryAsItWas expects A2 on the second read.
        codes.write("A1\nA2\nA3\n");
    }

    void cleanupTestCase()
    {
        // Clears both overrides that initTestCase set.
        MkClock::setNow(QDateTime());
        MkProgramFolder::setPath(QString());
    }

    void opensOnTheListWithItsButtons()
    {
        MkSlotNameGuard slotNames;
        MkVariantText text;
        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        QCOMPARE(dialog.objectName(), QStringLiteral("MkWidgetVariantText"));
        // The dialog is a frameless window that still carries the title and close-button hints.
        QCOMPARE(dialog.windowFlags(),
                 Qt::Window | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        QCOMPARE(face(dialog), 0);
        QCOMPARE(buttons(dialog), QStringLiteral("-UDR--"));
        // The serial-port source button exists but starts hidden.
        QVERIFY(dialog.findChild<QPushButton *>("btnSerialPort")->isHidden());
        auto *inner = dialog.findChild<QStackedWidget *>("srcEditStackedWidget");
        QStringList pages;
        for (int index = 0; index < inner->count(); ++index)
            pages << inner->widget(index)->objectName();
        // The inner stack keeps a fixed page order, and eachPageOpens checks each source button
        // against these indices, from 0 for FixedTextPage to 9 for InputPage.
        QCOMPARE(pages, QStringList({"FixedTextPage", "SerialNumberPage", "DatePage", "TimePage", "ClassPage",
                                     "TcpPage", "UdpPage", "SerialPortPage", "FilePage", "InputPage"}));
        QCOMPARE(inner->currentIndex(), 0);
        QVERIFY(MkScreenshot::save(&dialog, QStringLiteral("variant-text-empty")));

        // Given no text, the dialog disables itself.
        MkWidgetVariantText unbound;
        unbound.setVariantText(nullptr);
        QVERIFY(!unbound.isEnabled());
    }

    // Each source of the text knows the row it came from (-1: added), as
    // the undo step of the dialog needs it.
    void originsFollowTheRows()
    {
        MkVariantText text;
        for (const char *value : {"a", "b", "c"}) {
            auto *fixed = new MkStringSource;
            fixed->setText(QString::fromLatin1(value));
            text.addSource(fixed);
        }
        text.updateSrcList();
        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        QCOMPARE(dialog.origins(), (QVector<int>{0, 1, 2}));
        // Trace, with new entries appended at the end as the expected rows bear out: Down on a
        // gives b a c (origins 1 0 2); the new line and fixed text d append to give b a c Line d;
        // removing row 2 drops c; Up on row 2 moves the line above a; Up on row 0 changes nothing.
        // The result is b Line a d with origins 1 -1 0 -1.
        for (const QString &action : {"pick:0", "btnDown", "btnNewLine", "btnFixedText", "text:d", "btnAddSrc",
                                      "pick:2", "btnRemove", "pick:2", "btnUp", "pick:0", "btnUp"})
            step(dialog, action);
        QCOMPARE(rows(dialog), (QStringList{"Text:b", "Line:\\n", "Text:a", "Text:d"}));
        QCOMPARE(dialog.origins(), (QVector<int>{1, -1, 0, -1}));
    }

    void buttonSequences_data()
    {
        // Each row lists the actions, then the rows and button letters expected after them, the
        // face shown, and the message boxes raised, in order.
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("expectedRows");
        QTest::addColumn<QString>("expectedButtons");
        QTest::addColumn<int>("expectedFace");
        QTest::addColumn<QStringList>("expectedBoxes");

        QTest::newRow("add") << QStringList{"btnFixedText", "text:abc", "btnAddSrc"} << QStringList{"Text:abc"}
                             << "-UDR--" << 0 << QStringList();
        // An empty fixed text is still added and listed as "Text:".
        QTest::newRow("empty fixed text") << QStringList{"btnFixedText", "btnAddSrc"} << QStringList{"Text:"}
                                          << "-UDR--" << 0 << QStringList();
        QTest::newRow("new line") << QStringList{"btnNewLine"} << QStringList{"Line:\\n"} << "-UDR--" << 0
                                  << QStringList();
        QTest::newRow("cancel") << QStringList{"btnSerialNumber", "btnCancel"} << QStringList() << "-UDR--" << 0
                                << QStringList();
        // Choosing a second kind before ok or cancel replaces the first, so cancel adds nothing
        // and ok adds only the time.
        QTest::newRow("switch kind, cancel") << QStringList{"btnDate", "btnTime", "btnCancel"} << QStringList()
                                             << "-UDR--" << 0 << QStringList();
        QTest::newRow("switch kind, ok") << QStringList{"btnDate", "btnTime", "btnAddSrc"}
                                         << QStringList{"Time:9/5/7"} << "-UDR--" << 0 << QStringList();
        // After a kind is chosen and before ok or cancel, face 1 is shown with every button
        // enabled.
        QTest::newRow("pending stays open") << QStringList{"btnDate"} << QStringList() << "-UDROC" << 1
                                            << QStringList();
        // Editing an existing row while a date is pending drops the date, so only the edited text
        // remains.
        QTest::newRow("edit while pending")
            << QStringList{"btnFixedText", "text:a", "btnAddSrc", "btnDate", "pick:0", "btnEdit", "text:b",
                           "btnAddSrc"}
            << QStringList{"Text:b"} << "E--R--" << 0 << QStringList();
        // While an existing row is open for editing, Remove, Up and Down are disabled.
        QTest::newRow("edit disables remove")
            << QStringList{"btnFixedText", "btnAddSrc", "pick:0", "btnEdit"} << QStringList{"Text:"} << "E---OC"
            << 1 << QStringList();
        // Cancel on an edit keeps the row's earlier text.
        QTest::newRow("edit then cancel keeps the text")
            << QStringList{"btnFixedText", "text:a", "btnAddSrc", "pick:0", "btnEdit", "text:b", "btnCancel"}
            << QStringList{"Text:a"} << "E--R--" << 0 << QStringList();
        // With no row picked, Down moves the first row: a b becomes b a, and the letters show the
        // bottom row is then selected, with Up enabled and Down disabled.
        QTest::newRow("down before any pick")
            << QStringList{"btnFixedText", "text:a", "btnAddSrc", "btnFixedText", "text:b", "btnAddSrc", "btnDown"}
            << QStringList{"Text:b", "Text:a"} << "EU-R--" << 0 << QStringList();
        // Up with no row picked keeps the order and leaves Edit disabled.
        QTest::newRow("up before any pick only refreshes")
            << QStringList{"btnFixedText", "text:a", "btnAddSrc", "btnFixedText", "text:b", "btnAddSrc", "btnUp"}
            << QStringList{"Text:a", "Text:b"} << "-UDR--" << 0 << QStringList();
        // After a Remove, the row now at the same index stays picked, so the second Remove takes b
        // and leaves c.
        QTest::newRow("remove twice")
            << QStringList{"btnFixedText", "text:a", "btnAddSrc", "btnFixedText", "text:b", "btnAddSrc",
                           "btnFixedText", "text:c", "btnAddSrc", "pick:0", "btnRemove", "btnRemove"}
            << QStringList{"Text:c"} << "E-DR--" << 0 << QStringList();
        // Edit on a line row opens no page: the list face stays and only Remove is enabled.
        QTest::newRow("a line cannot be opened")
            << QStringList{"btnNewLine", "pick:0", "btnEdit"} << QStringList{"Line:\\n"} << "---R--" << 0
            << QStringList();
        // The first ok, with an empty path, is refused with a message box and the page stays open;
        // once the path is entered, the second ok adds the file source.
        QTest::newRow("failing then corrected ok")
            << QStringList{"btnFile", "btnAddSrc", "path:codes.txt", "btnAddSrc"}
            << QStringList{"Txt:" + folder.filePath("codes.txt")} << "-UDR--" << 0
            << QStringList{"Setting: Incorrect path"};
        QTest::newRow("file entry cancelled") << QStringList{"btnFile", "path:codes.txt", "btnCancel"}
                                              << QStringList() << "-UDR--" << 0 << QStringList();
    }

    void buttonSequences()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, expectedRows);
        QFETCH(QString, expectedButtons);
        QFETCH(int, expectedFace);
        QFETCH(QStringList, expectedBoxes);

        MkVariantText text;
        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        // The driver exists before the first step, so every message box the sequence raises is
        // recorded in boxes().
        MkModalDriver driver;
        for (const QString &action : qAsConst(actions))
            step(dialog, action);
        QCOMPARE(rows(dialog), expectedRows);
        // The listed rows and the sources held by the text must match in number.
        QCOMPARE(text.count(), expectedRows.size());
        QCOMPARE(buttons(dialog), expectedButtons);
        QCOMPARE(face(dialog), expectedFace);
        QCOMPARE(driver.boxes(), expectedBoxes);
    }

    void anOpenedTextListsItsSources()
    {
        MkVariantText text;
        giveSerialNumber(text);
        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        // Each row reads as the source kind and its value, here the fixed prefix and the serial
        // number's first value.
        QCOMPARE(rows(dialog), QStringList({"Text:SN", "SerialNumber:1"}));
        QVERIFY(MkScreenshot::save(&dialog, QStringLiteral("variant-text-list")));
        MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Screen, "variant-text-list");
    }

    // Marks count on after the text was last edited: its serial number is
    // listed at the number the next mark takes, and listing it changes
    // nothing of the text.
    void aListedSerialNumberShowsItsNextNumber()
    {
        MkVariantText text;
        giveSerialNumber(text);
        // Two updates use up 1 and 2, so the list shows 3, the number the next mark takes.
        text.update();
        text.update();
        // The text's saved form must match before and after the dialog opens it, so listing
        // changes no state.
        const auto stream = [&text] {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            text.save(out);
            return bytes;
        };
        const QByteArray before = stream();
        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        QCOMPARE(rows(dialog), QStringList({"Text:SN", "SerialNumber:3"}));
        QCOMPARE(stream(), before);
    }

    // A listener set up on the TCP page is listed by its port, and so is it
    // once its document is opened again, also from a list stored under
    // another name by an older version.
    void aListenerIsListedByItsPortBeforeAndAfterReopening()
    {
        int port = 0;
        {
            // Listening on port 0 gets a free port from the system, and the server closes at the
            // end of this block, leaving the port for the page.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::Any, 0));
            port = probe.serverPort();
        }
        const QStringList listed{QStringLiteral("TcpServer:%1").arg(port)};
        MkVariantText text;
        QByteArray entry;
        {
            MkWidgetVariantText dialog;
            dialog.setVariantText(&text);
            press(dialog, "btnTcp");
            QWidget *tcpPage = dialog.findChild<QWidget *>("TcpPage");
            // Tab 1 holds the listener settings, and its portEdit gets the free port.
            tcpPage->findChild<QTabWidget *>("tabWidget")->setCurrentIndex(1);
            tcpPage->findChild<QWidget *>("tab_2")->findChild<QLineEdit *>("portEdit")->setText(QString::number(port));
            press(dialog, "btnAddSrc");
            QCOMPARE(face(dialog), 0);
            QCOMPARE(rows(dialog), listed);
            // The entry is saved while the dialog still exists, before this block ends.
            entry = MkVariantText::saveEntry(*text.getSource(0));
        }
        // Builds a stream by hand around the saved entry (two qint32 values, the entry's raw
        // bytes, an empty string and the stored names list), reads it back with load, and returns
        // a heap text that the caller owns.
        const auto reopened = [&entry](const QStringList &names) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << qint32(1) << qint32(0);
            out.writeRawData(entry.constData(), entry.size());
            out << QString() << names;
            auto *text = new MkVariantText;
            QDataStream in(bytes);
            text->load(in);
            return text;
        };
        for (const QString &stored : {listed.first(), QStringLiteral("TcpServer://127.0.0.1:%1").arg(port)}) {
            // The unique_ptr deletes each reopened text once the dialog declared after it has been
            // destroyed at the end of the loop body.
            std::unique_ptr<MkVariantText> again(reopened({stored}));
            QCOMPARE(again->count(), 1);
            MkWidgetVariantText dialog;
            dialog.setVariantText(again.get());
            QCOMPARE(rows(dialog), listed);
        }
    }

    // Every source button (and Edit for the hidden serial-port button) opens
    // its page; each face is saved as an operator sees it.
    void eachPageOpens_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("tab");
        QTest::newRow("fixed-text") << "btnFixedText" << 0 << 0;
        QTest::newRow("serial-number") << "btnSerialNumber" << 1 << 0;
        QTest::newRow("date") << "btnDate" << 2 << 0;
        QTest::newRow("time") << "btnTime" << 3 << 0;
        QTest::newRow("class") << "btnClass" << 4 << 0;
        QTest::newRow("tcp") << "btnTcp" << 5 << 0;
        // The same button serves the listener tab, which is switched to after the page opens.
        QTest::newRow("tcp-server") << "btnTcp" << 5 << 1;
        QTest::newRow("udp") << "btnUdp" << 6 << 0;
        QTest::newRow("serial-port") << "btnSerialPort" << 7 << 0;
        QTest::newRow("file") << "btnFile" << 8 << 0;
        QTest::newRow("input") << "btnInput" << 9 << 0;
    }

    void eachPageOpens()
    {
        QFETCH(QString, button);
        QFETCH(int, page);
        QFETCH(int, tab);
        MkVariantText text;
        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        // Every face is opened at the same 800 x 480 size before its layout is checked.
        dialog.resize(800, 480);
        press(dialog, button);
        QCOMPARE(face(dialog), 1);
        auto *pages = dialog.findChild<QStackedWidget *>("srcEditStackedWidget");
        QCOMPARE(pages->currentIndex(), page);
        if (tab > 0)
            pages->currentWidget()->findChild<QTabWidget *>("tabWidget")->setCurrentIndex(tab);
        // The data tag names the check, for example variant-text-page-tcp-server.
        MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Screen, QStringLiteral("variant-text-page-") + QTest::currentDataTag());
    }

    // The file page while a workbook is read, its progress shown.
    void theFilePageShowsAWorkbookBeingRead()
    {
        // The scope guard below undoes the hold and the chooser when the test ends, even when a
        // check returns early.
        MkWorkbookRead::setHeld(true);
        MkFileDialogs::Choosers choosers;
        // The chooser returns a workbook from the source tree in place of a file dialog.
        choosers.openFile = [](const QStringList &, QWidget *) {
            return QStringLiteral(MK_SOURCE_DIR "/tests/markdata/data/sources.xlsx");
        };
        MkFileDialogs::install(choosers);
        auto restore = qScopeGuard([] {
            MkWorkbookRead::setHeld(false);
            MkFileDialogs::install(MkFileDialogs::Choosers());
        });
        MkVariantText text;
        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        dialog.resize(800, 480);
        press(dialog, QStringLiteral("btnFile"));
        QWidget *page = dialog.findChild<QWidget *>(QStringLiteral("FilePage"));
        page->findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(1);
        // The dialog is shown so that the progress bar can become visible; isVisible stays false
        // while any ancestor is hidden.
        dialog.show();
        page->findChild<QPushButton *>(QStringLiteral("pathBtn"))->click();
        // Reading starts from the path button and the bar appears later, so the check is retried
        // up to the long wait.
        QTRY_VERIFY_WITH_TIMEOUT(page->findChild<QProgressBar *>(QStringLiteral("readingBar"))->isVisible(),
                                 MkTestWait::LongMs);
        MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Screen, "variant-text-page-file-reading");
    }

    // The date page, the tallest, scrolls down to its offsets and never sideways.
    void theDatePageScrollsDownToItsOffsets()
    {
        MkVariantText text;
        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        press(dialog, QStringLiteral("btnDate"));
        auto *scroll = dialog.findChild<QScrollArea *>("srcEditScroll");
        auto *day = dialog.findChild<QSpinBox *>("spinBox_day");
        QVERIFY(scroll && day);
        QStringList hidden;
        // At each layout step, the scroll area is taken to its bottom and the day spin box must
        // lie wholly inside the viewport; each dialog size where it does not is recorded.
        const MkLayoutCheck::Step toTheEnd = [&] {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            MkLayoutCheck::settle(&dialog);
            const QRect shown = scroll->viewport()->rect();
            if (!shown.contains(QRect(day->mapTo(scroll->viewport(), QPoint(0, 0)), day->size())))
                hidden << QStringLiteral("%1x%2").arg(dialog.width()).arg(dialog.height());
        };
        MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Screen, "variant-text-page-date-end", toTheEnd);
        // No size may hide the spin box.
        QCOMPARE(hidden, QStringList());
    }

    // The prompt reaches the source on "ok" only, empty too.
    void anInputPromptIsWrittenOnOk()
    {
        MkVariantText text;
        auto *input = new MkInputSource;
        input->setTip(QStringLiteral("Lot?"));
        text.addSource(input);
        text.updateSrcList();
        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        pick(dialog, 0);
        press(dialog, QStringLiteral("btnEdit"));
        QLineEdit *tip = pageEdit(dialog, "InputPage", "lineEdit");
        QCOMPARE(tip->text(), QStringLiteral("Lot?"));
        tip->setText(QStringLiteral("Batch?"));
        // Cancel drops the changed prompt, so the source keeps Lot?.
        press(dialog, QStringLiteral("btnCancel"));
        QCOMPARE(input->getTip(), QStringLiteral("Lot?"));
        pick(dialog, 0);
        press(dialog, QStringLiteral("btnEdit"));
        // A cleared prompt is written too: ok sets an empty tip.
        tip->clear();
        press(dialog, QStringLiteral("btnAddSrc"));
        QCOMPARE(input->getTip(), QString());
    }

    // A refused "ok" on an existing entry puts the entry back exactly as it
    // was before the edit, and the page shows it so; the operator may try
    // again or cancel.
    void aRefusedOkLeavesTheEntryAsItWas()
    {
        // A directory named folder.txt gives a path that exists yet fails to open as a file.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("folder.txt")));
        MkVariantText text;
        auto *codes = new MkTxtSource(folder.filePath(QStringLiteral("codes.txt")), QIODevice::ReadOnly);
        // This read takes A1, so the source's next read must give A2 if the refused edit and the
        // cancel keep its state.
        codes->update();
        text.addSource(codes);
        text.updateSrcList();
        const QByteArray before = MkVariantText::saveEntry(*text.getSource(0));
        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        pick(dialog, 0);
        press(dialog, QStringLiteral("btnEdit"));
        // Another field is changed as well, to check that the page shows its old value, 2, again
        // after the refusal.
        pageEdit(dialog, "FilePage", "lineEdit_3")->setText(QStringLiteral("3"));
        step(dialog, QStringLiteral("path:folder.txt"));
        // The driver is made just before ok, so only the box from that ok is recorded.
        MkModalDriver driver;
        press(dialog, QStringLiteral("btnAddSrc"));
        QCOMPARE(driver.boxes(), QStringList({"Setting: file open fail"}));
        // The refused ok keeps face 1 open, and the single entry still saves as it did before.
        QCOMPARE(face(dialog), 1);
        QCOMPARE(text.count(), 1);
        QCOMPARE(MkVariantText::saveEntry(*text.getSource(0)), before);
        QCOMPARE(pageEdit(dialog, "FilePage", "lineEdit")->text(), folder.filePath(QStringLiteral("codes.txt")));
        QCOMPARE(pageEdit(dialog, "FilePage", "lineEdit_3")->text(), QStringLiteral("2"));
        press(dialog, QStringLiteral("btnCancel"));
        QCOMPARE(MkVariantText::saveEntry(*text.getSource(0)), before);
        QCOMPARE(text.getSource(0)->update(), QStringLiteral("A2"));
    }

    // A removed source leaves no page pointing at it: the date page shown
    // last still follows a language change.
    void aRemovedSourceIsUnboundFromItsPage()
    {
        MkVariantText text;
        text.addSource(new MkDateSource);
        text.updateSrcList();
        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        pick(dialog, 0);
        press(dialog, QStringLiteral("btnEdit"));
        press(dialog, QStringLiteral("btnAddSrc"));
        // Remove deletes the source that the date page was last bound to.
        press(dialog, QStringLiteral("btnRemove"));
        QCOMPARE(text.count(), 0);
        QEvent change(QEvent::LanguageChange);
        // The language change reaches the page after its source is gone, and the list stays empty.
        QApplication::sendEvent(dialog.findChild<QWidget *>("DatePage"), &change);
        QCOMPARE(rows(dialog), QStringList());
    }

    void returnAndEnterDoNothingWhileTheDialogExists()
    {
        // A line edit outside the dialog shows how far the effect reaches: while the dialog
        // exists, its Return is not delivered either.
        QLineEdit outside;
        QSignalSpy returns(&outside, &QLineEdit::returnPressed);
        {
            MkVariantText text;
            MkWidgetVariantText dialog;
            dialog.setVariantText(&text);
            press(dialog, QStringLiteral("btnFixedText"));
            QLineEdit *field = pageEdit(dialog, "FixedTextPage", "lineEdit");
            QSignalSpy fieldReturns(field, &QLineEdit::returnPressed);
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter);
            QTest::keyClick(&outside, Qt::Key_Return);
            // Neither key emits returnPressed, in the field or outside it, and face 1 stays.
            QCOMPARE(fieldReturns.count(), 0);
            QCOMPARE(returns.count(), 0);
            QCOMPARE(face(dialog), 1);
        }
        // Once the dialog is destroyed, Return on the outside edit works again.
        QTest::keyClick(&outside, Qt::Key_Return);
        QCOMPARE(returns.count(), 1);
    }

    void closeEndsTheDialogWithoutAddingThePending()
    {
        MkVariantText text;
        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        QSignalSpy closed(&dialog, &MkWidgetVariantText::sigClose);
        // The presses are queued to run once exec has started its event loop, since exec blocks
        // until the dialog closes.
        QTimer::singleShot(0, &dialog, [&dialog] {
            press(dialog, QStringLiteral("btnDate"));
            press(dialog, QStringLiteral("btnClose"));
        });
        dialog.exec();
        // Close ends exec without adding the pending date and without emitting sigClose.
        QCOMPARE(text.count(), 0);
        QCOMPARE(closed.count(), 0);
    }
};

QTEST_MAIN(tst_MkWidgetVariantText)
#include "tst_MkWidgetVariantText.moc"
