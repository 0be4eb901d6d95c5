/*
 * Tests the variant-text file page on text files and workbooks that initTestCase writes into a
 * temporary folder, which also becomes the program folder. The page's path button is answered
 * through a file chooser installed once for the whole run: choose() puts a path in answer and
 * clicks the button, and the chooser hands that path back while recording the filters and parent
 * it was asked with. newEntry() puts the page in the state of a fresh entry before each check.
 * Workbooks are read while the event loop keeps running, so the checks poll isReading() until the
 * read ends, and cleanupTestCase removes the chooser and the folder setting again.
 */
#include "MkEventLoopPulse.h"
#include "MkExcelSource.h"
#include "MkFileDialogs.h"
#include "MkLargeWorkbook.h"
#include "MkModalDriver.h"
#include "MkProgramFolder.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkTestWait.h"
#include "MkTxtSource.h"
#include "MkVariantText.h"
#include "MkWgtVtFile.h"
#include "MkWidgetVariantText.h"
#include "MkWorkbookRead.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

// The file page on a real text file and on the spreadsheet fixture; the
// path button answered through the file choosers' seam.
class tst_MkWgtVtFile : public QObject
{
    Q_OBJECT

private:
    // Holds every fixture file; it and its contents are removed when the test object is destroyed.
    QTemporaryDir folder;
    // Filters the installed chooser was last called with, so a test can check which extension the
    // page offered.
    QStringList askedFilters;
    // Parent widget the chooser was last called with.
    QWidget *askedParent = nullptr;
    // Path the chooser returns on its next call; choose() sets it right before the click.
    QString answer;

    // Absolute path of a fixture inside the temporary folder, whether or not the file exists.
    QString path(const QString &name) const { return folder.filePath(name); }

    // Looks a page widget up by its object name and returns null when the name is not found.
    template <typename T>
    static T *child(QWidget &page, const char *name)
    {
        return page.findChild<T *>(QLatin1String(name));
    }

    // A failed open records the failure and returns from this helper only; the calling test goes
    // on. The file is closed when it goes out of scope.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The page as the dialog's "File" button leaves it.
    static void newEntry(MkWgtVtFile &page)
    {
        page.clearTxtSource();
        page.clearExcelSource();
        page.setFileTypeEnabled(true);
        page.clearForm();
        page.setIsEdit(false);
    }

    // answer has to be set before the click, because the chooser reads it during the click.
    void choose(MkWgtVtFile &page, const QString &name)
    {
        answer = path(name);
        child<QPushButton>(page, "pathBtn")->click();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        // Points the program folder at the temporary folder so that nothing the page writes lands
        // outside it.
        MkProgramFolder::setPath(folder.path());
        writeFile(path("codes.txt"), "A1\nA2\nA3\nA4\n");
        // Same base name with an upper-case extension, for the row that expects the extension
        // check to be case-sensitive.
        writeFile(path("codes.TXT"), "A1\n");
        writeFile(path("bad.xlsx"), "not a workbook");
        // A folder whose name ends in .txt: it gets past the extension and existence checks but
        // cannot be opened as a file.
        QVERIFY(QDir(folder.path()).mkdir("folder.txt"));
        QVERIFY(QFile::copy(QStringLiteral(MK_SOURCE_DIR "/tests/markdata/data/sources.xlsx"), path("sources.xlsx")));
        MkFileDialogs::Choosers choosers;
        // The chooser captures this, so it reads answer and records its arguments for whichever
        // test is running.
        choosers.openFile = [this](const QStringList &filters, QWidget *parent) {
            askedFilters = filters;
            askedParent = parent;
            return answer;
        };
        MkFileDialogs::install(choosers);
    }

    void cleanupTestCase()
    {
        // Installing an empty Choosers value removes the test chooser at the end of the run.
        MkFileDialogs::install(MkFileDialogs::Choosers());
        MkProgramFolder::setPath(QString());
    }

    void applyChecksThePath_data()
    {
        // kind 0 selects the text source and 1 the workbook source; an empty error means apply()
        // should succeed.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << 0 << QString() << "Incorrect path";
        QTest::newRow("ending in another case") << 0 << "codes.TXT" << "Incorrect path";
        QTest::newRow("text file for a spreadsheet") << 1 << "codes.txt" << "Incorrect path";
        QTest::newRow("missing") << 0 << "missing.txt" << "file no exist";
        QTest::newRow("a folder") << 0 << "folder.txt" << "file open fail";
        QTest::newRow("not a workbook") << 1 << "bad.xlsx" << "file open fail";
        QTest::newRow("text file") << 0 << "codes.txt" << QString();
        QTest::newRow("workbook") << 1 << "sources.xlsx" << QString();
    }

    // A path typed by hand, never chosen: "ok" passes only when the
    // source opens it; a workbook, once it is read.
    void applyChecksThePath()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, error);
        MkSlotNameGuard slotNames;
        MkWgtVtFile page;
        newEntry(page);
        page.setFileType(kind);
        // An empty name leaves the field empty, so it does not end up holding the folder path.
        child<QLineEdit>(page, "lineEdit")->setText(name.isEmpty() ? QString() : path(name));
        // A workbook path may still be reading on the first apply(). That attempt must be refused
        // with this message, and the test waits for the read to end before applying again.
        if (!page.apply() && page.isReading()) {
            QCOMPARE(page.errorString(), QStringLiteral("The workbook is still being read"));
            QTRY_VERIFY_WITH_TIMEOUT(!page.isReading(), MkTestWait::LongMs);
        }
        QCOMPARE(page.apply(), error.isEmpty());
        QCOMPARE(page.errorString(), error);
        if (error.isEmpty()) {
            // Both sources are checked through their MkFileSource base. The first value is the
            // first line of the text file, or the first value of the workbook's default column.
            MkFileSource *source = kind == 0 ? static_cast<MkFileSource *>(page.getTxtSource()) : page.getExcelSource();
            QVERIFY(source->isOpen());
            QCOMPARE(source->getNext(), kind == 0 ? QStringLiteral("A1") : QStringLiteral("Serial"));
        }
        // Releases the sources the page created, because the page does not hand them over here.
        page.discardCreatedSources();
    }

    void aKindChangeSwapsTheFields()
    {
        MkWgtVtFile page;
        newEntry(page);
        // The page is shown because isVisible() is false for every child of a hidden widget.
        page.show();
        QVERIFY(!child<QComboBox>(page, "comboBox_sheet")->isVisible());
        choose(page, "codes.txt");
        QCOMPARE(askedFilters, QStringList({"*.txt"}));
        page.setFileType(1);
        // Switching the kind empties the path field.
        QCOMPARE(child<QLineEdit>(page, "lineEdit")->text(), QString());
        QVERIFY(child<QComboBox>(page, "comboBox_sheet")->isVisible());
        QVERIFY(child<QLabel>(page, "label_6")->isVisible());
        choose(page, "sources.xlsx");
        QCOMPARE(askedFilters, QStringList({"*.xlsx"}));
        QCOMPARE(page.getFileType(), 1);
        page.setFileType(0);
        QVERIFY(!child<QComboBox>(page, "comboBox_col")->isVisible());
        // Going back to the text kind leaves the text source without a file name.
        QCOMPARE(page.getTxtSource()->getFileName(), QString());
        page.discardCreatedSources();
    }

    void aSpreadsheetListsItsSheetsAndColumns()
    {
        MkWgtVtFile page;
        newEntry(page);
        page.setFileType(1);
        choose(page, "sources.xlsx");
        // Sheet and column lists are filled only after the read ends.
        QTRY_VERIFY_WITH_TIMEOUT(!page.isReading(), MkTestWait::LongMs);
        auto *sheets = child<QComboBox>(page, "comboBox_sheet");
        auto *columns = child<QComboBox>(page, "comboBox_col");
        QCOMPARE(sheets->count(), 2);
        QCOMPARE(sheets->itemText(1), QStringLiteral("Lots"));
        QCOMPARE(columns->itemText(3), QStringLiteral("Name"));
        columns->setCurrentIndex(1);
        // Combo entry 1 maps to column index 2 in the source.
        QCOMPARE(page.getExcelSource()->getColIndex(), 2u);
        sheets->setCurrentIndex(1);
        QCOMPARE(page.getExcelSource()->getSheetName(), QStringLiteral("Lots"));
        // Picking the second sheet reloads the column list, which then has 2 entries.
        QCOMPARE(columns->count(), 2);
        columns->setCurrentIndex(1);
        // Sets the starting row to 2, so the next value comes from that row of the chosen column.
        child<QLineEdit>(page, "lineEdit_3")->setText(QStringLiteral("2"));
        QCOMPARE(page.getExcelSource()->getNext(), QStringLiteral("一号线"));
        QVERIFY(page.apply());
        page.show();
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("variant-text-file-excel")));
        page.discardCreatedSources();
    }

    // A workbook of 100,000 rows (about 2 MB) is read beside the screen:
    // the page answers all along, a read dropped halfway too, and it lists
    // the sheet and its columns once the workbook is read.
    void aLargeWorkbookNeverHoldsTheScreen()
    {
        // Writes a workbook of 100,000 rows for this test only.
        QVERIFY(MkLargeWorkbook::write(path("large.xlsx"), 100000));
        MkWgtVtFile page;
        newEntry(page);
        page.setFileType(1);
        page.resize(800, 480);
        page.show();
        // The pulse keeps measuring how long the event loop stays busy while the read runs.
        MkEventLoopPulse pulse(20);
        pulse.start();
        choose(page, "large.xlsx");
        // Waits until the read has made some progress, so the kind switch below drops a read that
        // is under way.
        QTRY_VERIFY_WITH_TIMEOUT(page.getExcelSource()->workbookRead()->percent() > 0, MkTestWait::LongMs);
        page.setFileType(0);
        page.setFileType(1);
        // Choosing the same file again starts a new read from the beginning.
        choose(page, "large.xlsx");
        QTRY_VERIFY_WITH_TIMEOUT(!page.isReading(), MkTestWait::LongMs);
        pulse.stop();
        // No stretch of at least 500 ms without the event loop; the measured value is printed when
        // the check fails.
        QVERIFY2(pulse.longestBusyMs() < 500, qPrintable(QString::number(pulse.longestBusyMs())));
        QCOMPARE(child<QComboBox>(page, "comboBox_sheet")->currentText(), QStringLiteral("Lots"));
        auto *columns = child<QComboBox>(page, "comboBox_col");
        QCOMPARE(columns->count(), 3);
        columns->setCurrentIndex(1);
        child<QLineEdit>(page, "lineEdit_3")->setText(QStringLiteral("3"));
        // The source counts one more row than were written.
        QCOMPARE(page.getExcelSource()->getRowCount(), 100001);
        // With the starting row at 3, the next value is "000002".
        QCOMPARE(page.getExcelSource()->getNext(), QStringLiteral("000002"));
        QVERIFY(page.apply());
        page.discardCreatedSources();
    }

    // While a workbook is read, the page shows how far once the read takes
    // a while, refuses "ok" in words, drops the read for another file or
    // kind, and lists only the workbook last chosen.
    void whileAWorkbookIsRead()
    {
        // Reads stay held so the page can be checked while one is under way. The guard releases
        // the hold on every exit, including a failed check.
        MkWorkbookRead::setHeld(true);
        auto release = qScopeGuard([] { MkWorkbookRead::setHeld(false); });
        MkWgtVtFile page;
        newEntry(page);
        page.setFileType(1);
        page.show();
        auto *bar = child<QProgressBar>(page, "readingBar");
        auto *sheets = child<QComboBox>(page, "comboBox_sheet");
        QVERIFY(MkLargeWorkbook::write(path("lots.xlsx"), 10));
        choose(page, "lots.xlsx");
        QVERIFY(page.isReading());
        // Right after the choice the progress bar is still hidden and the sheet list disabled; the
        // bar appears only after a delay.
        QVERIFY(!bar->isVisible());
        QVERIFY(!sheets->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), MkTestWait::LongMs);
        QVERIFY(!page.apply());
        QCOMPARE(page.errorString(), QStringLiteral("The workbook is still being read"));
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("variant-text-file-reading")));

        // Another file: the first read stops, unlisted.
        const QPointer<MkWorkbookRead> first = page.getExcelSource()->workbookRead();
        choose(page, "sources.xlsx");
        QVERIFY(first.isNull());
        // Releases the hold so that the second file can finish reading.
        MkWorkbookRead::setHeld(false);
        QTRY_VERIFY_WITH_TIMEOUT(!page.isReading(), MkTestWait::LongMs);
        QVERIFY(!bar->isVisible());
        QVERIFY(sheets->isEnabled());
        QCOMPARE(sheets->count(), 2);
        QCOMPARE(sheets->itemText(0), QStringLiteral("Parts"));
        QVERIFY(page.apply());

        // Another kind, and the page gone, drop the read as well.
        MkWorkbookRead::setHeld(true);
        QVERIFY(MkLargeWorkbook::write(path("more.xlsx"), 10));
        choose(page, "more.xlsx");
        const QPointer<MkWorkbookRead> dropped = page.getExcelSource()->workbookRead();
        QVERIFY(dropped && page.isReading());
        // Switching the kind deletes the running read and ends the reading state straight away.
        page.setFileType(0);
        QVERIFY(dropped.isNull());
        QVERIFY(!page.isReading());
        page.setFileType(1);
        choose(page, "more.xlsx");
        // The page is destroyed while this read is still held, before the guard releases the hold.
        QVERIFY(page.isReading());
    }

    // Through the dialog: a new entry hands its source over on "ok".
    void aNewEntryIsAddedWithItsFile()
    {
        MkVariantText text;
        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        // The File button puts the dialog's file page in its new-entry state.
        dialog.findChild<QPushButton *>("btnFile")->click();
        MkWgtVtFile &page = *dialog.findChild<MkWgtVtFile *>("FilePage");
        choose(page, "codes.txt");
        // The chooser was called with the dialog itself as parent.
        QCOMPARE(askedParent, &dialog);
        // Sets the increment to 2, which the added source reports back.
        child<QLineEdit>(page, "lineEdit_2")->setText(QStringLiteral("2"));
        child<QRadioButton>(page, "IsLoopBtn")->click();
        // Adding the entry hands the page's text source over to text, which then holds a single
        // entry.
        dialog.findChild<QPushButton *>("btnAddSrc")->click();
        QCOMPARE(text.count(), 1);
        MkAbstractDataSource *added = text.getSource(0);
        QCOMPARE(added->getType(), QStringLiteral("Txt"));
        QCOMPARE(added->getIncrement(), quint64(2));
        QVERIFY(added->getIsLoop());
        QCOMPARE(added->getNext(), QStringLiteral("A1"));
    }

    // Opening an entry shows it and writes nothing: a text source keeps its
    // line, and looping shows as it is.
    void editingShowsTheSourceAsItIs()
    {
        MkTxtSource source(path("codes.txt"), QIODevice::ReadOnly);
        source.setIsLoop(true);
        // Two updates move the source on to the third line, as the check below shows.
        source.update();
        source.update();
        QCOMPARE(source.getNext(), QStringLiteral("A3"));
        MkWgtVtFile page;
        page.setFileType(0);
        page.setIsEdit(true);
        page.setSource(&source);
        // The row field shows the 1-based line of the next value, here 3.
        QCOMPARE(child<QLineEdit>(page, "lineEdit_3")->text(), QStringLiteral("3"));
        QCOMPARE(child<QLineEdit>(page, "lineEdit")->text(), path("codes.txt"));
        QVERIFY(child<QRadioButton>(page, "IsLoopBtn")->isChecked());
        QVERIFY(!child<QComboBox>(page, "comboBox")->isEnabled());
        QVERIFY(page.apply());
        // apply() leaves the source's position unchanged.
        QCOMPARE(source.getNext(), QStringLiteral("A3"));
        // Clicking the loop button writes to the source at once, without an apply().
        child<QRadioButton>(page, "IsLoopBtn")->click();
        QVERIFY(!source.getIsLoop());
        // clearForm() also clears the loop button.
        page.clearForm();
        QVERIFY(!child<QRadioButton>(page, "IsLoopBtn")->isChecked());
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("variant-text-file-txt")));
    }
};

QTEST_MAIN(tst_MkWgtVtFile)
#include "tst_MkWgtVtFile.moc"
