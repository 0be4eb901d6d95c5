/*
 * Checks MkSafeFile::write, which replaces a file through a temporary name beside it so that the
 * target is either wholly new or left as it was. Each test works in a fresh temporary folder, and
 * the failure rows swap in MkSafeFile::Io hooks for writing and reading back, reset to the
 * defaults after each test. The tests cover single and multi-piece content, writes through a
 * symbolic link, reasons reported to the caller and the log, removal of leftover partial files by
 * name pattern, and the modes of owner-only and ordinary files.
 */
#include "MkSafeFile.h"

#include "MkMessageLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// How every file is replaced: whole or not at all, the temporary files of
// interrupted saves cleaned away, private files readable by their owner only.
class tst_MkSafeFile : public QObject
{
    Q_OBJECT

private:
    // Replaced in init before every test, so no test sees another's files.
    QScopedPointer<QTemporaryDir> folder;

    QString path(const QString &name) const { return folder->filePath(name); }

    // Writes straight through QFile, bypassing MkSafeFile, to lay down the old files and leftovers
    // the tests start from.
    static bool put(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    static QByteArray content(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file gives "<missing>", which never equals expected content, so
        // the comparison fails visibly.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QStringList entries() const
    {
        // Hidden entries are listed so the dot-named temporary files of a save would show up.
        return QDir(folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    }

    static int mode(const QString &path)
    {
        struct stat info;
        // Keeps only the permission bits, so 0600 or 0644 can be compared directly; -1 when stat
        // fails.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    }

private slots:
    void init()
    {
        folder.reset(new QTemporaryDir);
        QVERIFY(folder->isValid());
    }

    void cleanup() { MkSafeFile::setIo({}); }

    void writesTheWholeContentAndNothingElse()
    {
        const QByteArray bytes(300 * 1024, 'x');
        QVERIFY(MkSafeFile::write(path("job.sld"), "old"));
        QVERIFY(MkSafeFile::write(path("job.sld"), bytes));
        QCOMPARE(content(path("job.sld")), bytes);
        // Only the target remains: the temporary file made for the save is gone.
        QCOMPARE(entries(), QStringList{"job.sld"});
        // In pieces, one after the other, the large ones over several reads back.
        const QByteArrayList pieces{"head", QByteArray(1536 * 1024, 'y'), QByteArray(), "record",
                                    QByteArray(700 * 1024, 'z')};
        QVERIFY(MkSafeFile::write(path("job.sld"), pieces));
        QCOMPARE(content(path("job.sld")), pieces.join());
        QCOMPARE(entries(), QStringList{"job.sld"});
    }

    void aLinkKeepsLeadingToTheFileItNames()
    {
        QVERIFY(QDir(folder->path()).mkdir("etc"));
        QVERIFY(put(path("etc/interfaces"), "old"));
        // "interfaces" is a link to "etc/interfaces"; the write must replace the file the link
        // leads to and leave the link itself in place.
        QVERIFY(QFile::link(path("etc/interfaces"), path("interfaces")));
        QVERIFY(MkSafeFile::write(path("interfaces"), "new"));
        QVERIFY(QFileInfo(path("interfaces")).isSymLink());
        QCOMPARE(content(path("etc/interfaces")), QByteArray("new"));
    }

    // Failures anywhere on the way keep the old file exactly and leave no
    // temporary file; the reason reaches the caller and the log.
    void failuresKeepTheOldFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QByteArrayList>("pieces");
        const QByteArrayList whole{"abcdef"};
        const QByteArrayList split{"abc", "de", "f"};
        QTest::newRow("write refused") << "write refused" << "writing failed" << whole;
        QTest::newRow("short write") << "short write" << "only 3 of 6 bytes" << whole;
        QTest::newRow("short write, in pieces") << "short write" << "only 3 of 6 bytes" << split;
        QTest::newRow("read back differs") << "read back differs" << "does not read back" << whole;
        // What reaches the file is not what was asked, though all was said written.
        QTest::newRow("a byte more on the disk") << "a byte more" << "does not read back" << whole;
        QTest::newRow("a byte more, in pieces") << "a byte more" << "does not read back" << split;
        QTest::newRow("another byte on the disk") << "another byte" << "does not read back" << whole;
        QTest::newRow("another byte in the last piece") << "another byte" << "does not read back" << split;
        QTest::newRow("target is a folder") << "target is a folder" << "it is a folder" << whole;
    }
    void failuresKeepTheOldFile()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        QFETCH(QByteArrayList, pieces);
        QString target = path("Setting");
        QVERIFY(put(target, "the old settings"));
        MkSafeFile::Io io;
        if (how == "write refused")
            io.write = [](QFile &, const QByteArray &) { return qint64(-1); };
        else if (how == "short write")
            io.write = [](QFile &file, const QByteArray &bytes) { return file.write(bytes.left(3)); };
        else if (how == "a byte more")
            io.write = [](QFile &file, const QByteArray &bytes) { return file.write(bytes + "!") - 1; };
        else if (how == "another byte")
            io.write = [](QFile &file, const QByteArray &bytes) { return file.write(QByteArray(bytes).replace('f', 'F')); };
        else if (how == "read back differs")
            io.readBack = [](QFile &file) { return file.readAll() + "!"; };
        else
            QVERIFY(QDir(folder->path()).mkdir(target = path("folder")));
        MkSafeFile::setIo(io);
        // The listing before the attempt, to show that no temporary file is left behind.
        const QStringList before = entries();

        MkMessageLog log;
        QString error;
        QVERIFY(!MkSafeFile::write(target, pieces, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Exactly one "cannot save" line is logged per failed write.
        QVERIFY2(log.all().filter("cannot save").size() == 1, qPrintable(log.all().join('\n')));
        QCOMPARE(content(path("Setting")), QByteArray("the old settings"));
        QCOMPARE(entries(), before);
    }

    void aFolderThatCannotTakeTheFileIsReported()
    {
        QString error;
        QVERIFY(!MkSafeFile::write(path("missing/job.sld"), "x", &error));
        QVERIFY2(error.contains("no file can be made"), qPrintable(error));
    }

    // Only names of the program's own pattern beside the target go: at the
    // next save of that file, or for a whole folder tree at start-up.
    void leftoversOfInterruptedSavesAreRemoved()
    {
        QVERIFY(QDir(folder->path()).mkpath("markfile/sub"));
        const QStringList left{".job.sld.z540-partial-Ab3dE9", ".other.sld.z540-partial-x1Y2z3",
                               "markfile/sub/.deep.sld.z540-partial-QQQQQQ"};
        // Each kept name breaks the pattern: no leading dot, an empty suffix, a suffix longer than
        // six characters, another suffix, or no target name.
        const QStringList kept{"job.sld.Ab3dE9", ".job.sld.z540-partial-", ".job.sld.z540-partial-toolong1",
                               "job.sld.backup", "z540-partial-abcdef"};
        for (const QString &name : left + kept)
            QVERIFY(put(path(name), "partial"));

        // Saving job.sld removes only the leftover of job.sld itself; that of other.sld stays.
        QVERIFY(MkSafeFile::write(path("job.sld"), "new"));
        QVERIFY(!QFileInfo::exists(path(left.at(0))));
        QVERIFY(QFileInfo::exists(path(left.at(1))));

        // The recursive sweep removes the two leftovers still there, other.sld's and the one in
        // markfile/sub.
        QCOMPARE(MkSafeFile::removeLeftovers(folder->path(), true), 2);
        for (const QString &name : left)
            QVERIFY2(!QFileInfo::exists(path(name)), qPrintable(name));
        for (const QString &name : kept)
            QVERIFY2(QFileInfo::exists(path(name)), qPrintable(name));
    }

    void ownerOnlyFilesAndKeptPermissions()
    {
        // Sets the umask to 022 so a new ordinary file gets 0666 minus 022, that is 0644; the old
        // mask is restored at the end.
        const mode_t mask = ::umask(022);
        QVERIFY(MkSafeFile::write(path("Permission.ini"), "digests", nullptr, MkSafeFile::OwnerOnly));
        QCOMPARE(mode(path("Permission.ini")), 0600);
        // Written again, even from a wider file, it is owner-only.
        QVERIFY(QFile::setPermissions(path("Permission.ini"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        QVERIFY(MkSafeFile::write(path("Permission.ini"), "digests 2", nullptr, MkSafeFile::OwnerOnly));
        QCOMPARE(mode(path("Permission.ini")), 0600);

        QVERIFY(MkSafeFile::write(path("job.sld"), "new"));
        QCOMPARE(mode(path("job.sld")), 0644);
        QVERIFY(QFile::setPermissions(path("job.sld"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(MkSafeFile::write(path("job.sld"), "newer"));
        // An ordinary write keeps the 0640 the existing file had instead of applying the umask
        // default.
        QCOMPARE(mode(path("job.sld")), 0640);
        ::umask(mask);
    }
};

QTEST_GUILESS_MAIN(tst_MkSafeFile)
#include "tst_MkSafeFile.moc"
