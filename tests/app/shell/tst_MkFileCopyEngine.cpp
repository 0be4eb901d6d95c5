/*
 * Tests MkFileCopyEngine through its static helpers (freeFileName, nextChunk) and through copyData
 * and pasteItems on real folders. Each test gets an emptied temporary folder from init, and
 * cleanup clears any fixed MkClock time. TimedSink and FailingSource stand in for a medium of
 * known speed and for a medium that fails mid-read. Tests use the write, read and tree helpers to
 * set up and inspect the folder, and compare results with exact byte arrays and sorted listings.
 * pasteItems is checked by its return value, where 0 means no item failed, and by what it leaves
 * in both the source and the destination folders.
 */
#include "MkClock.h"
#include "MkFileCopyEngine.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A destination that records the size of each write and lets the clock run
// on by a fixed time per write, as a medium of a known speed would.
class TimedSink : public QIODevice
{
public:
    explicit TimedSink(qint64 msPerWrite)
        : perWrite(msPerWrite)
    {
        // Opened in the constructor, so that the engine can write to it at once without opening
        // it.
        open(QIODevice::WriteOnly);
    }

    // One entry per writeData call, in order: the chunk sizes the engine chose.
    QList<qint64> writes;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        writes.append(size);
        // Moves the shared fake clock forward, so the engine sees each chunk take exactly perWrite
        // milliseconds, however fast the real write is.
        MkClock::setNow(MkClock::now().addMSecs(perWrite));
        return size;
    }

private:
    qint64 perWrite;
};

// A source of the given size whose reads fail after the first failAfter bytes.
class FailingSource : public QIODevice
{
public:
    FailingSource(qint64 size, qint64 failAfter)
        : total(size)
        , limit(failAfter)
    {
        open(QIODevice::ReadOnly);
    }

    // Random access with a known size lets the engine compute progress against size().
    bool isSequential() const override { return false; }
    qint64 size() const override { return total; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        // pos() is advanced by QIODevice after each successful read, so reads succeed until limit
        // bytes have been delivered and every later read fails.
        if (pos() >= limit) {
            setErrorString(QStringLiteral("medium removed"));
            return -1;
        }
        // Serves only up to the limit. With limit 1 MiB + 10, a 1 MiB read succeeds whole and the
        // next read gets at most the 10 bytes left.
        const qint64 n = qMin(max, limit - pos());
        memset(data, 'x', size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 total;
    qint64 limit;
};
} // namespace

// Pasting files and folders: numbered names, chunk sizes, what a copy or a
// move leaves behind, and failures that must not lose a byte.
class tst_MkFileCopyEngine : public QObject
{
    Q_OBJECT

private:
    // One member for the whole test object, so init empties and recreates it before each test
    // rather than relying on a fresh directory.
    QTemporaryDir folder;

    QString path(const QString &relative) const { return folder.filePath(relative); }

    void write(const QString &relative, const QByteArray &data)
    {
        // Makes the parent folders first, so a nested path such as "from/job/sub/y.sld" can be
        // written in one call.
        QVERIFY(QDir().mkpath(QFileInfo(path(relative)).path()));
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(data), qint64(data.size()));
    }

    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        // A marker instead of an empty array, so a missing file never compares equal to an empty
        // one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Every file and folder under the test folder, relative and sorted, folders ending in "/".
    QStringList tree(const QString &relative = QString()) const
    {
        QStringList entries;
        // Hidden and System make dot-files and special entries such as links show up, so a
        // left-behind ".hidden" or link fails the comparison.
        QDirIterator it(path(relative), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        const QDir base(path(relative));
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            // A link to a folder gets no "/" because of the isSymLink check, which is how
            // linkedFoldersAreNotDescended tells the link "job/loop" from a real folder.
            entries << base.relativeFilePath(info.filePath()) + (info.isDir() && !info.isSymLink() ? "/" : "");
        }
        entries.sort();
        return entries;
    }

    static QByteArray pattern(int size)
    {
        // The i / 977 term keeps the bytes from repeating every 256 positions, so data copied to a
        // wrong offset does not compare equal by accident.
        QByteArray data(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            data[i] = char((i * 131 + i / 977) & 0xff);
        return data;
    }

private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        // Empties whatever the previous test left, because the same QTemporaryDir serves every
        // test.
        QDir(folder.path()).removeRecursively();
        QVERIFY(QDir().mkpath(folder.path()));
    }

    // Each test that fixes the clock leaves it fixed; passing an empty QDateTime here hands
    // MkClock back to real time.
    void cleanup() { MkClock::setNow(QDateTime()); }

    void freeNameNumbersTheBaseName_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("free");
        QTest::newRow("nothing there") << QStringList() << "a.sld" << "a.sld";
        QTest::newRow("a.sld and a1.sld taken") << QStringList{"a.sld", "a1.sld"} << "a.sld" << "a2.sld";
        // Numbering uses the name up to its first dot and only the last suffix, so "a.b.sld" gives
        // "a1.sld".
        QTest::newRow("base up to the first dot") << QStringList{"a.b.sld"} << "a.b.sld" << "a1.sld";
        // With no suffix the number still comes before an empty suffix, which leaves a trailing
        // dot: "readme1.".
        QTest::newRow("no suffix keeps the dot") << QStringList{"readme"} << "readme" << "readme1.";
        // "@" marks an entry made as a link to a missing "gone"; the name counts as taken even
        // though the link leads nowhere.
        QTest::newRow("a dangling link counts") << QStringList{"@x.sld"} << "x.sld" << "x1.sld";
    }

    void freeNameNumbersTheBaseName()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, wanted);
        QFETCH(QString, free);
        for (const QString &name : present) {
            // Entries starting with "@" become dangling symlinks, the rest become one-byte files.
            if (name.startsWith('@'))
                QVERIFY(QFile::link(path("gone"), path(name.mid(1))));
            else
                write(name, "x");
        }
        QCOMPARE(MkFileCopyEngine::freeFileName(path(wanted)), path(free));
    }

    void chunkAimsAtATenthOfASecond_data()
    {
        QTest::addColumn<qint64>("chunk");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<qint64>("next");
        // nextChunk(chunk, elapsed) aims at 100 ms per chunk: between 90 and 110 ms it keeps the
        // size, outside that it scales by 100 / elapsed, at most doubling or halving, within 64
        // KiB and 64 MiB.
        const qint64 MiB = 1024 * 1024;
        QTest::newRow("50 ms doubles") << MiB << qint64(50) << 2 * MiB;
        QTest::newRow("25 ms doubles only") << MiB << qint64(25) << 2 * MiB;
        // 0 ms takes the doubling cap rather than dividing by zero.
        QTest::newRow("0 ms doubles") << MiB << qint64(0) << 2 * MiB;
        QTest::newRow("200 ms halves") << MiB << qint64(200) << MiB / 2;
        QTest::newRow("1 s halves only") << MiB << qint64(1000) << MiB / 2;
        QTest::newRow("90 ms keeps") << MiB << qint64(90) << MiB;
        QTest::newRow("95 ms keeps") << MiB << qint64(95) << MiB;
        QTest::newRow("110 ms keeps") << MiB << qint64(110) << MiB;
        // 1 MiB * 100 / 111 = 944663 bytes; the 89 ms row gives 1178175 bytes.
        QTest::newRow("111 ms scales") << MiB << qint64(111) << qint64(MiB * 100.0 / 111.0);
        QTest::newRow("89 ms scales") << MiB << qint64(89) << qint64(MiB * 100.0 / 89.0);
        // 100 KiB at 400 ms halves to 50 KiB, which is raised to the 64 KiB floor.
        QTest::newRow("floor 64 KiB") << 100 * 1024LL << qint64(400) << 64 * 1024LL;
        // 48 MiB at 10 ms doubles to 96 MiB, which is cut to the 64 MiB ceiling.
        QTest::newRow("ceiling 64 MiB") << 48 * MiB << qint64(10) << 64 * MiB;
    }

    void chunkAimsAtATenthOfASecond()
    {
        QFETCH(qint64, chunk);
        QFETCH(qint64, elapsed);
        QFETCH(qint64, next);
        QCOMPARE(MkFileCopyEngine::nextChunk(chunk, elapsed), next);
    }

    void aFastMediumTakesThreeMebibytesInTwoChunks()
    {
        MkClock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
        // 3 MiB with a 50 ms medium: the first 1 MiB chunk takes 50 ms, so the next chunk doubles
        // to 2 MiB and takes the rest.
        QByteArray data = pattern(3 * 1024 * 1024);
        QBuffer source(&data);
        QVERIFY(source.open(QIODevice::ReadOnly));
        TimedSink sink(50);
        MkFileCopyEngine engine;
        QSignalSpy progress(&engine, &MkFileCopyEngine::progressChanged);
        QVERIFY(engine.copyData(source, sink));
        QCOMPARE(sink.writes, (QList<qint64>{1024 * 1024, 2 * 1024 * 1024}));
        QCOMPARE(progress.count(), 2);
        // 1 MiB of 3 MiB is 33.3 %, reported as 33; the second signal reports the end as 100.
        QCOMPARE(progress.at(0).at(0).toInt(), 33);
        QCOMPARE(progress.at(1).at(0).toInt(), 100);
    }

    void aSourceFailingMidReadIsReported()
    {
        // The source claims 3 MiB but fails just past 1 MiB.
        FailingSource source(3 * 1024 * 1024, 1024 * 1024 + 10);
        QBuffer destination;
        QVERIFY(destination.open(QIODevice::WriteOnly));
        MkFileCopyEngine engine;
        QVERIFY(!engine.copyData(source, destination));
        // Only the first full chunk reaches the destination; the 10 bytes read before the failure
        // are not written.
        QCOMPARE(destination.size(), qint64(1024 * 1024));
    }

    void anEmptyFileGivesAnEmptyCopyAndNoProgress()
    {
        write("from/empty.sld", QByteArray());
        QVERIFY(QDir().mkpath(path("to")));
        MkFileCopyEngine engine;
        QSignalSpy progress(&engine, &MkFileCopyEngine::progressChanged);
        QSignalSpy current(&engine, &MkFileCopyEngine::currentFileChanged);
        QCOMPARE(engine.pasteItems(path("to"), path("from"), {"empty.sld"}, MkFileCopyEngine::Copy), 0);
        QVERIFY(QFileInfo(path("to/empty.sld")).isFile());
        QCOMPARE(QFileInfo(path("to/empty.sld")).size(), qint64(0));
        // With no bytes there is nothing to report as a percentage, yet the file is still
        // announced once by its absolute destination path.
        QCOMPARE(progress.count(), 0);
        QCOMPARE(current.count(), 1);
        QCOMPARE(current.at(0).at(0).toString(), QFileInfo(path("to/empty.sld")).absoluteFilePath());
    }

    void copyNumbersAFileThatIsThere()
    {
        write("from/a.sld", "new");
        write("to/a.sld", "old");
        write("to/a1.sld", "older");
        MkFileCopyEngine engine;
        QCOMPARE(engine.pasteItems(path("to"), path("from"), {"a.sld"}, MkFileCopyEngine::Copy), 0);
        // "a.sld" and "a1.sld" are both taken, so the copy lands in "a2.sld" and neither old file
        // is overwritten.
        QCOMPARE(read("to/a2.sld"), QByteArray("new"));
        QCOMPARE(read("to/a.sld"), QByteArray("old"));
        QCOMPARE(read("from/a.sld"), QByteArray("new"));
    }

    void foldersMergeAndLeaveHiddenEntries_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QStringList>("left");
        // A copy leaves the source whole. A move removes the moved files but keeps ".hidden" and
        // the folders that still hold it.
        QTest::newRow("copy") << int(MkFileCopyEngine::Copy)
                              << QStringList{"from/", "from/job/", "from/job/.hidden", "from/job/sub/",
                                             "from/job/sub/y.sld", "from/job/x.sld"};
        QTest::newRow("move") << int(MkFileCopyEngine::Move)
                              << QStringList{"from/", "from/job/", "from/job/.hidden"};
    }

    void foldersMergeAndLeaveHiddenEntries()
    {
        QFETCH(int, operation);
        QFETCH(QStringList, left);
        // Just over 2 MiB, so the copy of x.sld spans several chunks.
        const QByteArray big = pattern(2 * 1024 * 1024 + 5);
        write("from/job/x.sld", big);
        write("from/job/sub/y.sld", "y");
        write("from/job/.hidden", "h");
        write("to/job/x.sld", "x before");
        QVERIFY(QDir().mkpath(path("to/job/sub")));

        MkFileCopyEngine engine;
        QCOMPARE(engine.pasteItems(path("to"), path("from"), {"job"}, operation), 0);
        // Folders merge into the existing "to/job": the clashing x.sld is copied as x1.sld, the
        // existing "sub" is reused, and ".hidden" is not copied.
        QCOMPARE(tree("to"), (QStringList{"job/", "job/sub/", "job/sub/y.sld", "job/x.sld", "job/x1.sld"}));
        QCOMPARE(read("to/job/x1.sld"), big);
        QCOMPARE(read("to/job/x.sld"), QByteArray("x before"));
        QCOMPARE(tree().filter(QRegularExpression("^from")), left);
    }

    void aCutIntoItsOwnFolderKeepsOnlyTheNumberedName()
    {
        write("here/a.sld", "a");
        MkFileCopyEngine engine;
        // Moving into the folder the file already sits in still takes a free numbered name; the
        // old name is gone afterwards.
        QCOMPARE(engine.pasteItems(path("here"), path("here"), {"a.sld"}, MkFileCopyEngine::Move), 0);
        QCOMPARE(tree("here"), QStringList{"a1.sld"});
        QCOMPARE(read("here/a1.sld"), QByteArray("a"));
    }

    void failuresKeepEverySourceByte_data()
    {
        QTest::addColumn<QString>("into");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("failed");
        QTest::addColumn<QStringList>("made");
        // "to/job" is a plain file, so the folder "job" cannot be merged there; the file stays as
        // the only entry.
        QTest::newRow("folder onto a file of its name") << "to" << "job" << 1 << QStringList{"job"};
        QTest::newRow("folder into itself") << "from/job" << "job" << 1 << QStringList{};
        QTest::newRow("folder below itself") << "from/job/deep" << "job" << 1 << QStringList{};
        QTest::newRow("file into a missing folder") << "nowhere" << "a.sld" << 1 << QStringList{};
        QTest::newRow("name that is not there") << "to" << "ghost.sld" << 1 << QStringList{"job"};
    }

    // Every row is a Move that must fail; afterwards the source tree and its bytes must be exactly
    // as before.
    void failuresKeepEverySourceByte()
    {
        QFETCH(QString, into);
        QFETCH(QString, name);
        QFETCH(int, failed);
        QFETCH(QStringList, made);
        write("from/job/x.sld", "x");
        write("from/job/deep/y.sld", "y");
        write("from/a.sld", "a");
        write("to/job", "a file");
        const QStringList before = tree("from");

        MkFileCopyEngine engine;
        QCOMPARE(engine.pasteItems(path(into), path("from"), {name}, MkFileCopyEngine::Move), failed);
        QCOMPARE(tree("from"), before);
        QCOMPARE(read("from/job/x.sld"), QByteArray("x"));
        QCOMPARE(read("from/a.sld"), QByteArray("a"));
        // Only destinations that exist and lie outside "from" are listed, because a listing inside
        // "from" is already covered by the tree comparison.
        if (QFileInfo(path(into)).isDir() && !into.startsWith("from"))
            QCOMPARE(QDir(path(into)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), made);
    }

    void linkedFoldersAreNotDescended()
    {
        write("from/job/x.sld", "x");
        // "loop" links back to the folder that holds it, so following it would recurse without
        // end.
        QVERIFY(QFile::link(path("from/job"), path("from/job/loop")));
        QVERIFY(QDir().mkpath(path("to")));
        MkFileCopyEngine engine;
        // The move counts as failed: x.sld is moved, but the link is neither followed nor moved,
        // so "job" and "loop" stay in the source.
        QCOMPARE(engine.pasteItems(path("to"), path("from"), {"job"}, MkFileCopyEngine::Move), 1);
        QCOMPARE(tree("to"), (QStringList{"job/", "job/x.sld"}));
        QCOMPARE(tree("from"), (QStringList{"job/", "job/loop"}));
    }

    void aMoveKeepsTheSourceWhenTheCopyDoesNotReadBackEqual()
    {
        const QByteArray data = pattern(3 * 1024 * 1024);
        write("from/big.sld", data);
        QVERIFY(QDir().mkpath(path("to")));
        MkFileCopyEngine engine;
        // The source changes under the copy after its first chunk.
        connect(&engine, &MkFileCopyEngine::progressChanged, this, [this](int percent) {
            if (percent < 100) {
                QFile file(path("from/big.sld"));
                QVERIFY(file.open(QIODevice::ReadWrite));
                file.write("changed");
            }
        });
        QCOMPARE(engine.pasteItems(path("to"), path("from"), {"big.sld"}, MkFileCopyEngine::Move), 1);
        // The copy does not read back equal to the source, so the move keeps the source and leaves
        // no partial copy in "to".
        QCOMPARE(tree("to"), QStringList());
        QByteArray expected = data;
        expected.replace(0, 7, "changed");
        QCOMPARE(read("from/big.sld"), expected);
    }

    void aMoveOfAWholeTreeIsExact()
    {
        // 5 MiB + 3 bytes, so the move copies several chunks and a final odd-sized one; the empty
        // folder must be moved too.
        const QByteArray big = pattern(5 * 1024 * 1024 + 3);
        write("from/job/big.bin", big);
        write("from/job/a/b/c.sld", "c");
        QVERIFY(QDir().mkpath(path("from/job/empty")));
        QVERIFY(QDir().mkpath(path("to")));
        MkFileCopyEngine engine;
        QCOMPARE(engine.pasteItems(path("to"), path("from"), {"job"}, MkFileCopyEngine::Move), 0);
        QCOMPARE(tree("from"), QStringList());
        QCOMPARE(tree("to"), (QStringList{"job/", "job/a/", "job/a/b/", "job/a/b/c.sld", "job/big.bin", "job/empty/"}));
        QCOMPARE(read("to/job/big.bin"), big);
    }
};

QTEST_MAIN(tst_MkFileCopyEngine)
#include "tst_MkFileCopyEngine.moc"
