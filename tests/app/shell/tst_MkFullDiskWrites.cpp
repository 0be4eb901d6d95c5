/*
 * Runs one test binary in two roles: main checks for childFlag and runs runChild, otherwise it
 * runs tst_MkFullDiskWrites. Each data row names an entry of writers(). The test first lays down
 * the old file that writer would replace, then runs the child with the size limit. It expects exit
 * code WriteFailedReported, the row's report text in the output, the file unchanged and the folder
 * listing unchanged. It then runs the same writer without the limit and expects WriteSucceeded.
 * The parent and the child share nothing but the folder path passed on the command line, so all
 * set-up must be on disk before the child starts.
 */
#include "MkAccountsFile.h"
#include "MkDateTemplateStore.h"
#include "MkDocumentFile.h"
#include "MkLensCorrection.h"
#include "MkLinuxService.h"
#include "MkModalDriver.h"
#include "MkOperatorNotice.h"
#include "MkOwnerOnlyIni.h"
#include "MkParamRangeManager.h"
#include "MkPasswordDigest.h"
#include "MkProgramFolder.h"
#include "MkRecordingCommandRunner.h"
#include "MkSession.h"
#include "MkSettingsManager.h"
#include "MkSystemFile.h"
#include "MkTimeTemplateStore.h"
#include "MkWidgetPermissionSet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <functional>

#include <sys/resource.h>

// Every file the program writes, written on a full disk: the writer runs in
// a child process (this program again) whose file-size limit is 0, so that
// every write fails as on a full disk, without root. The old file stays as
// it was, nothing else is left in the folder, and the failure is reported.
// The same writer without the limit must succeed, so that each row really
// reaches its file.
namespace {
// Used by runWriter as the child's first argument and by main to recognise a child run; the two
// must stay the same string.
const char childFlag[] = "--write-child";

// Child exit codes.
enum { WriteFailedReported = 10, WriteSucceeded = 11 };

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // Returns a marker rather than an empty array, so a file that vanished is not taken for an
    // empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each writer: true when it reported success, its report printed.
using Writer = std::function<bool()>;

// The users page's account "boss" (an administrator, logged in) and its password.
const char boss[] = "boss";
// The parent stores this password's digest before the child runs; the child checks the stored
// digest against it to tell whether the old password still works.
const char bossPassword[] = "111111";

// A change made on the users page as an operator makes it: what the page
// said, and then what the file holds.
bool onTheUsersPage(const std::function<void(MkWidgetPermissionSet &)> &change)
{
    // The page is built before the driver, then the change runs while the driver records each
    // message box the page opens.
    MkWidgetPermissionSet page;
    MkModalDriver driver;
    change(page);
    for (const QString &box : driver.boxes())
        printf("box: %s\n", qPrintable(box));
    // Any box mentioning "not stored" counts as a reported failure; every recorded box is printed
    // first, so the test can match its text.
    return !driver.boxes().join('\n').contains("not stored");
}

QMap<QString, Writer> writers()
{
    // Keys are the names passed as argv[2]; each writer prints the lines that the test's report
    // column and success checks look for.
    QMap<QString, Writer> all;
    all.insert("settings", [] {
        MkSettingsManager::setBeforeSave([] { return true; });
        const bool saved = MkSettingsManager::getInstance()->save() == MkSettingsManager::Saved;
        // Prints every notice queued for the operator, which is where the "settings were not
        // saved" text appears.
        for (const MkOperatorNotice::Text &notice : MkOperatorNotice::getInstance()->take())
            printf("notice: %s\n", qPrintable(notice()));
        return saved;
    });
    all.insert("System", [] {
        QScopedPointer<QSettings> system(MkSystemFile::open());
        system->setValue("Import Font", QVariantMap{{"A", "1"}, {"B", "0"}});
        system->sync();
        printf("status: %d\n", int(system->status()));
        return system->status() == QSettings::NoError;
    });
    all.insert("System factory", [] { return MkWidgetPermissionSet::writeDefaultPermissionDocument(); });
    all.insert("Permission.ini", [] { return MkAccountsFile::writeFirstAccount(true); });
    all.insert("password", [] {
        const bool told = onTheUsersPage([](MkWidgetPermissionSet &page) {
            page.findChild<QLineEdit *>("UserEdit")->setText(boss);
            page.findChild<QLineEdit *>("PassWordEdit")->setText(bossPassword);
            page.findChild<QLineEdit *>("NewPassWdEdit")->setText("222222");
            page.findChild<QLineEdit *>("ConfirmEdit")->setText("222222");
            page.findChild<QPushButton *>("ConfirmBtn")->click();
        });
        // Reads Permission.ini back in this process after the page's change, so the printed result
        // reflects what is on disk.
        const QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
        const QByteArray stored = accounts.value(QStringLiteral("boss/Passwd")).toByteArray();
        printf("old password: %s\n", MkPasswordDigest::matches(stored, bossPassword) ? "works" : "refused");
        return told;
    });
    all.insert("right", [] {
        const bool told = onTheUsersPage([](MkWidgetPermissionSet &page) {
            // "Open File" for Operation-1, not given by the factory table.
            page.findChild<QListWidget *>("Manager")->setCurrentRow(1);
            auto *tree = page.findChild<QTreeView *>("Permission");
            const QModelIndex file = tree->model()->index(0, 0);
            emit tree->clicked(tree->model()->index(1, 0, file));
        });
        QScopedPointer<QSettings> system(MkSystemFile::open());
        // Prints what System holds for Operation-1: 0 when the change was not stored, 1 when it
        // was.
        printf("Open File for Operation-1: %s\n",
               qPrintable(system->value("Open File").toMap().value("B").toString()));
        return told;
    });
    // Only checks that the session's config path lies in the program folder.
    all.insert("ipConfig.ini", [] { return MkSession::configPath() == MkProgramFolder::filePath("ipConfig.ini"); });
    all.insert("lens.ctf", [] {
        MkLensCorrection *lens = MkLensCorrection::instance();
        const bool written = lens->writeFile(MkProgramFolder::filePath("lens.ctf"));
        printf("error: %s\n", qPrintable(lens->getErrorString()));
        return written;
    });
    all.insert("Range.xml", [] {
        // Range.xml is checked by its existence after load, since no save result is returned here.
        MkParamRangeManager::getInstance()->load();
        return QFile::exists(MkProgramFolder::filePath("Range.xml"));
    });
    all.insert("date", [] { return MkDateTemplateStore::instance()->save(); });
    all.insert("time", [] { return MkTimeTemplateStore::instance()->save(); });
    all.insert("interfaces", [] {
        // The network restart after the write is only recorded.
        MkRecordingCommandRunner commands;
        MkLinuxService service;
        const bool written = service.setNetwork("192.168.1.10", "255.255.255.0", "192.168.1.1");
        printf("error: %s\n", qPrintable(service.getErrorString()));
        return written;
    });
    all.insert("job.sld", [] {
        QString error;
        const bool written = MkDocumentFile::write("a new document", MkProgramFolder::filePath("job.sld"), &error);
        printf("error: %s\n", qPrintable(error));
        return written;
    });
    return all;
}

// The child: <program> --write-child <writer> <folder> <limited 0|1>.
int runChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    // argv[3] is the test folder; every writer resolves its file through MkProgramFolder.
    MkProgramFolder::setPath(QString::fromLocal8Bit(argv[3]));
    if (qstrcmp(argv[4], "1") == 0) {
        // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignored,
        // the write fails with an error instead, which the writer must report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit 0: any write that would grow a file fails.
        const rlimit none{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0)
            return 2;
    }
    const Writer writer = writers().value(QString::fromLocal8Bit(argv[2]));
    if (!writer)
        return 3;
    const bool written = writer();
    // Flushes the printed report before the child exits, so the parent reads all of it.
    fflush(stdout);
    return written ? WriteSucceeded : WriteFailedReported;
}
} // namespace

class tst_MkFullDiskWrites : public QObject
{
    Q_OBJECT

private:
    // Replaced by init for every row, so each row starts in an empty folder.
    QScopedPointer<QTemporaryDir> folder;

    QString path(const QString &name) const { return folder->filePath(name); }

    QStringList entries() const
    {
        // Hidden and system entries are listed too, so a leftover temporary file of any kind
        // changes the listing.
        return QDir(folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    }

    // Runs the writer in a child; its exit code, its output in *output.
    int runWriter(const QString &writer, bool limited, QString *output)
    {
        QProcess child;
        // Merges stderr into the output, so messages from either stream show up in the failure
        // text.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {childFlag, writer, folder->path(), limited ? "1" : "0"});
        // Waits at most 60 s; a hung child yields -1, as does a crash in the line below.
        if (!child.waitForFinished(60000))
            return -1;
        *output = QString::fromLocal8Bit(child.readAll());
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    }

private slots:
    void init()
    {
        folder.reset(new QTemporaryDir);
        QVERIFY(folder->isValid());
        // The parent points MkProgramFolder at the same folder, because the set-up in
        // writesFailOnAFullDisk writes files through classes that resolve paths through it.
        MkProgramFolder::setPath(folder->path());
    }

    void writesFailOnAFullDisk_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("file");
        // What the operator or the caller is told, in the child's output.
        QTest::addColumn<QString>("report");
        QTest::newRow("settings") << "settings" << "user-0_Setting" << "notice: The settings were not saved";
        QTest::newRow("System") << "System" << "System" << "status: 1";
        QTest::newRow("System factory") << "System factory" << "System" << "cannot save";
        QTest::newRow("Permission.ini") << "Permission.ini" << "Permission.ini" << "cannot write";
        // The users page says a change was stored only when it was, and no
        // reader sees what was not stored.
        QTest::newRow("users page, password") << "password" << "Permission.ini"
                                              << "box: Password Modify: The change was not stored: Permission.ini "
                                                 "could not be written (the disk may be full). The page shows what "
                                                 "the file holds.\nold password: works";
        QTest::newRow("users page, a right") << "right" << "System"
                                             << "box: Permission Setting: The change was not stored: System could "
                                                "not be written (the disk may be full). The page shows what the "
                                                "file holds.\nOpen File for Operation-1: 0";
        QTest::newRow("ipConfig.ini") << "ipConfig.ini" << "ipConfig.ini" << "cannot save";
        QTest::newRow("lens.ctf") << "lens.ctf" << "lens.ctf" << "error: Cannot write lens correction file";
        QTest::newRow("Range.xml") << "Range.xml" << "Range.xml" << "cannot save";
        QTest::newRow("date") << "date" << "date" << "cannot save";
        QTest::newRow("time") << "time" << "time" << "cannot save";
        QTest::newRow("interfaces") << "interfaces" << "interfaces" << "error: The network configuration file";
        QTest::newRow("mark file") << "job.sld" << "job.sld" << "error: writing failed";
    }
    void writesFailOnAFullDisk()
    {
        QFETCH(QString, writer);
        QFETCH(QString, file);
        QFETCH(QString, report);

        // The old file, where the program finds one to replace.
        const QByteArray old = "the file as it was";
        if (writer == "System") {
            // Adds an entry so that System exists before the child tries to replace it.
            QScopedPointer<QSettings> system(MkSystemFile::open());
            system->setValue("New File", QVariantMap{{"A", "1"}, {"B", "1"}});
        } else if (writer == "Permission.ini") {
            // Only a missing file is a first run.
        } else if (writer == "password" || writer == "right") {
            // Builds an accounts file with "boss" as a logged-in administrator and a default
            // permission document, which the users page needs before a change can be made.
            QSettings accounts(path("Permission.ini"), MkOwnerOnlyIni::format());
            accounts.setValue("AccountGroup/boss", boss);
            accounts.setValue("boss/AccountName", boss);
            accounts.setValue("boss/Passwd", MkPasswordDigest::digest(bossPassword));
            accounts.setValue("boss/AccountType", "Administrator");
            accounts.setValue("Login/CurrentLogin", boss);
            accounts.sync();
            QVERIFY(MkWidgetPermissionSet::writeDefaultPermissionDocument());
        } else if (writer == "date" || writer == "time") {
            // Starts from the resource copy; the permissions are then set to owner read-write so
            // the parent can set the file up and the child can try to replace it.
            QVERIFY(QFile::copy(":/Resources/" + writer, path(file)));
            QVERIFY(QFile::setPermissions(path(file), QFile::ReadOwner | QFile::WriteOwner));
        } else if (writer != "ipConfig.ini" && writer != "Range.xml" && writer != "Permission.ini") {
            QVERIFY(put(path(file), old));
        }
        if (writer == "interfaces")
            QVERIFY(put(path("Factory.ini"), "[Network]\nInterfacesFile=" + path(file).toUtf8() + "\n"));
        // Snapshot taken after set-up, so the limited run must leave the file and the folder
        // listing exactly as set up.
        const QByteArray before = readAll(path(file));
        const QStringList listed = entries();

        QString output;
        // The limited run must exit with WriteFailedReported.
        QVERIFY2(runWriter(writer, true, &output) == WriteFailedReported, qPrintable(output));
        QVERIFY2(output.contains(report), qPrintable(output));
        QCOMPARE(readAll(path(file)), before);
        QCOMPARE(entries(), listed);

        // The unlimited run proves that the same writer reaches this file, so the failure above
        // came from the size limit.
        QVERIFY2(runWriter(writer, false, &output) == WriteSucceeded, qPrintable(output));
        QVERIFY2(QFile::exists(path(file)), qPrintable(output));
        if (writer == "password")
            QVERIFY2(output.contains("box: Modify Password: Modify success\nold password: refused"), qPrintable(output));
        else if (writer == "right")
            QVERIFY2(output.contains("Open File for Operation-1: 1"), qPrintable(output));
    }
};

int main(int argc, char **argv)
{
    // Only the exact five-argument form starting with childFlag is a child run; anything else runs
    // the tests.
    if (argc == 5 && qstrcmp(argv[1], childFlag) == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    tst_MkFullDiskWrites test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MkFullDiskWrites.moc"
