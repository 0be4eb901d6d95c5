/*
 * Tests the lens-file dialog on real folders under a temporary directory: a program folder set
 * through MkProgramFolder, and a home folder set through the HOME variable, which is where the
 * home-side list opens. initTestCase builds the folders and files once, and the tests then run in
 * order on them, so a file copied by one test is still there for the next. Each test selects a
 * source and a destination through the list views' selection models. It then presses the copy
 * button through a modal driver that records the message boxes, and compares those boxes and the
 * bytes on disk. The file system models load folders in the background, so rows are waited for
 * before they are read.
 */
#include "MkLensCorrection.h"
#include "MkModalDriver.h"
#include "MkProgramFolder.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkTestWait.h"
#include "MkWidgetLensFile.h"

#include <QDir>
#include <QFileSystemModel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// The lens-file dialog copying .ctf files between the program folder and a
// folder under the home folder, both real folders.
class tst_MkWidgetLensFile : public QObject
{
    Q_OBJECT

private:
    // Removed with its content when the test object is destroyed; holds both the program folder
    // and the home folder.
    QTemporaryDir root;
    QString program;
    QString home;

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file reads as empty bytes, which compare unequal to any table.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QListView *view(MkWidgetLensFile &dialog, const char *name)
    {
        // Lists are found by object name, and findChild gives null if no list has that name.
        return dialog.findChild<QListView *>(QLatin1String(name));
    }

    // Null if the list's model is not a QFileSystemModel.
    static QFileSystemModel *model(QListView *view) { return qobject_cast<QFileSystemModel *>(view->model()); }

    // The names a list shows under its root, once the folder is loaded.
    static QStringList shown(QListView *view)
    {
        QFileSystemModel *files = model(view);
        const QModelIndex root = view->rootIndex();
        QStringList names;
        for (int row = 0; row < files->rowCount(root); ++row)
            names.append(files->fileName(files->index(row, 0, root)));
        // Sorted so the comparison does not depend on the order in which the model loads rows.
        names.sort();
        return names;
    }

    static bool waitForRows(QListView *view, int rows)
    {
        // The model fills a folder in the background, so the row count under the root is polled
        // until it matches or the long wait runs out.
        return QTest::qWaitFor([view, rows] { return model(view)->rowCount(view->rootIndex()) == rows; }, MkTestWait::LongMs);
    }

    static bool waitForLoaded(QListView *view)
    {
        // Waits for the first rows only; used where the exact count does not matter.
        return QTest::qWaitFor([view] { return model(view)->rowCount(view->rootIndex()) > 0; }, MkTestWait::LongMs);
    }

    static void select(QListView *view, const QString &path)
    {
        // Replaces any earlier selection in that list with the single item found by path.
        view->selectionModel()->select(model(view)->index(path), QItemSelectionModel::ClearAndSelect);
    }

    // Presses the copy button and returns the message it shows, saved as
    // screenshot when named.
    static QStringList copy(MkWidgetLensFile &dialog, const QString &screenshot = QString())
    {
        MkModalDriver driver;
        driver.saveBoxesAs(screenshot);
        dialog.findChild<QPushButton *>(QStringLiteral("BtnName"))->click();
        // The boxes opened while the click ran; empty when none opened.
        return driver.boxes();
    }

    static QStringList entries(const QString &folder)
    {
        // Hidden entries are included, so a leftover temporary file from a failed copy would show
        // up in the list.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        program = root.filePath(QStringLiteral("bin"));
        home = root.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(program));
        // usb is the home subfolder that holds site.ctf; stuck and notes.txt sit directly in home.
        QVERIFY(QDir().mkpath(home + QStringLiteral("/usb")));
        // A folder named like a table: no copy can replace it.
        QVERIFY(QDir().mkpath(home + QStringLiteral("/stuck/lens.ctf")));
        MkProgramFolder::setPath(program);
        // The home-side list opens at this folder, as eachListOpensAtItsRootAndShowsOnlyTables
        // expects.
        qputenv("HOME", home.toLocal8Bit());
        // The program folder's lens.ctf has the full table size; Range.xml beside it must not
        // appear in the list.
        writeFile(program + QStringLiteral("/lens.ctf"), QByteArray(MkLensFileSize, '\x11'));
        writeFile(program + QStringLiteral("/Range.xml"), "<xml/>");
        writeFile(home + QStringLiteral("/usb/site.ctf"), siteTable());
        // notes.txt is not a table, so the home-side list must hide it.
        writeFile(home + QStringLiteral("/notes.txt"), "not a table");
    }

    void eachListOpensAtItsRootAndShowsOnlyTables()
    {
        MkSlotNameGuard slotNames;
        MkWidgetLensFile dialog;
        dialog.setCopyMode(QStringLiteral("Export"), MkWidgetLensFile::Export);
        dialog.show();
        QListView *computer = view(dialog, "ComputerView");
        QListView *disk = view(dialog, "DiskDriveView");
        // The program folder shows lens.ctf only, with Range.xml hidden. Home shows its two
        // folders, with notes.txt hidden.
        QVERIFY(waitForRows(computer, 1));
        QVERIFY(waitForRows(disk, 2));
        QCOMPARE(shown(computer), QStringList({"lens.ctf"}));
        QCOMPARE(shown(disk), QStringList({"stuck", "usb"}));
        QVERIFY(MkScreenshot::save(&dialog, QStringLiteral("lens-file-export")));
        MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Dialog, "lens-file-export");

        // Into a folder and back out again.
        const QModelIndex usb = model(disk)->index(home + QStringLiteral("/usb"));
        // Emitting the double-click signal enters the folder without needing a mouse position.
        emit disk->doubleClicked(usb);
        QVERIFY(waitForRows(disk, 1));
        QCOMPARE(shown(disk), QStringList({"site.ctf"}));
        // A double-click on a file leaves the list where it is.
        emit disk->doubleClicked(model(disk)->index(home + QStringLiteral("/usb/site.ctf")));
        QCOMPARE(shown(disk), QStringList({"site.ctf"}));
        // BackBtn2 returns the home-side list to its root.
        dialog.findChild<QPushButton *>(QStringLiteral("BackBtn2"))->click();
        QCOMPARE(shown(disk), QStringList({"stuck", "usb"}));
    }

    void exportAndImportCopyWholeFiles()
    {
        MkWidgetLensFile dialog;
        dialog.setCopyMode(QStringLiteral("Export"), MkWidgetLensFile::Export);
        dialog.show();
        QListView *computer = view(dialog, "ComputerView");
        QListView *disk = view(dialog, "DiskDriveView");
        QVERIFY(waitForLoaded(computer));
        QVERIFY(waitForLoaded(disk));

        select(computer, program + QStringLiteral("/lens.ctf"));
        select(disk, home + QStringLiteral("/usb"));
        // The box text is compared exactly, including the doubled message and its spaces.
        QCOMPARE(copy(dialog), QStringList({"Export success ! : Export success ! "}));
        QCOMPARE(readFile(home + QStringLiteral("/usb/lens.ctf")), readFile(program + QStringLiteral("/lens.ctf")));

        // The other way, replacing the program's table without a question.
        dialog.setCopyMode(QStringLiteral("Import"), MkWidgetLensFile::Import);
        emit disk->doubleClicked(model(disk)->index(home + QStringLiteral("/usb")));
        // The lens.ctf exported above now shows beside site.ctf.
        QTRY_COMPARE_WITH_TIMEOUT(shown(disk), QStringList({"lens.ctf", "site.ctf"}), MkTestWait::LongMs);
        select(disk, home + QStringLiteral("/usb/site.ctf"));
        // Selecting the program folder itself makes it the destination.
        select(computer, program);
        QCOMPARE(copy(dialog), QStringList({"Import success ! : Import success ! "}));
        QCOMPARE(readFile(program + QStringLiteral("/site.ctf")), siteTable());

        // The name chosen last on the source side is kept for the next copy.
        QVERIFY(QDir().mkpath(program + QStringLiteral("/backup")));
        // Waits until the model shows the new folder before it is selected.
        QTRY_COMPARE_WITH_TIMEOUT(shown(computer), QStringList({"backup", "lens.ctf", "site.ctf"}), MkTestWait::LongMs);
        dialog.findChild<QPushButton *>(QStringLiteral("BackBtn2"))->click();
        // With the usb folder, which is not a table, as source and backup as destination, the copy
        // is expected to fail.
        select(disk, home + QStringLiteral("/usb"));
        select(computer, program + QStringLiteral("/backup"));
        QCOMPARE(copy(dialog), QStringList({"Import failure !: Import failure !"}));
        // Back into usb with site.ctf chosen, the copy goes into backup.
        emit disk->doubleClicked(model(disk)->index(home + QStringLiteral("/usb")));
        select(disk, home + QStringLiteral("/usb/site.ctf"));
        QCOMPARE(copy(dialog), QStringList({"Import success ! : Import success ! "}));
        QCOMPARE(readFile(program + QStringLiteral("/backup/site.ctf")), siteTable());
    }

    // A table cut short or holding a value that is no number is refused
    // with the reason: lens.ctf and the table in use stay as they were.
    void damagedTablesAreNotImported_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // 65 × 65 × 8 = 33800 bytes, and 100 fewer gives 33700, the two counts the reason quotes.
        QTest::newRow("cut short") << siteTable().left(MkLensFileSize - 100) << "has 33700 bytes, expected 33800";
        QByteArray notANumber = siteTable();
        // Four bytes starting at offset 400 are replaced, so the reason must name byte 400.
        notANumber.replace(400, 4, QByteArray::fromHex("0000c07f"));
        QTest::newRow("not a number") << notANumber << "holds an invalid value at byte 400";
    }

    void damagedTablesAreNotImported()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString damaged = home + QStringLiteral("/usb/lens.ctf");
        // Written over the lens.ctf that the export test left in usb.
        writeFile(damaged, bytes);
        const QByteArray before = readFile(program + QStringLiteral("/lens.ctf"));
        MkLensCorrection *inUse = MkLensCorrection::instance();
        // The table in use is loaded from the program's lens.ctf and copied, so it can be compared
        // with sameTable after the refusal.
        QVERIFY(inUse->readFile(program + QStringLiteral("/lens.ctf")));
        const MkLensCorrection table(*inUse);

        MkWidgetLensFile dialog;
        dialog.setCopyMode(QStringLiteral("Import"), MkWidgetLensFile::Import);
        dialog.show();
        QListView *computer = view(dialog, "ComputerView");
        QListView *disk = view(dialog, "DiskDriveView");
        QVERIFY(waitForLoaded(computer));
        QVERIFY(waitForLoaded(disk));
        // Into usb, then a second wait for its rows.
        emit disk->doubleClicked(model(disk)->index(home + QStringLiteral("/usb")));
        QVERIFY(waitForLoaded(disk));
        select(disk, damaged);
        select(computer, program);
        // The data tag names the screenshot, one per row.
        const QStringList boxes = copy(dialog, QStringLiteral("lens-file-import-refused-") + QTest::currentDataTag());
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QStringLiteral("Import failed: Import failed: ")), qPrintable(boxes.first()));
        QVERIFY2(boxes.first().contains(reason), qPrintable(boxes.first()));
        // Neither the program's file nor the table in memory may change, and that table must still
        // load.
        QCOMPARE(readFile(program + QStringLiteral("/lens.ctf")), before);
        QVERIFY(MkLensCorrection::instance()->sameTable(table));
        QVERIFY(MkLensCorrection::instance()->loadLens());

        // In Chinese, with the dialog at the panel's smallest size.
        Q_INIT_RESOURCE(z540_zh);
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/Translation/z540_zh.qm")));
        QCoreApplication::installTranslator(&chinese);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        dialog.resize(800, 480);
        QVERIFY(MkScreenshot::save(&dialog, QStringLiteral("lens-file-import-800x480-zh")));
        // The refused copy is repeated in Chinese, and only the number of boxes is checked.
        QCOMPARE(copy(dialog, QStringLiteral("lens-file-import-refused-zh-") + QTest::currentDataTag()).size(), 1);
        QCoreApplication::removeTranslator(&chinese);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // Removed so that the next row and later tests do not find the damaged file.
        QFile::remove(damaged);
    }

    void aCopyThatCannotReplaceTheDestinationLeavesNothingBehind()
    {
        // stuck holds a folder named lens.ctf, made in initTestCase.
        const QString drive = home + QStringLiteral("/stuck");
        MkWidgetLensFile dialog;
        dialog.setCopyMode(QStringLiteral("Export"), MkWidgetLensFile::Export);
        dialog.show();
        QListView *computer = view(dialog, "ComputerView");
        QVERIFY(waitForLoaded(computer));
        select(computer, program + QStringLiteral("/lens.ctf"));
        select(view(dialog, "DiskDriveView"), drive);
        QCOMPARE(copy(dialog), QStringList({"Export failure !: Export failure !"}));
        // After the failure the destination holds only that folder, still a folder. No partial or
        // temporary copy stays, hidden ones included.
        QCOMPARE(entries(drive), QStringList({"lens.ctf"}));
        QVERIFY(QFileInfo(drive + QStringLiteral("/lens.ctf")).isDir());

        // Nothing selected on the destination side: no copy, no message.
        view(dialog, "DiskDriveView")->clearSelection();
        QCOMPARE(copy(dialog), QStringList());
    }

private:
    // 33800 bytes, the whole-table size every .ctf written here uses; the cut-short row is 100
    // bytes under it.
    static constexpr int MkLensFileSize = 65 * 65 * 8;

    // A table that reads: every value finite.
    static QByteArray siteTable() { return QByteArray(MkLensFileSize, '\x22'); }
};

QTEST_MAIN(tst_MkWidgetLensFile)
#include "tst_MkWidgetLensFile.moc"
