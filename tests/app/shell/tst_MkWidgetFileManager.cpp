/*
 * Exercises the file dialog through Qt Test. Before each case, the program folder is pointed at a
 * freshly emptied temporary folder whose mark-file folder holds a.sld, b.sld, notes.txt and sub.
 * Each case opens the dialog directly or through one of its static getters, then drives it with
 * clicks, typed text and scripted box answers, and checks the returned path, the files on disk and
 * the boxes shown. The drive list is fed either by a recording command runner that answers "lsblk"
 * with canned JSON, or by a FakeLsblk shell script that is put first in PATH and really run. The
 * static getters block in their own modal loop, so whenOpen queues the checks on a zero-delay
 * timer that finds the active modal dialog once that loop turns.
 */
#include "MkEventLoopPulse.h"
#include "MkFileAreas.h"
#include "MkGraphicsTextItem.h"
#include "MkTrueTypeFonts.h"
#include "MkWidgetItemTextEditor2.h"
#include "MkFileCopyEngine.h"
#include "MkFullDisk.h"
#include "MkMessageLog.h"
#include "MkModalDriver.h"
#include "MkPanelScreen.h"
#include "MkPermissionTable.h"
#include "MkProgramFolder.h"
#include "MkRecordingCommandRunner.h"
#include "MkRemovableDrives.h"
#include "MkResidentMemory.h"
#include "MkRights.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkTestWait.h"
#include "MkWidgetFileManager.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QKeyEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <csignal>
#include <functional>

#include <sys/resource.h>

namespace {
// The argument that makes main run runFontsChild instead of the tests.
// anImportedFontIsOfferedInTheTextEditor starts this same executable with this flag and a program
// folder.
const char fontsChildFlag[] = "--fonts-child";
// A script of its own in place of "lsblk", first in PATH and run by the real
// runner while this lives. Each run adds a line to the file "starts" beside it.
class FakeLsblk
{
public:
    // Members are built in declaration order, so bin exists before this body writes the script
    // into it. install(nullptr) hands back the runner installed until now; it is kept in recorder
    // and put back by the destructor.
    explicit FakeLsblk(const QByteArray &body)
        : oldPath(qgetenv("PATH"))
        , recorder(MkCommandRunner::install(nullptr))
    {
        // The script notes each start before its body runs. A body that hangs or fails has
        // therefore already been counted in "starts".
        QFile script(bin.filePath(QStringLiteral("lsblk")));
        if (script.open(QIODevice::WriteOnly))
            script.write("#!/bin/sh\nd=$(dirname \"$0\")\necho x >> \"$d/starts\"\n" + body + "\n");
        // The file is closed before its mode changes, so all of the script is on disk before it
        // can be run.
        script.close();
        // Owner read, write and execute. Without the execute bit, running "lsblk" from PATH would
        // fail to start at all.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Prepending wins the PATH search. For example, "/usr/bin:/bin" becomes
        // "<bin>:/usr/bin:/bin", so this script shadows any system lsblk.
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);
    }
    ~FakeLsblk()
    {
        // Undone in the opposite order to the constructor: PATH first, then the runner that was
        // installed before.
        qputenv("PATH", oldPath);
        MkCommandRunner::install(recorder);
    }

    // For a script that runs "$d/now": what the runs that start from now on do.
    void play(const QByteArray &body)
    {
        // QSaveFile writes a temporary file and renames it on commit. A run that sources "$d/now"
        // meanwhile reads either the old body or the new one, never half of one.
        QSaveFile now(bin.filePath(QStringLiteral("now")));
        if (now.open(QIODevice::WriteOnly)) {
            now.write(body + '\n');
            now.commit();
        }
    }

    // starts() gives the number of times the script has begun. It rises even for runs that are
    // still hanging.
    int starts() const { return lines(QStringLiteral("starts")); }
    // Counts newline characters in a file beside the script. It gives 0 when the file was never
    // written, as for "overlaps" when no two runs met.
    int lines(const QString &name) const
    {
        QFile file(bin.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    }

private:
    QTemporaryDir bin;
    QByteArray oldPath;
    MkCommandRunner *recorder;
};

// Turns every text of the dialog's context into "<text>".
class BracketTranslator : public QTranslator
{
public:
    // An empty result for any other context makes Qt fall back to the next translator or the
    // source text. Only the dialog's own strings get brackets, so "Copy" becomes "<Copy>".
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "MkWidgetFileManager") != 0)
            return QString();
        return QLatin1Char('<') + QString::fromUtf8(source) + QLatin1Char('>');
    }
    // A bare QTranslator that loaded no file counts as empty. Reporting false lets installing it
    // post the LanguageChange event that the test then delivers.
    bool isEmpty() const override { return false; }
};
} // namespace

// The file dialog on a temporary program folder whose "markfile" holds
// a.sld, b.sld, notes.txt and the folder sub.
class tst_MkWidgetFileManager : public QObject
{
    Q_OBJECT

private:
    // One temporary folder for the whole run. It serves as the program folder, and init wipes and
    // recreates it before every case.
    QTemporaryDir folder;
    // No test runs a command of this machine; lsblk lists nothing unless a test says otherwise.
    MkRecordingCommandRunner noCommands;

    // An absolute, cleaned path under the mark-file folder. mark() with no argument gives the
    // folder itself without a trailing slash, and mark("sub") gives "<program>/markfile/sub".
    QString mark(const QString &relative = QString()) const
    {
        return QDir::cleanPath(MkProgramFolder::filePath(QStringLiteral("markfile/") + relative));
    }

    // Creates the parent folders first, then writes "data" unless told otherwise. A failed QVERIFY
    // here returns from this helper only: the failure is recorded, but the calling test goes on.
    static void write(const QString &path, const QByteArray &data = "data")
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // Writes one key into Factory.ini of the current program folder. init empties that folder, so
    // every setting lasts for one test only; the QSettings destructor writes it to disk.
    static void setFactory(const QString &key, const QString &value)
    {
        QSettings factory(MkProgramFolder::filePath(QStringLiteral("Factory.ini")), QSettings::IniFormat);
        factory.setValue(key, value);
    }

    // Looks the widget up by object name and type. The result is null when none matches, and the
    // callers use it directly.
    template <class T>
    static T *child(QWidget &dialog, const char *name)
    {
        return dialog.findChild<T *>(QLatin1String(name));
    }

    static QListView *files(QWidget &dialog) { return child<QListView>(dialog, "filesList"); }

    // The entry of that name in the folder shown, once the model has read it.
    static QModelIndex entry(QWidget &dialog, const QString &name)
    {
        QListView *list = files(dialog);
        QModelIndex found;
        (void)QTest::qWaitFor(
            [&] {
                const QModelIndex root = list->rootIndex();
                for (int row = 0; row < list->model()->rowCount(root); ++row) {
                    const QModelIndex index = list->model()->index(row, 0, root);
                    if (index.data().toString() == name)
                        found = index;
                }
                return found.isValid();
            },
            MkTestWait::LongMs);
        return found;
    }

    // Waits for the first row, then takes every row under the root, including rows the view hides.
    // It is the model's content, sorted, unlike listedNames.
    static QStringList shownNames(QWidget &dialog)
    {
        QListView *list = files(dialog);
        QStringList names;
        (void)QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }, MkTestWait::LongMs);
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            names << list->model()->index(row, 0, list->rootIndex()).data().toString();
        names.sort();
        return names;
    }

    // The names the list shows in the folder shown.
    static QStringList listedNames(QWidget &dialog)
    {
        // Skips rows the view hides, so name filters show in the result. It does not wait, so
        // callers that expect a change wrap it in QTRY_COMPARE.
        QListView *list = files(dialog);
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
            if (!list->isRowHidden(row))
                names << list->model()->index(row, 0, list->rootIndex()).data().toString();
        }
        names.sort();
        return names;
    }

    // Scrolls first so that the entry's rectangle lies inside the viewport. When twice is set, a
    // click precedes the double click, as press, release and double press come from a real double
    // tap. A missing entry ends the helper through QVERIFY2.
    static void clickEntry(QWidget &dialog, const QString &name, bool twice = false)
    {
        const QModelIndex index = entry(dialog, name);
        QVERIFY2(index.isValid(), qPrintable(name));
        QListView *list = files(dialog);
        list->scrollTo(index);
        const QPoint at = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // Matches the item text exactly and clicks the first match at its centre. The first row is
    // "/", the program folder's drive.
    static void clickDrive(QWidget &dialog, const QString &text)
    {
        QListWidget *drives = child<QListWidget>(dialog, "driveList");
        const QList<QListWidgetItem *> found = drives->findItems(text, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        QTest::mouseClick(drives->viewport(), Qt::LeftButton, Qt::NoModifier,
                          drives->visualItemRect(found.first()).center());
    }

    // What "lsblk -J" prints for disks with these partitions' mount points
    // (empty for one not mounted), and for disks without partitions mounted
    // whole.
    static QByteArray lsblkDisks(const QList<QStringList> &disks, const QStringList &wholeDisks = {})
    {
        QJsonArray devices;
        for (const QStringList &partitions : disks) {
            QJsonArray children;
            for (const QString &mount : partitions)
                children.append(QJsonObject{{"name", "sdx1"}, {"mountpoint", mount.isEmpty() ? QJsonValue() : mount}});
            devices.append(QJsonObject{{"name", "sdx"}, {"mountpoint", QJsonValue()}, {"children", children}});
        }
        for (const QString &mount : wholeDisks)
            devices.append(QJsonObject{{"name", "sdy"}, {"mountpoint", mount}});
        return QJsonDocument(QJsonObject{{"blockdevices", devices}}).toJson();
    }
    // One disk whose partitions have these mount points.
    static QByteArray lsblk(const QStringList &mountPoints) { return lsblkDisks({mountPoints}); }

    // The drive list's texts in row order. Row 0 is "/", and listed drives follow it.
    static QStringList driveNames(QWidget &dialog)
    {
        QListWidget *drives = child<QListWidget>(dialog, "driveList");
        QStringList names;
        for (int row = 0; row < drives->count(); ++row)
            names << drives->item(row)->text();
        return names;
    }

    // The dialog shown in a mode beside usb0, a removable drive holding
    // file, in a drives folder of a short path (so that its name fits the
    // list as "/media/usb0" does); the listing shows it mounted until it is
    // pulled.
    struct DialogWithDrive
    {
        // Member order matters: media is built before usb is derived from it, and commands and
        // answers exist before the dialog. plugIn runs before show, so whatever listing the shown
        // dialog starts already gets the mounted answer.
        DialogWithDrive(const QString &file, int mode)
            : usb(makeDrive(media, file))
        {
            plugIn();
            dialog.setMode(mode);
            dialog.show();
        }
        // Sets what later "lsblk" runs print: the partition mounted at usb. pull replaces this
        // answer, and calling plugIn again restores it.
        void plugIn() { commands.answer(QStringLiteral("lsblk"), MkRecordingCommandRunner::exited(0, lsblk({usb}))); }
        // Its partition listed, mounted nowhere.
        void pull() { commands.answer(QStringLiteral("lsblk"), MkRecordingCommandRunner::exited(0, lsblk({""}))); }

        // A short template under the temp folder, so that "<temp>/m-XXXXXX/usb0" stays about as
        // long as a real mount path.
        QTemporaryDir media{QDir::tempPath() + QStringLiteral("/m-XXXXXX")};
        const QString usb;
        MkRecordingCommandRunner commands;
        MkModalDriver answers;
        MkWidgetFileManager dialog;

    private:
        // Writes the file under usb0, creating subfolders such as "jobs" on the way. It points the
        // removable-drives setting at the media folder and returns usb0's cleaned path.
        static QString makeDrive(const QTemporaryDir &media, const QString &file)
        {
            const QString usb = QDir::cleanPath(media.path()) + "/usb0";
            write(usb + '/' + file);
            setFactory("FileManager/RemovableDrives", media.path());
            return usb;
        }
    };

    // QAbstractButton::click emits clicked synchronously, so the dialog has handled the press when
    // this returns.
    static void press(QWidget &dialog, const char *button) { child<QPushButton>(dialog, button)->click(); }

    // Sets the text, then sends Return, so the field's return handling acts on exactly that text.
    static void type(QWidget &dialog, const char *field, const QString &text)
    {
        QLineEdit *edit = child<QLineEdit>(dialog, field);
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The program's drive list as at start: the listing a test left running
    // ended, no drive known and the listing working.
    static void startWithNoDriveKnown()
    {
        MkRemovableDrives *drives = MkRemovableDrives::shared();
        QTRY_VERIFY_WITH_TIMEOUT(!drives->isListing(), 60000);
        // Lives until the end of this function, so it is still installed while the listing started
        // below runs.
        MkRecordingCommandRunner listsNothing;
        drives->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(!drives->isListing(), 60000);
        QCOMPARE(drives->drives(), QStringList());
        QVERIFY(!drives->listingFailed());
    }

    // MK_TESTDATA_DIR is a string literal, so the folder is joined to "/fonts/" at compile time.
    static QString testFont(const char *name)
    {
        return QStringLiteral(MK_TESTDATA_DIR "/fonts/") + QLatin1String(name);
    }

    // The families the text editor offers for a new text.
    static QStringList textEditorFamilies()
    {
        MkWidgetItemTextEditor2 editor;
        MkGraphicsTextItem text;
        editor.setItem(&text);
        QComboBox *list = editor.findChild<QComboBox *>(QStringLiteral("fontName"));
        QStringList families;
        for (int i = 0; list && i < list->count(); ++i)
            families << list->itemText(i);
        return families;
    }

    // Imports the font file through the font-import dialog; the box it showed.
    QString importFont(const QString &path, const QString &shots = QString())
    {
        const QString copied = mark(QFileInfo(path).fileName());
        QFile::remove(copied);
        if (!QFile::copy(path, copied))
            return QStringLiteral("not copied");
        MkModalDriver answers;
        if (!shots.isEmpty())
            answers.saveBoxesAs(shots);
        // In the import dialog, the "/" drive shows the font folder, so the paste below copies the
        // file into it.
        whenOpen([&](MkWidgetFileManager &dialog) {
            clickEntry(dialog, QFileInfo(path).fileName());
            press(dialog, "btnCopy1");
            clickDrive(dialog, QStringLiteral("/"));
            press(dialog, "btnPaste");
            press(dialog, "btnClose");
        });
        // Blocks in the dialog's modal loop until the queued steps above press Close.
        MkWidgetFileManager::getImportFontFileName(nullptr);
        QFile::remove(copied);
        return answers.boxes().join(QLatin1Char('|'));
    }

    // Runs act on the dialog that a static function opens.
    static void whenOpen(std::function<void(MkWidgetFileManager &)> act)
    {
        QTimer::singleShot(0, [act] {
            auto *dialog = qobject_cast<MkWidgetFileManager *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QTimer::singleShot(10000, dialog, &QDialog::reject);
            act(*dialog);
        });
    }

private slots:
    // Waits for the shared drive listing before wiping the folder, so no listing from the last
    // test runs against a changed program folder.
    void init()
    {
        startWithNoDriveKnown();
        QVERIFY(folder.isValid());
        QDir(folder.path()).removeRecursively();
        QVERIFY(QDir().mkpath(folder.path()));
        MkProgramFolder::setPath(folder.path());
        // Fonts an earlier test imported are gone with its folder.
        MkTrueTypeFonts::refresh();
        write(mark("a.sld"));
        write(mark("b.sld"));
        write(mark("notes.txt"));
        QVERIFY(QDir().mkpath(mark("sub")));
    }

    // Unsets the program folder and grants every function again, undoing tests that withdrew File
    // Manager.
    void cleanup()
    {
        MkProgramFolder::setPath(QString());
        const QStringList all = MkPermissionTable::allFunctionIds();
        MkRights::setGranted(QSet<QString>(all.begin(), all.end()), true);
    }

    // Runs the dialog of that function ("open", "openMark", "save", "saveAs",
    // "manager"); the path it gives.
    static QString run(const QString &function, QWidget *caller = nullptr, const QString &documentFile = QString())
    {
        if (function == "open")
            return MkWidgetFileManager::getOpenFileName({"*.txt"}, caller);
        if (function == "openMark")
            return MkWidgetFileManager::getOpenMarkFileName(caller);
        if (function == "save")
            return MkWidgetFileManager::getSaveFileName(caller);
        if (function == "saveAs")
            return MkWidgetFileManager::getSaveAsFileName(caller, documentFile);
        return MkWidgetFileManager::getFileManagerFileName(caller);
    }

    void staticFunctionsRunTheirModes_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("fieldAfterClick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");

        // With no filter the mark-file folder lists these three; notes.txt shows only under the
        // "*.txt" filter.
        const QStringList marks{"a.sld", "b.sld", "sub"};
        QTest::newRow("open with filters") << "open" << "Open File" << "Open" << QStringList{"notes.txt", "sub"}
                                           << "notes.txt" << "markfile/notes.txt" << "" << "notes.txt";
        QTest::newRow("open mark file") << "openMark" << "Open File" << "Open" << marks << "a.sld"
                                        << "markfile/a.sld" << "" << "a.sld";
        QTest::newRow("save") << "save" << "Save File" << "Save File" << marks << "a.sld" << "a.sld" << "job.sld"
                              << "job.sld";
        QTest::newRow("save as adds no extension") << "saveAs" << "As Save File" << "As Save File" << marks << ""
                                                   << "" << "new" << "new";
        QTest::newRow("file manager double click") << "manager" << "File Manager" << "Open" << marks << "@b.sld"
                                                   << "" << "" << "b.sld";
        QTest::newRow("save double click on a file") << "save" << "Save File" << "Save File" << marks << "@a.sld"
                                                     << "" << "" << "a.sld";
    }

    // The double tap in a save dialog names an existing file, so the box it raises needs an
    // answer.
    void staticFunctionsRunTheirModes()
    {
        QFETCH(QString, function);
        QFETCH(QString, title);
        QFETCH(QString, action);
        QFETCH(QStringList, shown);
        QFETCH(QString, clicked);
        QFETCH(QString, fieldAfterClick);
        QFETCH(QString, typed);
        QFETCH(QString, result);

        MkSlotNameGuard slotNames;
        QWidget caller;
        // A double tap on a file in the save dialog asks first.
        MkModalDriver replace;
        replace.setAnswer(QStringLiteral("Replace"));
        whenOpen([&](MkWidgetFileManager &dialog) {
            QVERIFY(dialog.isWindow());
            QCOMPARE(dialog.parentWidget(), &caller);
            QVERIFY(dialog.windowState() & Qt::WindowFullScreen);
            // Sized to the screen also where no window manager acts on the state.
            QCOMPARE(dialog.geometry(), MkPanelScreen::screenOf(&caller));
            QCOMPARE(child<QLabel>(dialog, "labelTitle")->text(), title);
            QCOMPARE(child<QPushButton>(dialog, "btnOperate")->text(), action);
            QCOMPARE(shownNames(dialog), shown);
            QCOMPARE(child<QLineEdit>(dialog, "editPosition")->text(), mark());
            MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Screen, QStringLiteral("file-manager-") + function);
            // A double click on a file ends the dialog by itself, so no button is pressed
            // afterwards.
            if (clicked.startsWith('@')) {
                clickEntry(dialog, clicked.mid(1), true);
                return;
            }
            if (!clicked.isEmpty()) {
                clickEntry(dialog, clicked);
                const QString field = child<QLineEdit>(dialog, "editFileName")->text();
                // Open modes put the full path in the field, save modes only the name. Both
                // expected forms are handled here.
                QCOMPARE(field, fieldAfterClick.contains('/') ? MkProgramFolder::filePath(fieldAfterClick)
                                                                : fieldAfterClick);
            }
            if (!typed.isEmpty())
                child<QLineEdit>(dialog, "editFileName")->setText(typed);
            press(dialog, "btnOperate");
        });

        QCOMPARE(run(function, &caller), mark(result));
    }

    // A save dialog never gives the path of another existing file unasked,
    // however the name was chosen (the suffix a save adds counts); Cancel
    // keeps the dialog open. The open document's own file is no other.
    void savingOverAnotherFileAsks_data()
    {
        // An empty question means no box may appear. For example, the "type a" row types "a",
        // which with the suffix a save adds names a.sld, so it asks; it then returns
        // ".../markfile/a".
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("documentFile");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("result");
        const QString asSave = QStringLiteral("As Save File: a.sld exists. Replace it?");
        QTest::newRow("As Save, a tap fills another file's name") << "saveAs" << "b.sld" << "tap" << asSave << "a.sld";
        QTest::newRow("As Save, a name the suffix makes another file's") << "saveAs" << "b.sld" << "type a" << asSave << "a";
        QTest::newRow("As Save, a double tap on another file") << "saveAs" << "b.sld" << "double" << asSave << "a.sld";
        QTest::newRow("As Save, after a copy") << "saveAs" << "b.sld" << "copy" << asSave << "a.sld";
        QTest::newRow("Save, a double tap on a file")
            << "save" << "" << "double" << "Save File: a.sld exists. Replace it?" << "a.sld";
        QTest::newRow("As Save, the document's own file") << "saveAs" << "a.sld" << "tap" << "" << "a.sld";
        QTest::newRow("As Save, a new name") << "saveAs" << "b.sld" << "type c" << "" << "c";
        QTest::newRow("Open chooses, replaces nothing") << "openMark" << "" << "double" << "" << "a.sld";
    }

    // Each asking row acts twice: under "Cancel", which must leave the dialog open, then under
    // "Replace", which ends it. A row without a question acts once.
    void savingOverAnotherFileAsks()
    {
        QFETCH(QString, function);
        QFETCH(QString, documentFile);
        QFETCH(QString, action);
        QFETCH(QString, question);
        QFETCH(QString, result);
        MkModalDriver driver;
        driver.saveBoxesAs(QStringLiteral("file-manager-replace"));
        bool stayedOpen = false;
        whenOpen([&](MkWidgetFileManager &dialog) {
            const auto act = [&] {
                if (action == "double") {
                    clickEntry(dialog, QStringLiteral("a.sld"), true);
                    return;
                }
                // After Copy, the row goes on to tap a.sld again and press the action button, so
                // it checks that a pending copy does not bypass the question.
                if (action == "copy") {
                    clickEntry(dialog, QStringLiteral("a.sld"));
                    press(dialog, "btnCopy1");
                    QCOMPARE(dialog.operation(), int(MkWidgetFileManager::CopyPending));
                }
                if (action.startsWith("type "))
                    child<QLineEdit>(dialog, "editFileName")->setText(action.mid(5));
                else
                    clickEntry(dialog, QStringLiteral("a.sld"));
                press(dialog, "btnOperate");
            };
            driver.setAnswer(QStringLiteral("Cancel"));
            act();
            if (question.isEmpty())
                return;
            stayedOpen = dialog.isVisible();
            driver.setAnswer(QStringLiteral("Replace"));
            act();
        });
        // The document's own file is passed as a full path only for the rows that name one.
        QCOMPARE(run(function, nullptr, documentFile.isEmpty() ? QString() : mark(documentFile)), mark(result));
        if (question.isEmpty()) {
            QCOMPARE(driver.boxes(), QStringList());
        } else {
            QVERIFY(stayedOpen);
            // The same question must come twice, once for each attempt.
            QCOMPARE(driver.boxes(), (QStringList{question, question}));
            QCOMPARE(driver.lastButtons(), (QStringList{"Replace", "Cancel"}));
        }
        // A dialog only chooses: the files are as they were.
        QCOMPARE(QDir(mark()).entryList(QDir::Files, QDir::Name), (QStringList{"a.sld", "b.sld", "notes.txt"}));
    }

    // Without File Manager the file dialogs only choose a file: no file
    // operation shows, and none works when reached another way.
    void withoutFileManagerTheDialogsOnlyChoose_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("fileManager");
        QTest::newRow("open") << "openMark" << false;
        QTest::newRow("picture import") << "open" << false;
        QTest::newRow("save") << "save" << false;
        QTest::newRow("As Save") << "saveAs" << false;
        QTest::newRow("open, with File Manager") << "openMark" << true;
    }

    // The driver answers Yes to any box. A delete that asked anyway would therefore go through,
    // and the final listing would show it.
    void withoutFileManagerTheDialogsOnlyChoose()
    {
        QFETCH(QString, function);
        QFETCH(bool, fileManager);
        QStringList functions = MkPermissionTable::allFunctionIds();
        if (!fileManager)
            functions.removeAll(MkPermissionTable::FileManager);
        MkRights::setGranted(QSet<QString>(functions.begin(), functions.end()));
        MkModalDriver driver(QMessageBox::Yes);
        QWidget caller;
        QStringList shown;
        whenOpen([&](MkWidgetFileManager &dialog) {
            // With File Manager all six buttons must show; without it, none may.
            for (const char *name : {"btnCreateFolder", "btnRename", "btnCopy1", "btnCut", "btnPaste", "btnDelete1"}) {
                if (child<QPushButton>(dialog, name)->isVisible())
                    shown << name;
            }
            QVERIFY(child<QPushButton>(dialog, "btnOperate")->isVisible());
            QVERIFY(child<QPushButton>(dialog, "btnUpLevel")->isVisible());
            QVERIFY(child<QPushButton>(dialog, "btnCancelOperate")->isVisible());
            if (!fileManager && function == "openMark") {
                clickEntry(dialog, QStringLiteral("b.sld"));
                MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Screen, "file-manager-choose-only");
                // Calls the slots by name, past the hidden buttons. invokeMethod succeeds as long
                // as the slot exists, so the checks after the dialog closes show that these calls
                // changed nothing.
                QVERIFY(QMetaObject::invokeMethod(&dialog, "on_btnDelete1_clicked"));
                QVERIFY(QMetaObject::invokeMethod(&dialog, "on_btnCreateFolder_clicked"));
            }
            press(dialog, "btnCancelOperate");
        });
        QCOMPARE(run(function, &caller), QString());
        // Six buttons with File Manager granted, none without it.
        QCOMPARE(shown.size(), fileManager ? 6 : 0);
        QCOMPARE(driver.boxes(), QStringList());
        QCOMPARE(QDir(mark()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"a.sld", "b.sld", "notes.txt", "sub"}));
    }

    void closingGivesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Cancel") << "btnCancelOperate";
        QTest::newRow("Close") << "btnClose";
        QTest::newRow("Open with nothing typed") << "btnOperate";
    }

    // The name is cleared after the tap, so the action button has nothing to act on. If a button
    // leaves the dialog open, a reject 50 ms later still lets the getter return.
    void closingGivesNothing()
    {
        QFETCH(QString, button);
        whenOpen([button](MkWidgetFileManager &dialog) {
            clickEntry(dialog, QStringLiteral("a.sld"));
            child<QLineEdit>(dialog, "editFileName")->clear();
            press(dialog, qPrintable(button));
            if (dialog.isVisible())
                QTimer::singleShot(50, &dialog, &QDialog::reject);
        });
        QCOMPARE(MkWidgetFileManager::getOpenMarkFileName(), QString());
    }

    // Before the listing ends, only "/" and the root path show. After it, the mounted partition is
    // added, the unmounted one is left out, and exactly one "lsblk -J" ran.
    void rootPathListsTheMountedPartitions()
    {
        QTemporaryDir media(QDir::tempPath() + QStringLiteral("/m-XXXXXX"));
        const QString usb = QDir::cleanPath(media.filePath("usb0"));
        QVERIFY(QDir().mkpath(usb));
        setFactory("FileManager/RemovableDrives", media.path());
        MkRecordingCommandRunner commands;
        commands.answer(QStringLiteral("lsblk"), MkRecordingCommandRunner::exited(0, lsblk({usb, ""})));
        MkWidgetFileManager dialog;
        dialog.setRootPath(mark("sub"));
        QCOMPARE(dialog.shownFolder(), mark("sub"));
        QCOMPARE(child<QLineEdit>(dialog, "editPosition")->text(), mark("sub"));
        // setRootPath adds its folder as a drive right after "/".
        QCOMPARE(driveNames(dialog), (QStringList{"/", mark("sub")}));
        QTRY_COMPARE_WITH_TIMEOUT(driveNames(dialog), (QStringList{"/", mark("sub"), usb}), MkTestWait::LongMs);
        QCOMPARE(commands.argv(), QList<QStringList>{QStringList({"lsblk", "-J"})});
    }

    // The open, save and font-import dialogs list the program folder's
    // drive and the mounted removable drives (a stick without partitions
    // too), also for a login without File
    // Manager, and nothing else of the panel's listing: not a partition that
    // is not mounted, not the panel's own partitions (root, boot, the system
    // and the hidden partition), not one mounted elsewhere, nor mount points
    // that only look as if they lay below the drives folder. A tap on a
    // drive lists its files.
    void theDialogsListTheRemovableDrives_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("fileManager");
        QTest::addColumn<QString>("fileOnDrive");
        QTest::newRow("open") << "openMark" << true << "job.sld";
        QTest::newRow("save, without File Manager") << "save" << false << "job.sld";
        QTest::newRow("font import") << "font" << true << "x.ttf";
    }
    // The drive list must come out as "/", usb and the whole-disk stick usb2, in that order.
    void theDialogsListTheRemovableDrives()
    {
        QFETCH(QString, function);
        QFETCH(bool, fileManager);
        QFETCH(QString, fileOnDrive);
        // A short path, so that a drive's name fits the list as "/media/usb0" does.
        QTemporaryDir media(QDir::tempPath() + QStringLiteral("/m-XXXXXX"));
        // The removable-drives folder holds usb0 with a job and a font, empty mount folders for
        // usb1, usb2 and two panel partitions, and a link that leads out to a folder below the
        // test folder.
        const QString drives = QDir::cleanPath(media.path());
        const QString usb = drives + "/usb0";
        // A stick formatted without a partition table.
        const QString whole = drives + "/usb2";
        write(usb + "/job.sld");
        write(usb + "/x.ttf");
        for (const char *made : {"usb1", "usb2", "mmcblk3p1", "mmcblk3p2"})
            QVERIFY(QDir(drives).mkpath(made));
        const QString elsewhere = folder.filePath("mnt/data");
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, drives + "/link"));
        QVERIFY(QDir().mkpath(folder.filePath("fonts")));
        setFactory("FileManager/RemovableDrives", drives);
        setFactory("FileManager/SystemPartition", drives + "/mmcblk3p1");
        setFactory("FileManager/FontFolder", folder.filePath("fonts"));
        QStringList functions = MkPermissionTable::allFunctionIds();
        if (!fileManager)
            functions.removeAll(MkPermissionTable::FileManager);
        MkRights::setGranted(QSet<QString>(functions.begin(), functions.end()));

        MkRecordingCommandRunner commands;
        // Disk one: usb and an unmounted partition. Disk two: the panel's own mounts. Disk three:
        // paths that only look as if they lay under the drives folder (a link, a path with "..",
        // the drives folder itself, a relative name). Whole disks: usb2 and "/".
        commands.answer(QStringLiteral("lsblk"),
                        MkRecordingCommandRunner::exited(
                            0, lsblkDisks({{usb, ""},
                                           {"/", "/boot", drives + "/mmcblk3p1", drives + "/mmcblk3p2"},
                                           {elsewhere, drives + "/link", drives + "/usb0/../usb1", drives,
                                            "usb1"}},
                                          {whole, "/"})));
        MkModalDriver answers;
        QString shownOnDrive;
        whenOpen([&](MkWidgetFileManager &dialog) {
            QTRY_COMPARE_WITH_TIMEOUT(driveNames(dialog), (QStringList{"/", usb, whole}), MkTestWait::LongMs);
            clickDrive(dialog, usb);
            QCOMPARE(dialog.shownFolder(), usb);
            QVERIFY(entry(dialog, fileOnDrive).isValid());
            // usb0 holds both job.sld and x.ttf, yet each dialog's name filter leaves only the
            // entry expected. The open dialog lists job.sld, and the font dialog lists x.ttf.
            shownOnDrive = listedNames(dialog).join(',');
            MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Screen, "file-manager-drives-" + function);
            if (function == "font") {
                press(dialog, "btnClose");
                return;
            }
            if (function == "save")
                type(dialog, "editFileName", QStringLiteral("new.sld"));
            else
                clickEntry(dialog, fileOnDrive, true);
        });
        QString result;
        if (function == "font")
            MkWidgetFileManager::getImportFontFileName(nullptr);
        else
            result = run(function);
        QCOMPARE(shownOnDrive, fileOnDrive);
        const QString chosen = function == "save" ? QStringLiteral("new.sld") : fileOnDrive;
        // The font import returns no path, so its result stays empty.
        QCOMPARE(result, function == "font" ? QString() : usb + "/" + chosen);
        QCOMPARE(answers.boxes(), QStringList());
    }

    // A drive pulled out while the dialog shows one of its folders leaves
    // the list, and the dialog goes back to the program folder, asking and
    // reporting nothing; plugged in again, it is back. The system removes
    // the folder it mounted the drive on, or leaves a fixed one empty.
    void aPulledDriveLeavesTheListQuietly_data()
    {
        QTest::addColumn<bool>("folderRemoved");
        QTest::newRow("mount folder removed") << true;
        QTest::newRow("fixed mount folder") << false;
    }
    // A listing that shows the partition unmounted, with its folder removed or emptied, must take
    // the drive off the list. The dialog falls back to the program folder itself rather than the
    // mark-file folder.
    void aPulledDriveLeavesTheListQuietly()
    {
        QFETCH(bool, folderRemoved);
        DialogWithDrive shown(QStringLiteral("jobs/job.sld"), MkWidgetFileManager::OpenMode);
        const QString &usb = shown.usb;
        MkWidgetFileManager &dialog = shown.dialog;
        QTRY_COMPARE_WITH_TIMEOUT(driveNames(dialog), (QStringList{"/", usb}), MkTestWait::LongMs);
        clickDrive(dialog, usb);
        clickEntry(dialog, QStringLiteral("jobs"), true);
        clickEntry(dialog, QStringLiteral("job.sld"));
        QCOMPARE(child<QLineEdit>(dialog, "editFileName")->text(), usb + "/jobs/job.sld");

        shown.pull();
        // Either the whole mount folder goes, or only the subfolder being shown, leaving usb0
        // empty.
        QVERIFY(QDir(folderRemoved ? usb : usb + "/jobs").removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(driveNames(dialog), QStringList{"/"}, MkTestWait::LongMs);
        QCOMPARE(dialog.shownFolder(), QDir::cleanPath(MkProgramFolder::path()));
        QCOMPARE(child<QLineEdit>(dialog, "editPosition")->text(), dialog.shownFolder());
        QCOMPARE(child<QLineEdit>(dialog, "editFileName")->text(), QString());
        QCOMPARE(dialog.selectedPath(), QString());
        QVERIFY(dialog.isVisible());
        QCOMPARE(shown.answers.boxes(), QStringList());

        // The folder must exist again before the listing reports it mounted, for the drive to come
        // back.
        QVERIFY(QDir().mkpath(usb));
        shown.plugIn();
        QTRY_COMPARE_WITH_TIMEOUT(driveNames(dialog), (QStringList{"/", usb}), MkTestWait::LongMs);
    }

    // A listing that fails offers the program folder's drive alone, with
    // one log line and no box, however often it is tried again.
    void aFailingListingLeavesTheProgramFolderDrive_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("lsblk missing") << false << -1 << QByteArray();
        QTest::newRow("lsblk fails") << true << 1 << QByteArray();
        QTest::newRow("output not lsblk's") << true << 0 << QByteArray("lsblk: unknown column");
    }
    // Three failing runs are awaited, so retries happen. The log must still hold exactly one line
    // of the removable-drives category.
    void aFailingListingLeavesTheProgramFolderDrive()
    {
        QFETCH(bool, started);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        MkRecordingCommandRunner commands;
        commands.answer(QStringLiteral("lsblk"), started ? MkRecordingCommandRunner::exited(exitCode, output)
                                                         : MkRecordingCommandRunner::notStarted());
        MkMessageLog log;
        MkModalDriver answers;
        MkWidgetFileManager dialog;
        dialog.setMode(MkWidgetFileManager::OpenMode);
        dialog.show();
        // The runner records every run, so its count shows how often the listing was tried.
        QTRY_VERIFY_WITH_TIMEOUT(commands.commands.size() >= 3, MkTestWait::LongMs);
        QCOMPARE(driveNames(dialog), QStringList{"/"});
        QCOMPARE(dialog.shownFolder(), mark());
        QCOMPARE(answers.boxes(), QStringList());
        QCOMPARE(log.all().filter(QStringLiteral("Z540.LogMkRemovableDrives")).size(), 1);
    }

    // A listing that is slow, hangs (ignoring SIGTERM) or writes 100 MB never
    // holds the dialog: it takes every key at any moment (no turn of its
    // loop works half a second, and no loop of a waiting listing keeps
    // touches back), Cancel closes it within a second, its memory stays
    // bounded, a listing is never started while one runs, and a failed one
    // is logged once.
    void aSlowOrBrokenListingNeverHoldsTheDialog_data()
    {
        // The "slow" script records an overlap whenever it starts while "running" is still there.
        // It then sleeps 3 s and prints one whole-disk drive whose mount point "USB" is replaced
        // by the real path. Two starts are expected: the poll that falls due during a run must not
        // start another.
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("starts");
        QTest::addColumn<QString>("logged");
        // Slower than a poll: the poll due meanwhile starts nothing.
        QTest::newRow("slow") << QByteArray("[ -e \"$d/running\" ] && echo x >> \"$d/overlaps\"\n"
                                            "touch \"$d/running\"\nsleep 3\nrm -f \"$d/running\"\n"
                                            "echo '{\"blockdevices\": [{\"name\": \"sdb\", \"mountpoint\": \"USB\"}]}'")
                              << 2 << QString();
        // Ignoring TERM and exec-ing sleep leaves one process that only a stronger signal ends.
        // One start is expected, and the logged line about 5 seconds.
        QTest::newRow("hangs, ignoring SIGTERM") << QByteArray("trap '' TERM\nexec sleep 600") << 1
                                                 << "\"lsblk -J\" did not finish within 5 seconds.";
        // 104857600 bytes is 100 × 1024 × 1024. The logged limit is 1024 KB, so output is dropped
        // long before the end.
        QTest::newRow("writes 100 MB") << QByteArray("exec head -c 104857600 /dev/zero") << 1
                                       << "\"lsblk -J\" wrote more than 1024 KB: its output is not read.";
    }
    void aSlowOrBrokenListingNeverHoldsTheDialog()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, starts);
        QFETCH(QString, logged);
        QTemporaryDir media(QDir::tempPath() + QStringLiteral("/m-XXXXXX"));
        const QString usb = QDir::cleanPath(media.path()) + "/usb0";
        QVERIFY(QDir().mkpath(usb));
        setFactory("FileManager/RemovableDrives", media.path());
        // QByteArray::replace works in place, so the script given to FakeLsblk already holds the
        // real mount path.
        FakeLsblk lsblk(script.replace("USB", usb.toUtf8()));
        MkMessageLog log;
        const qint64 residentBefore = mkResidentKb();
        qint64 residentPeak = residentBefore;
        qint64 longestBusy = -1;
        int keysPosted = 0;
        int keysTaken = 0;
        int beatsInAWait = 0;
        QStringList drivesShown;
        QElapsedTimer sinceCancel;

        // Runs inside the save dialog's modal loop, so the nesting level read below is that
        // loop's.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<MkWidgetFileManager *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QLineEdit *name = child<QLineEdit>(*dialog, "editFileName");
            // The dialog's own loop: a listing waited for in a loop of its own
            // would run the beats one level deeper, holding touches back.
            const int level = QThread::currentThread()->loopLevel();
            // Every 50 ms: a beat counts if it runs in a loop deeper than the dialog's, one 'a'
            // key press is posted to the name field, and resident memory is sampled for the peak.
            MkEventLoopPulse pulse(50, [&] {
                if (QThread::currentThread()->loopLevel() > level)
                    ++beatsInAWait;
                QCoreApplication::postEvent(name, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                                                                QStringLiteral("a")));
                ++keysPosted;
                residentPeak = qMax(residentPeak, mkResidentKb());
            });
            pulse.start();
            const bool reached = QTest::qWaitFor(
                [&] {
                    // The slow case waits for both starts and the drive shown. The failing cases
                    // wait for their log line.
                    if (logged.isEmpty())
                        return lsblk.starts() >= starts && driveNames(*dialog).contains(usb);
                    return !log.all().filter(logged).isEmpty();
                },
                60000);
            pulse.stop();
            QVERIFY(reached);
            longestBusy = pulse.longestBusyMs();
            // Delivers the key presses still queued, so every posted key is counted. Each one adds
            // an 'a', so the text length equals the keys taken.
            QCoreApplication::sendPostedEvents(name, QEvent::KeyPress);
            keysTaken = name->text().size();
            drivesShown = driveNames(*dialog);
            sinceCancel.start();
            press(*dialog, "btnCancelOperate");
        });
        // The getter returns once Cancel is pressed. The timer started just before that press
        // gives the closing time.
        QCOMPARE(run(QStringLiteral("save")), QString());
        QVERIFY(sinceCancel.isValid());
        const qint64 closedMs = sinceCancel.elapsed();

        QVERIFY2(longestBusy >= 0 && longestBusy < 500, qPrintable(QString::number(longestBusy)));
        QCOMPARE(beatsInAWait, 0);
        QVERIFY(keysPosted > 0);
        QCOMPARE(keysTaken, keysPosted);
        QVERIFY2(closedMs < 1000, qPrintable(QString::number(closedMs)));
        // 64 × 1024 KB is 64 MB of growth, far below the 100 MB the broken listing writes.
        QVERIFY2(residentPeak - residentBefore < 64 * 1024, qPrintable(QString::number(residentPeak - residentBefore)));
        QCOMPARE(lsblk.starts(), starts);
        QCOMPARE(lsblk.lines(QStringLiteral("overlaps")), 0);
        QCOMPARE(drivesShown, logged.isEmpty() ? QStringList({"/", usb}) : QStringList{"/"});
        QCOMPARE(log.all().filter(QStringLiteral("Z540.LogMkRemovableDrives")).size(), logged.isEmpty() ? 0 : 1);
    }

    // A save dialog whose drive is pulled (noticed by the listing, or found
    // gone when the save is confirmed), or whose folder is removed, under a
    // typed name says so above the name and saves nothing until the
    // operator chooses a folder; the save then goes into the folder chosen.
    void aSaveWhoseFolderIsGoneWaitsForAnother_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("notice");
        QTest::newRow("the listing finds the drive gone") << "listed" << "The drive of %1 is gone";
        QTest::newRow("the drive gone at the save") << "at the save" << "The drive of %1 is gone";
        QTest::newRow("a folder removed") << "folder" << "The folder %1 is gone";
    }
    // In every case the name stays typed, a notice shows, and nothing is returned until another
    // folder is chosen; the save then lands there.
    void aSaveWhoseFolderIsGoneWaitsForAnother()
    {
        QFETCH(QString, how);
        QFETCH(QString, notice);
        DialogWithDrive shown(QStringLiteral("old.sld"), MkWidgetFileManager::SaveMode);
        const QString &usb = shown.usb;
        MkWidgetFileManager &dialog = shown.dialog;
        QTRY_COMPARE_WITH_TIMEOUT(driveNames(dialog), (QStringList{"/", usb}), MkTestWait::LongMs);
        // The folder case removes markfile/sub, and the drive cases remove usb0 itself.
        const QString gone = how == "folder" ? mark("sub") : usb;
        if (how == "folder")
            type(dialog, "editPosition", gone);
        else
            clickDrive(dialog, usb);
        QCOMPARE(dialog.shownFolder(), gone);
        QLineEdit *name = child<QLineEdit>(dialog, "editFileName");
        QLabel *said = child<QLabel>(dialog, "labelNotice");
        name->setText(QStringLiteral("job.sld"));
        QVERIFY(!said->isVisible());

        QVERIFY(QDir(gone).removeRecursively());
        // Here the listing reports the drive gone before Return is pressed. In the other cases the
        // folder's absence is found only at the save.
        if (how == "listed") {
            shown.pull();
            QTRY_VERIFY_WITH_TIMEOUT(said->isVisible(), MkTestWait::LongMs);
            QCOMPARE(driveNames(dialog), QStringList{"/"});
        }
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(said->isVisible());
        // The notice shows the path with native separators, followed by the fixed sentence below.
        QCOMPARE(said->text(), notice.arg(QDir::toNativeSeparators(gone))
                                   + QStringLiteral(": nothing is saved until you choose a folder."));
        QVERIFY(dialog.isVisible());
        // result() is still Rejected because the dialog has not finished yet.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.selectedPath(), QString());
        QCOMPARE(name->text(), QStringLiteral("job.sld"));
        if (how == "listed")
            MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Screen, "file-manager-drive-pulled");

        clickDrive(dialog, QStringLiteral("/"));
        clickEntry(dialog, QStringLiteral("markfile"), true);
        // Entering the mark-file folder hides the notice. That tap also emptied the name field, so
        // the name is typed again.
        QVERIFY(!said->isVisible());
        // A tap on a folder empties the name.
        name->setText(QStringLiteral("job.sld"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedPath(), mark("job.sld"));
        QCOMPARE(shown.answers.boxes(), QStringList());
    }

    // A listing that hangs until it is given up, and one that fails.
    static void failingListings()
    {
        QTest::addColumn<QByteArray>("failing");
        QTest::newRow("lsblk hangs") << QByteArray("trap '' TERM\nexec sleep 600");
        QTest::newRow("lsblk fails") << QByteArray("echo 'lsblk: broken' >&2\nexit 1");
    }

    // The fake lsblk's body that lists the stick mounted at usb.
    static QByteArray listing(const QString &usb) { return "cat <<'END'\n" + lsblk({usb}) + "END"; }

    // Counts the log lines of the removable-drives category.
    static int removableDrivesLines(const MkMessageLog &log)
    {
        return log.all().filter(QStringLiteral("Z540.LogMkRemovableDrives")).size();
    }

    // A stick listed stays listed while the listing hangs or fails and its
    // folder is there: in the open dialog, and at once in a dialog opened
    // while the listing is tried again; the failure is logged once. Its
    // folder removed, it leaves both lists.
    void aKnownStickStaysWhileTheListingFails_data() { failingListings(); }
    void aKnownStickStaysWhileTheListingFails()
    {
        QFETCH(QByteArray, failing);
        QTemporaryDir media(QDir::tempPath() + QStringLiteral("/m-XXXXXX"));
        const QString usb = QDir::cleanPath(media.path()) + "/usb0";
        write(usb + "/job.sld");
        setFactory("FileManager/RemovableDrives", media.path());
        // The script sources "$d/now", so each later play changes what the runs that start
        // afterwards do, without rewriting the script.
        FakeLsblk lsblk(". \"$d/now\"");
        lsblk.play(listing(usb));
        MkMessageLog log;
        MkModalDriver answers;
        MkWidgetFileManager open;
        open.setMode(MkWidgetFileManager::OpenMode);
        open.show();
        QTRY_COMPARE_WITH_TIMEOUT(driveNames(open), (QStringList{"/", usb}), 60000);

        lsblk.play(failing);
        // The drive stays while the first failure is logged.
        QTRY_COMPARE_WITH_TIMEOUT(removableDrivesLines(log), 1, 60000);
        QVERIFY(MkRemovableDrives::shared()->listingFailed());
        QCOMPARE(driveNames(open), (QStringList{"/", usb}));
        // Waits for a retry to start, so the save dialog below opens while a listing may be
        // running.
        const int tried = lsblk.starts();
        QTRY_VERIFY_WITH_TIMEOUT(lsblk.starts() > tried, 60000);
        MkWidgetFileManager save;
        save.setMode(MkWidgetFileManager::SaveMode);
        save.show();
        // A dialog opened during the failing retry must show the known stick at once, without
        // waiting for a listing.
        QCOMPARE(driveNames(save), (QStringList{"/", usb}));
        MK_VERIFY_LAYOUT(&save, MkLayoutCheck::Screen, "file-manager-drive-kept");
        QTRY_VERIFY_WITH_TIMEOUT(!MkRemovableDrives::shared()->isListing(), 60000);
        QVERIFY(MkRemovableDrives::shared()->listingFailed());
        QCOMPARE(driveNames(open), (QStringList{"/", usb}));
        QCOMPARE(driveNames(save), (QStringList{"/", usb}));
        QCOMPARE(removableDrivesLines(log), 1);
        clickDrive(open, usb);
        QCOMPARE(open.shownFolder(), usb);
        QVERIFY(entry(open, QStringLiteral("job.sld")).isValid());

        // Removing the stick's folder alone takes it off both lists, since the listing still
        // fails.
        QVERIFY(QDir(usb).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(driveNames(open), QStringList{"/"}, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(driveNames(save), QStringList{"/"}, 60000);
        QCOMPARE(open.shownFolder(), QDir::cleanPath(MkProgramFolder::path()));
        QCOMPARE(answers.boxes(), QStringList());
    }

    // After failed listings a stick plugged in appears in the dialog
    // showing, which goes on listing; the log says once that the listing
    // fails and once that it works again.
    void aStickPluggedInAfterAFailedListingAppears_data() { failingListings(); }
    // The stick's folder is written only after the first failure, and the listing is switched to
    // working after that.
    void aStickPluggedInAfterAFailedListingAppears()
    {
        QFETCH(QByteArray, failing);
        QTemporaryDir media(QDir::tempPath() + QStringLiteral("/m-XXXXXX"));
        const QString usb = QDir::cleanPath(media.path()) + "/usb0";
        setFactory("FileManager/RemovableDrives", media.path());
        FakeLsblk lsblk(". \"$d/now\"");
        lsblk.play(failing);
        MkMessageLog log;
        MkModalDriver answers;
        MkWidgetFileManager dialog;
        dialog.setMode(MkWidgetFileManager::OpenMode);
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(MkRemovableDrives::shared()->listingFailed(), 60000);
        QCOMPARE(driveNames(dialog), QStringList{"/"});

        write(usb + "/job.sld");
        lsblk.play(listing(usb));
        QTRY_COMPARE_WITH_TIMEOUT(driveNames(dialog), (QStringList{"/", usb}), 60000);
        const QStringList logged = log.all().filter(QStringLiteral("Z540.LogMkRemovableDrives"));
        // One line says the listing fails, the second that it works again.
        QCOMPARE(logged.size(), 2);
        QVERIFY2(logged.last().endsWith(QStringLiteral("the drives are listed again")), qPrintable(logged.last()));
        QCOMPARE(answers.boxes(), QStringList());
    }

    // The root as the shown folder must not yield "//job.sld".
    void savingInTheRootFolderGivesOneSlash()
    {
        MkWidgetFileManager dialog;
        dialog.setMode(MkWidgetFileManager::SaveMode);
        dialog.show();
        type(dialog, "editPosition", QStringLiteral("/"));
        QCOMPARE(dialog.shownFolder(), QStringLiteral("/"));
        QCOMPARE(child<QLineEdit>(dialog, "editPosition")->text(), QStringLiteral("/"));
        type(dialog, "editFileName", QStringLiteral("job.sld"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedPath(), QStringLiteral("/job.sld"));
    }

    // Covers entering a folder by double tap, by Up Level, by naming it in the file-name field,
    // and by Go To, plus the "/" drive.
    void foldersAreEnteredAndLeft()
    {
        MkWidgetFileManager dialog;
        dialog.setMode(MkWidgetFileManager::OpenMode);
        dialog.show();
        clickEntry(dialog, QStringLiteral("sub"), true);
        QCOMPARE(dialog.shownFolder(), mark("sub"));
        QCOMPARE(child<QLineEdit>(dialog, "editPosition")->text(), mark("sub"));
        press(dialog, "btnUpLevel");
        QCOMPARE(dialog.shownFolder(), mark());
        // The action button enters a folder named in the file-name field.
        type(dialog, "editFileName", mark("sub"));
        QCOMPARE(dialog.shownFolder(), mark("sub"));
        QCOMPARE(child<QLineEdit>(dialog, "editPosition")->text(), mark("sub"));
        QVERIFY(dialog.isVisible());
        // Go To keeps the text as typed; a path that is no folder changes nothing.
        type(dialog, "editPosition", mark() + QStringLiteral("/"));
        QCOMPARE(dialog.shownFolder(), mark());
        QCOMPARE(child<QLineEdit>(dialog, "editPosition")->text(), mark() + QStringLiteral("/"));
        type(dialog, "editPosition", mark("a.sld"));
        QCOMPARE(dialog.shownFolder(), mark());
        // The drive "/" is the program folder.
        QCOMPARE(child<QListWidget>(dialog, "driveList")->item(0)->text(), QStringLiteral("/"));
        clickDrive(dialog, QStringLiteral("/"));
        QCOMPARE(dialog.shownFolder(), QDir::cleanPath(folder.path()));
    }

    // Each name breaks one rule of the refusal message: empty, ".", "..", a "/", a "\" or a
    // control character.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("separator") << "../up.sld";
        QTest::newRow("backslash") << "a\\b.sld";
        QTest::newRow("control character") << "a\tb.sld";
    }

    void refusedNames()
    {
        QFETCH(QString, name);
        // The same sentence follows the box title in both places, so only the title is prepended.
        const QString refusal = QStringLiteral(
            ": A name may not be empty, \".\" or \"..\", nor hold \"/\", \"\\\" or control characters.");
        MkModalDriver answers;
        MkWidgetFileManager dialog;
        dialog.setMode(MkWidgetFileManager::SaveAsMode);
        dialog.show();
        type(dialog, "editFileName", name);
        QCOMPARE(answers.boxes(), QStringList{QStringLiteral("As Save File") + refusal});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.isVisible());

        // With the rename row open, the right-hand buttons are disabled until Cancel closes the
        // row. a.sld must still exist afterwards.
        answers.clear();
        clickEntry(dialog, QStringLiteral("a.sld"));
        press(dialog, "btnRename");
        QVERIFY(child<QStackedWidget>(dialog, "stackedTop")->isVisible());
        type(dialog, "editRename", name);
        QCOMPARE(answers.boxes(), QStringList{QStringLiteral("Rename") + refusal});
        QVERIFY(child<QStackedWidget>(dialog, "stackedTop")->isVisible());
        QVERIFY(!child<QWidget>(dialog, "rightBtnWidget")->isEnabled());
        press(dialog, "btnRenameCancel");
        QVERIFY(!child<QStackedWidget>(dialog, "stackedTop")->isVisible());
        QVERIFY(child<QWidget>(dialog, "rightBtnWidget")->isEnabled());
        QVERIFY(QFileInfo::exists(mark("a.sld")));
    }

    // sub is removed, so the new folders are the only folders. Three presses give NewFolder,
    // NewFolder1 and NewFolder2, and the last one made is selected.
    void newFoldersAndRenamesTakeFreeNames()
    {
        QVERIFY(QDir(mark("sub")).removeRecursively());
        MkWidgetFileManager dialog;
        dialog.show();
        clickEntry(dialog, QStringLiteral("a.sld"));
        for (int i = 0; i < 3; ++i)
            press(dialog, "btnCreateFolder");
        QCOMPARE(QDir(mark()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{"NewFolder", "NewFolder1", "NewFolder2"}));
        QCOMPARE(files(dialog)->currentIndex().data().toString(), QStringLiteral("NewFolder2"));

        clickEntry(dialog, QStringLiteral("a.sld"));
        press(dialog, "btnRename");
        QCOMPARE(child<QLineEdit>(dialog, "editRename")->text(), QStringLiteral("a.sld"));
        child<QLineEdit>(dialog, "editRename")->setText(QStringLiteral("b.sld"));
        // The rename row takes room from the lists, never from the screen.
        MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Screen, "file-manager-rename");
        MkModalDriver answers;
        // A free name puts the number before the suffix: b.sld is taken, so a.sld becomes b1.sld,
        // and the box says so.
        press(dialog, "btnRenameConfirm");
        QVERIFY(!QFileInfo::exists(mark("a.sld")));
        QVERIFY(QFileInfo::exists(mark("b1.sld")));
        QCOMPARE(answers.boxes(), QStringList{"Rename: b.sld is already there: a.sld is renamed to b1.sld."});

        clickEntry(dialog, QStringLiteral("NewFolder"));
        press(dialog, "btnRename");
        child<QLineEdit>(dialog, "editRename")->setText(QStringLiteral("NewFolder1"));
        press(dialog, "btnRenameConfirm");
        // A folder's name gets the number at its end: NewFolder1 is taken, so NewFolder becomes
        // NewFolder11, with no suffix split off.
        QVERIFY(QFileInfo(mark("NewFolder11")).isDir());
    }

    // A renamed job keeps its suffix and takes a free name as a pasted copy
    // would: it never leaves the list of jobs.
    void aRenamedJobStaysInTheJobList_data()
    {
        // "typed" is the rename text, "named" the file that results, "word" the box text after
        // "Rename: ", if any. For example, "b" gains ".sld", finds b.sld taken, and becomes
        // b1.sld. "notes.txt" becomes "notes.txt.sld", and "C.SLD" keeps its capital suffix.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("word");
        QTest::newRow("onto another job") << "b.sld" << "b1.sld" << "b.sld is already there: a.sld is renamed to b1.sld.";
        QTest::newRow("without its suffix") << "c" << "c.sld" << "";
        QTest::newRow("without it, onto another job") << "b" << "b1.sld" << "b.sld is already there: a.sld is renamed to b1.sld.";
        QTest::newRow("with another suffix") << "notes.txt" << "notes.txt.sld" << "";
        QTest::newRow("its suffix in capitals") << "C.SLD" << "C.SLD" << "";
    }
    // Under a "*.sld" filter in manager mode, the renamed file must still be listed beside b.sld
    // and sub.
    void aRenamedJobStaysInTheJobList()
    {
        QFETCH(QString, typed);
        QFETCH(QString, named);
        QFETCH(QString, word);
        MkWidgetFileManager dialog;
        dialog.setNameFilters({QStringLiteral("*.sld")});
        dialog.setMode(MkWidgetFileManager::ManagerMode);
        dialog.show();
        MkModalDriver answers;
        clickEntry(dialog, QStringLiteral("a.sld"));
        press(dialog, "btnRename");
        type(dialog, "editRename", typed);
        QCOMPARE(answers.boxes(), word.isEmpty() ? QStringList() : QStringList{QStringLiteral("Rename: ") + word});
        QStringList listed{"b.sld", named, "sub"};
        listed.sort();
        QTRY_COMPARE(listedNames(dialog), listed);
        QVERIFY(!QFileInfo::exists(mark("a.sld")));
    }

    // Pasting a copy into its own folder takes the free name a1.sld without a box. The progress
    // label shows that target.
    void aJobPastedOntoItsNameStaysInTheJobList()
    {
        MkWidgetFileManager dialog;
        dialog.setNameFilters({QStringLiteral("*.sld")});
        dialog.setMode(MkWidgetFileManager::ManagerMode);
        dialog.show();
        MkModalDriver answers;
        clickEntry(dialog, QStringLiteral("a.sld"));
        press(dialog, "btnCopy1");
        press(dialog, "btnPaste");
        QCOMPARE(answers.boxes(), QStringList());
        QCOMPARE(child<QLabel>(dialog, "currentFileLabel")->text(), mark("a1.sld"));
        QTRY_COMPARE(listedNames(dialog), (QStringList{"a.sld", "a1.sld", "b.sld", "sub"}));
    }

    // Cancel answers the question, so sub stays.
    void deleteAsksFirst()
    {
        MkWidgetFileManager dialog;
        dialog.show();
        MkModalDriver answers(QMessageBox::Cancel);
        clickEntry(dialog, QStringLiteral("sub"));
        press(dialog, "btnDelete1");
        QCOMPARE(answers.boxes(),
                 QStringList{"Delete File: Are you sure you want to delete this file completely?"});
        QVERIFY(QFileInfo::exists(mark("sub")));
    }

    // A copy keeps the source, a cut removes it. The operation value after the press is 0 for a
    // copy and 1 for a cut.
    void copyAndPasteThroughTheProgressPage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("sourceKept");
        QTest::newRow("copy") << "btnCopy1" << true;
        QTest::newRow("cut") << "btnCut" << false;
    }

    // The source is 1536 × 1024 = 1572864 bytes.
    void copyAndPasteThroughTheProgressPage()
    {
        QFETCH(QString, button);
        QFETCH(bool, sourceKept);
        write(mark("a.sld"), QByteArray(1536 * 1024, 'a'));
        MkWidgetFileManager dialog;
        dialog.setMode(MkWidgetFileManager::OpenMode);
        dialog.show();
        QStackedWidget *bottom = child<QStackedWidget>(dialog, "stackedBottom");

        // With nothing selected, copy or cut leaves paste disabled and the operation at its open
        // value.
        press(dialog, qPrintable(button));
        QVERIFY(!child<QPushButton>(dialog, "btnPaste")->isEnabled());
        QCOMPARE(dialog.operation(), int(MkWidgetFileManager::OpenMode));

        clickEntry(dialog, QStringLiteral("a.sld"));
        press(dialog, qPrintable(button));
        // A selected entry and copy or cut set a pending operation and enable paste.
        QCOMPARE(dialog.operation(), sourceKept ? 0 : 1);
        QVERIFY(child<QPushButton>(dialog, "btnPaste")->isEnabled());
        // No longer an open dialog: a click fills in the name only.
        clickEntry(dialog, QStringLiteral("b.sld"));
        QCOMPARE(child<QLineEdit>(dialog, "editFileName")->text(), QStringLiteral("b.sld"));

        clickEntry(dialog, QStringLiteral("sub"), true);
        QCOMPARE(dialog.shownFolder(), mark("sub"));
        bool pageDuringPaste = false;
        // Proves that the progress page shows, with the right-hand buttons disabled, while values
        // come in during the paste.
        connect(child<QProgressBar>(dialog, "progressBar"), &QProgressBar::valueChanged, this, [&] {
            pageDuringPaste = bottom->currentIndex() == 0 && !child<QWidget>(dialog, "rightBtnWidget")->isEnabled();
        });
        // The progress page stays a second after the paste, measured from
        // when the paste returned, however late the test sees it go.
        qint64 backAfterMs = -1;
        QElapsedTimer sincePaste;
        // Records the time of the first switch back to page 1, measured from when the paste
        // returned.
        connect(bottom, &QStackedWidget::currentChanged, this, [&](int index) {
            if (index == 1 && backAfterMs < 0)
                backAfterMs = sincePaste.elapsed();
        });
        press(dialog, "btnPaste");
        sincePaste.start();
        QVERIFY(pageDuringPaste);
        QCOMPARE(bottom->currentIndex(), 0);
        QCOMPARE(child<QLabel>(dialog, "currentFileLabel")->text(), mark("sub/a.sld"));
        // The paste finishes inside the press, so the bar is already at 100 when it returns.
        QCOMPARE(child<QProgressBar>(dialog, "progressBar")->value(), 100);
        QCOMPARE(child<QLabel>(dialog, "fileOperateTitle")->text(), sourceKept ? "Copy" : "Cut");
        QVERIFY(entry(dialog, QStringLiteral("a.sld")).isValid());

        QCOMPARE(QFileInfo(mark("sub/a.sld")).size(), qint64(1536 * 1024));
        QCOMPARE(QFileInfo::exists(mark("a.sld")), sourceKept);
        QCOMPARE(dialog.operation(), int(MkWidgetFileManager::NoOperation));
        QVERIFY(!child<QPushButton>(dialog, "btnPaste")->isEnabled());
        QVERIFY(child<QWidget>(dialog, "rightBtnWidget")->isEnabled());
        // After the paste, no operation is pending and paste is disabled again. The page returns
        // to the name row later, by a timer.
        QTRY_COMPARE_WITH_TIMEOUT(bottom->currentIndex(), 1, MkTestWait::LongMs);
        // A second's timer: a coarse one may fire 5 % early.
        QVERIFY2(backAfterMs >= 950, qPrintable(QString::number(backAfterMs)));
        if (sourceKept) {
            // The progress page in place of the name and position row.
            const MkLayoutCheck::Step progressShown = [bottom] { bottom->setCurrentIndex(0); };
            MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Screen, "file-manager-paste", progressShown);
        }
    }

    // Cutting sub and pasting it into itself fails. All failures are counted in one box, and sub
    // stays, empty.
    void pasteFailuresAreCountedInOneBox()
    {
        MkWidgetFileManager dialog;
        dialog.show();
        MkModalDriver answers;
        clickEntry(dialog, QStringLiteral("sub"));
        press(dialog, "btnCut");
        clickEntry(dialog, QStringLiteral("sub"), true);
        press(dialog, "btnPaste");
        QCOMPARE(answers.boxes(), QStringList{"Paste: 1 file(s) or folder(s) could not be pasted; their sources are "
                                              "kept.\nsub: a folder is not pasted into itself"});
        QVERIFY(QFileInfo(mark("sub")).isDir());
        QCOMPARE(QDir(mark("sub")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Why a copy failed reaches the screen, in the system's words and the
    // interface's language; nothing of the copy stays, the source does.
    void aFailedCopySaysWhy_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << "full disk" << false << "No space left on device";
        QTest::newRow("read-only drive") << "read-only" << false << "Read-only file system";
        QTest::newRow("file-size limit") << "size limit" << false << "File too large";
        QTest::newRow("source gone") << "gone" << false << "the file is gone";
        QTest::newRow("full disk, in Chinese") << "full disk" << true << QString::fromUtf8("设备上没有剩余空间");
    }
    // A full disk and a read-only drive come from failing writes for "a.sld"; the one-argument
    // form is the full-disk case. The size limit comes from this process's own limit, and "gone"
    // from removing the source after copying. Each case expects one box naming a.sld and ending
    // with the reason.
    void aFailedCopySaysWhy()
    {
        QFETCH(QString, failure);
        QFETCH(bool, chinese);
        QFETCH(QString, reason);
        write(mark("a.sld"), QByteArray(1536 * 1024, 'a'));
        if (failure == "full disk")
            MkFileCopyEngine::setIo(mkFailingWritesFor(QStringLiteral("a.sld")));
        else if (failure == "read-only")
            MkFileCopyEngine::setIo(mkFailingWritesFor(QStringLiteral("a.sld"), EROFS));
        rlimit limit{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &limit) == 0);
        // Runs however the test leaves, QVERIFY returns included, so the I/O, the size limit and
        // the language are restored for the next test.
        const auto restore = qScopeGuard([limit] {
            MkFileCopyEngine::setIo({});
            setrlimit(RLIMIT_FSIZE, &limit);
            MkLayoutCheck::setChinese(false);
        });
        MkLayoutCheck::setChinese(chinese);
        MkWidgetFileManager dialog;
        dialog.show();
        MkModalDriver answers;
        if (chinese)
            answers.saveBoxesAs(QStringLiteral("file-manager-copy-failed"));
        clickEntry(dialog, QStringLiteral("a.sld"));
        press(dialog, "btnCopy1");
        clickEntry(dialog, QStringLiteral("sub"), true);
        if (failure == "gone")
            QVERIFY(QFile::remove(mark("a.sld")));
        if (failure == "size limit") {
            // The file-size limit of this process, a signal of it ignored as the program does.
            std::signal(SIGXFSZ, SIG_IGN);
            // A 64 KB soft limit, smaller than the 1.5 MB source, with the hard limit kept.
            const rlimit small{64 * 1024, limit.rlim_max};
            QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        }
        press(dialog, "btnPaste");
        // Restored right after the paste, so the test's own later writes are not limited.
        setrlimit(RLIMIT_FSIZE, &limit);
        QCOMPARE(answers.boxes().size(), 1);
        const QString box = answers.boxes().first();
        QVERIFY2(box.contains(QStringLiteral("\na.sld")) && box.endsWith(reason), qPrintable(box));
        // Hidden files are listed too, so no partial or temporary file may stay in sub.
        QCOMPARE(QDir(mark("sub")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QFileInfo::exists(mark("a.sld")), failure != "gone");
    }

    // A 3 MB cut. Close is pressed at the first progress value strictly between 0 and 100.
    void closeDuringAPasteWaitsForItsEnd()
    {
        write(mark("a.sld"), QByteArray(3 * 1024 * 1024, 'a'));
        MkWidgetFileManager dialog;
        dialog.show();
        clickEntry(dialog, QStringLiteral("a.sld"));
        press(dialog, "btnCut");
        clickEntry(dialog, QStringLiteral("sub"), true);
        bool openAfterClose = false;
        connect(child<QProgressBar>(dialog, "progressBar"), &QProgressBar::valueChanged, this, [&](int value) {
            if (value == 0 || value == 100)
                return;
            press(dialog, "btnClose");
            // The dialog must still be open at that moment. Once the paste returns, it is closed
            // as rejected, and the file has fully moved.
            openAfterClose = dialog.isVisible();
        });
        press(dialog, "btnPaste");
        QVERIFY(openAfterClose);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(QFileInfo(mark("sub/a.sld")).size(), qint64(3 * 1024 * 1024));
        QVERIFY(!QFileInfo::exists(mark("a.sld")));
    }

    void theSystemPartitionAsksForItsCode_data()
    {
        // "code" is what the prompt is answered with, "confirm" says OK or Cancel, "entered"
        // whether the partition is reached. The routes are Go To, a double tap on a link, the
        // file-name field given the folder or a file in it, and Up Level.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("entered");
        // The site left "FileManager/SystemPartitionCode" empty.
        QTest::addColumn<bool>("switchedOff");
        QTest::newRow("Go To, right code") << "goto" << "wexa" << true << true << false;
        QTest::newRow("Go To, wrong code") << "goto" << "wexb" << true << false << false;
        QTest::newRow("Go To, code typed but cancelled") << "goto" << "wexa" << false << false << false;
        QTest::newRow("double click on a link into it") << "link" << "wexa" << true << true << false;
        QTest::newRow("file-name field, its folder") << "field" << "wexa" << true << true << false;
        QTest::newRow("file-name field, a file in it") << "file" << "wexa" << true << true << false;
        QTest::newRow("file-name field, a file, wrong code") << "file" << "" << true << false << false;
        QTest::newRow("Up Level into it") << "up" << "wexa" << true << true << false;
        QTest::newRow("Up Level, cancelled") << "up" << "wexa" << false << false << false;
        QTest::newRow("Go To, code switched off, empty answer") << "goto" << "" << true << false << true;
    }

    void theSystemPartitionAsksForItsCode()
    {
        QFETCH(QString, route);
        QFETCH(QString, code);
        QFETCH(bool, confirm);
        QFETCH(bool, entered);
        QFETCH(bool, switchedOff);
        if (switchedOff)
            setFactory(QStringLiteral("FileManager/SystemPartitionCode"), QString());
        // For Up Level the program folder itself plays the partition.
        const QString partition = route == "up" ? QDir::cleanPath(folder.path()) : folder.filePath("media/p1");
        write(partition + "/part.sld");
        // The setting ends with a slash, so the dialog must match the partition with or without
        // one.
        setFactory(QStringLiteral("FileManager/SystemPartition"), partition + "/");
        QVERIFY(QFile::link(partition, mark("system")));

        MkRecordingCommandRunner commands;
        commands.answer(QStringLiteral("lsblk"), MkRecordingCommandRunner::exited(0, lsblk({partition})));
        MkModalDriver answers;
        QStringList prompts;
        QPointer<QWidget> answered;
        // The callback may see the same input dialog again. The QPointer lets each dialog be
        // answered once.
        answers.onDialog([&](QWidget *modal) {
            auto *input = qobject_cast<QInputDialog *>(modal);
            if (!input || input == answered)
                return;
            answered = input;
            prompts << input->windowTitle() + QStringLiteral(": ") + input->labelText();
            input->setTextValue(code);
            if (confirm)
                input->accept();
            else
                input->reject();
        });
        MkWidgetFileManager dialog;
        dialog.setMode(MkWidgetFileManager::OpenMode);
        dialog.show();
        dialog.setRootPath(mark());
        const QString start = dialog.shownFolder();
        if (route == "goto")
            type(dialog, "editPosition", partition);
        else if (route == "link")
            clickEntry(dialog, QStringLiteral("system"), true);
        else if (route == "field")
            type(dialog, "editFileName", partition);
        else if (route == "file")
            type(dialog, "editFileName", partition + "/part.sld");
        else
            press(dialog, "btnUpLevel");

        // Exactly one prompt, with this title and label, whatever the answer.
        QCOMPARE(prompts, QStringList{"please enter password: password:"});
        if (route == "file") {
            QCOMPARE(dialog.result(), int(entered ? QDialog::Accepted : QDialog::Rejected));
            QCOMPARE(dialog.selectedPath(), entered ? partition + "/part.sld" : QString());
            return;
        }
        // A double tap on the link shows the link's path, not the target's.
        const QString inside = route == "link" ? mark("system") : partition;
        QCOMPARE(dialog.shownFolder(), entered ? inside : start);
        if (!entered)
            return;
        // Once per run.
        type(dialog, "editPosition", partition);
        QCOMPARE(dialog.shownFolder(), partition);
        QCOMPARE(prompts.size(), 1);
    }

    // Neither the code typed nor the one it is checked against reaches the
    // log, whatever the answer.
    void theAccessCodeIsNeverLogged()
    {
        const QString partition = folder.filePath("media/p1");
        write(partition + "/part.sld");
        setFactory(QStringLiteral("FileManager/SystemPartition"), partition + "/");
        // Debug output of every category is switched on, so any debug line holding the code would
        // reach the log. The guard switches it off again.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        MkMessageLog log;
        MkModalDriver answers;
        QString typed;
        answers.onDialog([&](QWidget *modal) {
            if (auto *input = qobject_cast<QInputDialog *>(modal)) {
                input->setTextValue(typed);
                input->accept();
            }
        });
        MkWidgetFileManager dialog;
        dialog.setMode(MkWidgetFileManager::OpenMode);
        dialog.show();
        // A wrong code, then the right one. Both share the prefix "wex", so the filter below finds
        // either one in any line.
        for (const QString &code : {QStringLiteral("wexb"), QStringLiteral("wexa")}) {
            typed = code;
            type(dialog, "editPosition", partition);
        }
        QCOMPARE(dialog.shownFolder(), partition);
        QVERIFY(!log.all().isEmpty());
        QCOMPARE(log.all().filter(QStringLiteral("wex")), QStringList());
    }

    // In the import dialog the list shows only folders and font files. The "/" drive shows the
    // font folder, and the paste is reported with the family that becomes available.
    void fontImportCopiesIntoTheFontFolder()
    {
        QVERIFY(QFile::copy(testFont("z540-test-sans.ttf"), mark("x.ttf")));
        const QString fonts = QDir::cleanPath(folder.filePath("fonts"));
        QVERIFY(QDir().mkpath(fonts));
        setFactory(QStringLiteral("FileManager/FontFolder"), fonts + "/");
        MkModalDriver answers;
        whenOpen([&](MkWidgetFileManager &dialog) {
            QCOMPARE(child<QLabel>(dialog, "labelTitle")->text(), QStringLiteral("import font"));
            // Not full screen, yet its geometry is the screen's.
            QVERIFY(!(dialog.windowState() & Qt::WindowFullScreen));
            QCOMPARE(dialog.geometry(), MkPanelScreen::screenOf(&dialog));
            QVERIFY(dialog.isWindow());
            for (const char *hidden : {"btnCreateFolder", "btnRename", "btnCancelOperate"})
                QVERIFY2(child<QPushButton>(dialog, hidden)->isHidden(), hidden);
            QCOMPARE(shownNames(dialog), (QStringList{"sub", "x.ttf"}));
            MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Screen, "file-manager-font");
            clickEntry(dialog, QStringLiteral("x.ttf"));
            press(dialog, "btnCopy1");
            clickDrive(dialog, QStringLiteral("/"));
            QCOMPARE(dialog.shownFolder(), fonts);
            press(dialog, "btnPaste");
            press(dialog, "btnClose");
        });
        QWidget caller;
        MkWidgetFileManager::getImportFontFileName(&caller);
        QVERIFY(QFileInfo::exists(fonts + "/x.ttf"));
        QCOMPARE(answers.boxes(), QStringList{"import font: x.ttf is imported: the text editor offers \"Z540 Test Sans\"."});
    }

    // An imported TrueType font is registered at once: the text editor
    // offers its families, every face of a collection, a family of two files
    // once; an import onto a file's name takes a free name and says it. A
    // program started afterwards registers them again from the font folder.
    void anImportedFontIsOfferedInTheTextEditor()
    {
        // Four imports: a regular and a bold face of one family, a collection of two faces, and
        // that collection again. The repeat lands under a free name, with a 1 before the suffix.
        const QString fonts = QDir::cleanPath(folder.filePath("fonts"));
        QVERIFY(QDir().mkpath(fonts));
        setFactory(QStringLiteral("FileManager/FontFolder"), fonts + "/");
        const QStringList families{"Z540 Test Mono", "Z540 Test Sans", "Z540 Test Serif"};
        QStringList before = textEditorFamilies();
        for (const QString &family : families)
            QVERIFY2(!before.contains(family), qPrintable(family));

        QStringList boxes;
        for (const char *file : {"z540-test-sans.ttf", "z540-test-sans-bold.ttf", "z540-test-pair.ttc",
                                 "z540-test-pair.ttc"})
            boxes << importFont(testFont(file));
        QCOMPARE(boxes, (QStringList{
            "import font: z540-test-sans.ttf is imported: the text editor offers \"Z540 Test Sans\".",
            "import font: z540-test-sans-bold.ttf is imported: the text editor offers \"Z540 Test Sans\".",
            "import font: z540-test-pair.ttc is imported: the text editor offers \"Z540 Test Serif\", \"Z540 Test Mono\".",
            "import font: z540-test-pair1.ttc is imported: the text editor offers \"Z540 Test Serif\", \"Z540 Test Mono\"."}));
        const QStringList now = textEditorFamilies();
        // The bold face adds no second "Sans" entry, and the repeated collection adds no second
        // "Serif" or "Mono".
        for (const QString &family : families)
            QCOMPARE(now.count(family), 1);

        // A fresh start: this test again as a child, which registers the font folder and lists the editor's families.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(fontsChildFlag), folder.path()});
        QVERIFY(child.waitForFinished(MkTestWait::LongMs));
        const QStringList listed = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
        QCOMPARE(child.exitCode(), 0);
        for (const QString &family : families)
            QVERIFY2(listed.contains(family), qPrintable(listed.join(QLatin1Char(','))));
    }

    // A file that is no font the program can draw with is named at import
    // and does not stay in the font folder.
    void whatIsNoFontIsNamedAtImport_data()
    {
        // "reason" is the text after the file name in the box. The Chinese row compares only the
        // box's ending, since the whole box is in Chinese.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("chinese");
        QByteArray font;
        QFile file(testFont("z540-test-sans.ttf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        font = file.readAll();
        QTest::newRow("text named .ttf") << "notes.ttf" << QByteArray("lot 1234\n") << "it is not a TrueType font"
                                         << false;
        // Half of a valid font keeps its header, but its tables reach past the shortened end.
        QTest::newRow("font cut in half") << "cut.ttf" << font.left(font.size() / 2)
                                          << "it is damaged: its tables run past its end" << false;
        QTest::newRow("empty collection") << "empty.ttc" << QByteArray() << "it is not a TrueType font" << false;
        QTest::newRow("text named .shx") << "notes.shx" << QByteArray("lot 1234\n")
                                         << "it is not an SHX font, or it is damaged" << false;
        QTest::newRow("font cut in half, in Chinese")
            << "cut.ttf" << font.left(font.size() / 2)
            << QString::fromUtf8("cut.ttf 未导入：文件已损坏：其字体表超出文件末尾。") << true;
    }
    void whatIsNoFontIsNamedAtImport()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString fonts = QDir::cleanPath(folder.filePath("fonts"));
        QVERIFY(QDir().mkpath(fonts));
        setFactory(QStringLiteral("FileManager/FontFolder"), fonts + "/");
        QFETCH(bool, chinese);
        const QString source = folder.filePath(name);
        write(source, content);
        MkLayoutCheck::setChinese(chinese);
        const auto english = qScopeGuard([] { MkLayoutCheck::setChinese(false); });
        const QString box = importFont(source, chinese ? QStringLiteral("file-manager-font-refused") : QString());
        if (chinese)
            QVERIFY2(box.endsWith(reason), qPrintable(box));
        else
            QCOMPARE(box, QStringLiteral("import font: %1 is not imported: %2.").arg(name, reason));
        // Hidden entries are counted too: a refused file must leave nothing in the font folder.
        QCOMPARE(QDir(fonts).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // Where the dialog may change anything: the mark-file folder, the font
    // folder and removable drives, never the program folder or above it,
    // also not through a link; the font importer the font folder only.
    void fileAreas_data()
    {
        // "files" is whether the dialog may write there, "fonts" whether the font importer may.
        // Folders starting with "markfile", "", ".." and "/" are taken relative to the program
        // folder or absolutely; the rest lie in the outer folder.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("files");
        QTest::addColumn<bool>("fonts");
        QTest::newRow("mark-file folder") << "markfile" << true << false;
        QTest::newRow("below it") << "markfile/sub" << true << false;
        QTest::newRow("program folder") << "" << false << false;
        QTest::newRow("its parent") << ".." << false << false;
        QTest::newRow("root") << "/" << false << false;
        QTest::newRow("link to the program folder") << "markfile/link" << false << false;
        QTest::newRow("font folder") << "fonts" << true << true;
        QTest::newRow("removable drive") << "media/usb0/jobs" << true << false;
        QTest::newRow("drives folder itself") << "media" << false << false;
        QTest::newRow("system partition") << "media/mmcblk3p1" << false << false;
        QTest::newRow("hidden partition") << "media/mmcblk3p2" << false << false;
        QTest::newRow("elsewhere") << "other" << false << false;
    }
    void fileAreas()
    {
        QFETCH(QString, folder);
        QFETCH(bool, files);
        QFETCH(bool, fonts);
        QTemporaryDir outside;
        for (const char *made : {"fonts", "media/usb0/jobs", "media/mmcblk3p1", "media/mmcblk3p2", "other"})
            QVERIFY(QDir(outside.path()).mkpath(made));
        // The program folder lies inside the outer folder here.
        MkProgramFolder::setPath(outside.filePath("bin"));
        QVERIFY(QDir().mkpath(mark("sub")));
        QVERIFY(QFile::link(MkProgramFolder::path(), mark("link")));
        setFactory("FileManager/FontFolder", outside.filePath("fonts") + "/");
        setFactory("FileManager/RemovableDrives", outside.filePath("media"));
        setFactory("FileManager/SystemPartition", outside.filePath("media/mmcblk3p1"));
        // For example, "media/usb0/jobs" becomes "<outer>/media/usb0/jobs", "markfile/link"
        // becomes the link to the program folder, and "" becomes the program folder.
        QString path = folder == "/" ? folder : QDir::cleanPath(MkProgramFolder::filePath(folder));
        if (!folder.isEmpty() && folder != "/" && folder != ".." && !folder.startsWith("markfile"))
            path = outside.filePath(folder);
        QVERIFY2(QFileInfo(path).isDir(), qPrintable(path));
        QCOMPARE(MkFileAreas(MkFileAreas::Files).mayWriteIn(path), files);
        QCOMPARE(MkFileAreas(MkFileAreas::Fonts).mayWriteIn(path), fonts);
    }

    // An operator in the program folder: every change there is refused with
    // a message and changes nothing; a folder pasted from a drive does not
    // land in it, nor through a link into it.
    void writesIntoTheProgramFolderAreRefused()
    {
        // The drives folder, with a usb0 folder holding a settings-like file, lies below the
        // program folder, and a link in the mark-file folder leads back to the program folder.
        const QString drives = QDir::cleanPath(folder.filePath("media"));
        QVERIFY(QDir().mkpath(drives + "/usb0/evil"));
        write(drives + "/usb0/evil/Payload.ini", "[Crash]\nNoticeProgram=/bin/sh\n");
        setFactory("FileManager/RemovableDrives", drives);
        QVERIFY(QFile::link(MkProgramFolder::path(), mark("link")));
        const auto programEntries = [] {
            return QDir(MkProgramFolder::path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        };
        const QStringList before = programEntries();
        const QString refused = QStringLiteral("Nothing can be changed here: files are written only in the mark-file "
                                               "folder, the font folder and on removable drives.");

        MkWidgetFileManager dialog;
        dialog.setMode(MkWidgetFileManager::ManagerMode);
        dialog.show();
        clickDrive(dialog, QStringLiteral("/"));
        QCOMPARE(dialog.shownFolder(), QDir::cleanPath(MkProgramFolder::path()));
        {
            // Yes is given to any box, so a question would not stop a delete. Each change must
            // instead be refused with the message shown.
            MkModalDriver answers(QMessageBox::Yes);
            press(dialog, "btnCreateFolder");
            clickEntry(dialog, QStringLiteral("markfile"));
            press(dialog, "btnDelete1");
            press(dialog, "btnRename");
            QCOMPARE(answers.boxes(), (QStringList{"Create Folder: " + refused, "Delete File: " + refused,
                                                   "Rename: " + refused}));
        }
        QVERIFY(child<QWidget>(dialog, "rightBtnWidget")->isEnabled());

        type(dialog, "editPosition", drives + "/usb0");
        clickEntry(dialog, QStringLiteral("evil"));
        press(dialog, "btnCopy1");
        // The pasted folder must be refused in the program folder, through the link, and in the
        // test folder.
        for (const QString &into : {MkProgramFolder::path(), mark("link"), folder.path()}) {
            type(dialog, "editPosition", into);
            MkModalDriver answers;
            press(dialog, "btnPaste");
            QCOMPARE(answers.boxes(), QStringList{"Paste: " + refused});
        }
        QCOMPARE(programEntries(), before);
        QVERIFY(!QFileInfo::exists(folder.filePath("evil")));

        // The mark-file folder takes it; the drive keeps its copy.
        type(dialog, "editPosition", mark());
        press(dialog, "btnPaste");
        QVERIFY(QFileInfo::exists(mark("evil/Payload.ini")));
        QVERIFY(QFileInfo::exists(drives + "/usb0/evil/Payload.ini"));
    }

    // The accounts file, the rights file and the settings files of the
    // program folder hold digests and codes: never listed, never copied,
    // not even with the whole program folder.
    void theProgramsAccountsRightsAndSettingsAreNeverCopied()
    {
        // Factory.ini is left out of the loop below, because setFactory writes it. lens.ctf is an
        // ordinary file that must be listed and copied.
        const QStringList kept{"Permission.ini", "Permission.ini.bad", "System", "System.bad", "admini_Setting",
                               "olga_Setting.bad", "Factory.ini"};
        for (const QString &name : kept.mid(0, kept.size() - 1))
            write(MkProgramFolder::filePath(name));
        write(MkProgramFolder::filePath("lens.ctf"));
        QTemporaryDir usb;
        QVERIFY(QDir(usb.path()).mkpath("usb0"));
        setFactory("FileManager/RemovableDrives", usb.path());

        MkWidgetFileManager dialog;
        dialog.setMode(MkWidgetFileManager::ManagerMode);
        dialog.show();
        clickDrive(dialog, QStringLiteral("/"));
        QVERIFY(entry(dialog, QStringLiteral("lens.ctf")).isValid());
        // Of everything in the program folder, only lens.ctf and markfile may be listed.
        QTRY_COMPARE_WITH_TIMEOUT(listedNames(dialog), (QStringList{"lens.ctf", "markfile"}), MkTestWait::LongMs);
        QVERIFY(MkScreenshot::save(&dialog, QStringLiteral("file-manager-program-folder")));
        {
            MkModalDriver answers;
            // The entry is selected through the view, since a tap cannot reach a row the view
            // hides.
            files(dialog)->setCurrentIndex(entry(dialog, QStringLiteral("Permission.ini")));
            press(dialog, "btnCopy1");
            QCOMPARE(answers.boxes(), QStringList{"Copy: This file holds the program's accounts, rights or "
                                                  "settings: it is not copied or moved."});
        }
        QVERIFY(!child<QPushButton>(dialog, "btnPaste")->isEnabled());

        // The whole program folder onto a removable drive: all but those.
        press(dialog, "btnUpLevel");
        clickEntry(dialog, QFileInfo(MkProgramFolder::path()).fileName());
        press(dialog, "btnCopy1");
        type(dialog, "editPosition", usb.filePath("usb0"));
        MkModalDriver answers;
        press(dialog, "btnPaste");
        QCOMPARE(answers.boxes(), QStringList());
        const QDir copy(usb.filePath("usb0/" + QFileInfo(MkProgramFolder::path()).fileName()));
        QCOMPARE(copy.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"lens.ctf", "markfile"}));
        for (const QString &name : kept)
            QVERIFY(QFileInfo::exists(MkProgramFolder::filePath(name)));
    }

    void fontImportTakesFontFilesOnly()
    {
        write(mark("notes2.txt"));
        const QString fonts = QDir::cleanPath(folder.filePath("fonts"));
        QVERIFY(QDir().mkpath(fonts));
        setFactory(QStringLiteral("FileManager/FontFolder"), fonts + "/");
        // The filter is set to "*" before each attempt, so notes.txt and sub can be selected at
        // all. Each paste into the font folder is refused, then Go To returns to the mark-file
        // folder.
        whenOpen([&](MkWidgetFileManager &shown) {
            for (const QString &name : {QStringLiteral("notes.txt"), QStringLiteral("sub")}) {
                shown.setNameFilters({"*"});
                clickEntry(shown, name);
                press(shown, "btnCopy1");
                clickDrive(shown, QStringLiteral("/"));
                MkModalDriver answers;
                press(shown, "btnPaste");
                QCOMPARE(answers.boxes(), QStringList{"Paste: Only font files (.ttf, .ttc, .shx) are imported."});
                type(shown, "editPosition", mark());
            }
            // Not into the mark-file folder either.
            clickEntry(shown, QStringLiteral("a.sld"));
            press(shown, "btnCopy1");
            type(shown, "editPosition", mark("sub"));
            MkModalDriver answers;
            press(shown, "btnPaste");
            QCOMPARE(answers.boxes(), QStringList{"Paste: Fonts are imported into the font folder only."});
            press(shown, "btnClose");
        });
        MkWidgetFileManager::getImportFontFileName(nullptr);
        QCOMPARE(QDir(fonts).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QDir(mark("sub")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Delivers posted LanguageChange events right away. The save mode's title and action text must
    // be retranslated along with the fixed button texts.
    void languageChangeKeepsTheModeTexts()
    {
        MkWidgetFileManager dialog;
        dialog.setMode(MkWidgetFileManager::SaveMode);
        BracketTranslator brackets;
        QCoreApplication::installTranslator(&brackets);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        const QString title = child<QLabel>(dialog, "labelTitle")->text();
        const QString action = child<QPushButton>(dialog, "btnOperate")->text();
        const QString copy = child<QPushButton>(dialog, "btnCopy1")->text();
        QCoreApplication::removeTranslator(&brackets);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(title, QStringLiteral("<Save File>"));
        QCOMPARE(action, QStringLiteral("<Save File>"));
        QCOMPARE(copy, QStringLiteral("<Copy>"));

        QTranslator chinese;
        // Loaded from the program's resources; it gives the Chinese title.
        QVERIFY(chinese.load(QStringLiteral(":/Translation/z540_zh.qm")));
        QCoreApplication::installTranslator(&chinese);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        const QString chineseTitle = child<QLabel>(dialog, "labelTitle")->text();
        QVERIFY(MkScreenshot::save(&dialog, QStringLiteral("file-manager-chinese")));
        QCoreApplication::removeTranslator(&chinese);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(chineseTitle, QString::fromUtf8("保存文件"));
        // Removing the translator brings the English text back.
        QCOMPARE(child<QLabel>(dialog, "labelTitle")->text(), QStringLiteral("Save File"));
    }
};

// The child of the fresh start: <program> --fonts-child <program folder>.
int runFontsChild(int argc, char **argv)
{
    // argv[2] is the program folder passed by the parent. Its fonts are registered, then each
    // family of the editor's combo box is printed on its own line. The exit code is 1 when the box
    // is missing.
    QApplication app(argc, argv);
    MkProgramFolder::setPath(QString::fromLocal8Bit(argv[2]));
    MkTrueTypeFonts::refresh();
    MkWidgetItemTextEditor2 editor;
    MkGraphicsTextItem text;
    editor.setItem(&text);
    QComboBox *list = editor.findChild<QComboBox *>(QStringLiteral("fontName"));
    for (int i = 0; list && i < list->count(); ++i)
        printf("%s\n", list->itemText(i).toUtf8().constData());
    return list ? 0 : 1;
}

int main(int argc, char **argv)
{
    // The child check comes first, as each process may hold one QApplication, and the child builds
    // its own.
    if (argc == 3 && qstrcmp(argv[1], fontsChildFlag) == 0)
        return runFontsChild(argc, argv);
    QApplication app(argc, argv);
    tst_MkWidgetFileManager test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_MkWidgetFileManager.moc"
