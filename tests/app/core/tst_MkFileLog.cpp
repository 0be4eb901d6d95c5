#include "MkClock.h"
#include "MkFileLog.h"
#include "MkProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString stamp = QStringLiteral("yyyy_MM_dd hh_mm_ss");

QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

Msg info(const QString &text)
{
    return Msg(QtInfoMsg, QMessageLogContext(), text);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A file in the log folder with the given modification time.
void plant(const QString &name, const QDateTime &modified)
{
    QFile file(MkFileLog::folder() + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old\r\n");
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}
} // namespace

// The log file sink in a temporary program folder, with the clock fixed.
class tst_MkFileLog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;

    QStringList logFiles() const { return QDir(MkFileLog::folder()).entryList(QDir::Files, QDir::Name); }

private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        QDir(MkFileLog::folder()).removeRecursively();
        QFile::remove(MkFileLog::folder());
    }

    void cleanup() { MkClock::setNow(QDateTime()); }

    void theFirstRecordNamesTheFile()
    {
        MkClock::setNow(at(QStringLiteral("2024-03-03T14:00:00")));
        MkFileLog sink;
        QVERIFY(!QDir(MkFileLog::folder()).exists());

        MkClock::setNow(at(QStringLiteral("2024-03-03T14:05:09")));
        sink.myMessageOutput(info(QString::fromUtf8("打标完成")));
        sink.myMessageOutput(Msg(QtWarningMsg, QMessageLogContext(), QStringLiteral("second line")));
        QCOMPARE(logFiles(), QStringList(QStringLiteral("2024_03_03 14_05_09.log")));
        // Written through at once: nothing waits in a buffer.
        QCOMPARE(contentOf(MkFileLog::folder() + QStringLiteral("/2024_03_03 14_05_09.log")),
                 QByteArray("2024-03-03 14:05:09.000 Info: \xe6\x89\x93\xe6\xa0\x87\xe5\xae\x8c\xe6\x88\x90\r\n"
                            "2024-03-03 14:05:09.000 Warning: second line\r\n"));
    }

    void aNewFileEveryTwoHours_data()
    {
        QTest::addColumn<int>("later");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("7199 s") << 7199 << QStringList(QStringLiteral("2024_03_03 08_00_00.log"));
        QTest::newRow("7200 s") << 7200
                                << QStringList({QStringLiteral("2024_03_03 08_00_00.log"),
                                                QStringLiteral("2024_03_03 10_00_00.log")});
    }
    void aNewFileEveryTwoHours()
    {
        QFETCH(int, later);
        QFETCH(QStringList, files);
        const QDateTime start = at(QStringLiteral("2024-03-03T08:00:00"));
        MkClock::setNow(start);
        MkFileLog sink;
        sink.write("first\r\n");
        MkClock::setNow(start.addSecs(later));
        sink.write("later\r\n");
        QCOMPARE(logFiles(), files);
        QVERIFY(contentOf(MkFileLog::folder() + QLatin1Char('/') + files.last()).endsWith("later\r\n"));
    }

    void aSecondFileInTheSameSecondContinuesTheFirst()
    {
        MkClock::setNow(at(QStringLiteral("2024-03-03T08:00:00")));
        {
            MkFileLog firstRun;
            firstRun.write("first run\r\n");
        }
        MkFileLog secondRun;
        secondRun.write("second run\r\n");
        QCOMPARE(contentOf(MkFileLog::fileName(MkClock::now())), QByteArray("first run\r\nsecond run\r\n"));
    }

    void aNewFileDeletesLogsOlderThanYesterday()
    {
        // Two midnights back is too old even when less than a day has passed.
        const QDateTime now = at(QStringLiteral("2024-03-03T00:00:30"));
        MkClock::setNow(now);
        QVERIFY(QDir().mkpath(MkFileLog::folder()));
        plant(QStringLiteral("notes.txt"), now.addDays(-30));
        plant(QStringLiteral("Z540.dmp"), now.addDays(-20));
        plant(QStringLiteral("2024_03_01 23_59_59.log"), at(QStringLiteral("2024-03-02T01:00:00")));
        plant(QStringLiteral("2024_03_02 00_00_00.log"), at(QStringLiteral("2024-03-02T02:00:00")));

        MkFileLog sink;
        sink.write("Info: new\r\n");
        QCOMPARE(logFiles(), QStringList({QStringLiteral("2024_03_02 00_00_00.log"),
                                          QStringLiteral("2024_03_03 00_00_30.log"), QStringLiteral("Z540.dmp"),
                                          QStringLiteral("notes.txt")}));
        const QString removed = QDir(MkFileLog::folder()).absoluteFilePath(QStringLiteral("2024_03_01 23_59_59.log"));
        QCOMPARE(contentOf(MkFileLog::fileName(now)),
                 "2024-03-03 00:00:30.000 remove log:" + removed.toUtf8() + "\r\nInfo: new\r\n");
    }

    // The clock set forward or back four days while the program logs: the
    // file it was writing, and every file of the run, stays; the files of
    // runs before go as their names say. A file named for a day the clock
    // has not reached stays, and holds up no purge though its time comes first.
    void aClockSetForwardOrBackKeepsTheRunsFiles_data()
    {
        QTest::addColumn<QString>("jump");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("forward") << QStringLiteral("2024-03-14T12:00:00")
                                 << QStringList({"2024_03_10 12_00_00.log", "2024_03_14 12_00_00.log",
                                                 "2024_03_20 08_00_00.log"});
        QTest::newRow("back") << QStringLiteral("2024-03-06T12:00:00")
                              << QStringList({"2024_03_06 12_00_00.log", "2024_03_09 20_00_00.log",
                                              "2024_03_10 12_00_00.log", "2024_03_20 08_00_00.log"});
    }
    void aClockSetForwardOrBackKeepsTheRunsFiles()
    {
        QFETCH(QString, jump);
        QFETCH(QStringList, files);
        const QDateTime start = at(QStringLiteral("2024-03-10T12:00:00"));
        MkClock::setNow(start);
        QVERIFY(QDir().mkpath(MkFileLog::folder()));
        plant(QStringLiteral("2024_03_20 08_00_00.log"), start.addDays(-10));
        plant(QStringLiteral("2024_03_08 09_00_00.log"), start.addDays(-2));
        plant(QStringLiteral("2024_03_09 20_00_00.log"), start.addSecs(-16 * 3600));

        MkFileLog sink;
        sink.write("first\r\n");
        QVERIFY(!logFiles().contains(QStringLiteral("2024_03_08 09_00_00.log")));
        MkClock::setNow(at(jump));
        sink.write("after the jump\r\n");
        MkClock::setNow(at(jump).addSecs(3 * 3600));
        sink.write("later\r\n");
        files << MkFileLog::fileName(at(jump).addSecs(3 * 3600)).section(QLatin1Char('/'), -1);
        files.sort();
        QCOMPARE(logFiles(), files);
        QVERIFY(contentOf(MkFileLog::fileName(start)).endsWith("first\r\n"));
        QVERIFY(contentOf(MkFileLog::fileName(at(jump))).endsWith("after the jump\r\n"));
    }

    // Room is made with the files of runs before first, then with this
    // run's in the order it wrote them, whatever their names say.
    void theSizeBoundTakesRunsBeforeFirstThenTheRunsOldest()
    {
        const qint64 limit = 16 * 1024;
        const QDateTime start = at(QStringLiteral("2024-03-10T12:00:00"));
        MkClock::setNow(start);
        QVERIFY(QDir().mkpath(MkFileLog::folder()));
        plant(QStringLiteral("2024_03_30 08_00_00.log"), start.addDays(-1));

        MkFileLog sink(limit);
        const QByteArray line = QByteArray(1000, 'x') + '\n';
        // Three files of this run, the clock set back a day for the second
        // and third: each fills to an eighth of the bound.
        for (const QDateTime &moment : {start, start.addDays(-1), start.addDays(-1).addSecs(7200)}) {
            MkClock::setNow(moment);
            for (int i = 0; i < 2; ++i)
                sink.write(line);
        }
        QCOMPARE(logFiles(), QStringList({"2024_03_09 12_00_00.log", "2024_03_09 14_00_00.log",
                                          "2024_03_10 12_00_00.log", "2024_03_30 08_00_00.log"}));
        // Six more: the ninth file needs the room of two, the planted one's
        // and then that of the run's first.
        for (int file = 2; file < 8; ++file) {
            MkClock::setNow(start.addDays(-1).addSecs(7200 * file));
            for (int i = 0; i < 2; ++i)
                sink.write(line);
        }
        const QStringList left = logFiles();
        QVERIFY2(!left.contains(QStringLiteral("2024_03_30 08_00_00.log")), qPrintable(left.join(", ")));
        QVERIFY2(!left.contains(QStringLiteral("2024_03_10 12_00_00.log")), qPrintable(left.join(", ")));
        QVERIFY2(left.contains(QStringLiteral("2024_03_09 12_00_00.log")), qPrintable(left.join(", ")));
    }

    // However much is logged, the log files stay within the folder's bound:
    // a file ends at an eighth of it and the oldest files go first. Other
    // files neither count nor go.
    void theFolderKeepsItsSizeBound()
    {
        const qint64 limit = 80 * 1024;
        QDateTime now = at(QStringLiteral("2024-03-03T08:00:00"));
        MkClock::setNow(now);
        QVERIFY(QDir().mkpath(MkFileLog::folder()));
        plant(QStringLiteral("notes.txt"), now.addDays(-30));
        for (const QString &name : {QStringLiteral("2024_03_02 10_00_00.log"), QStringLiteral("2024_03_03 06_00_00.log")}) {
            QFile planted(MkFileLog::folder() + QLatin1Char('/') + name);
            QVERIFY(planted.open(QIODevice::WriteOnly));
            planted.write(QByteArray(40 * 1024, 'o'));
        }

        MkFileLog sink(limit);
        const QByteArray line = QByteArray(999, 'x') + '\n';
        for (int i = 0; i < 300; ++i) {
            now = now.addSecs(1);
            MkClock::setNow(now);
            sink.write(line);
            qint64 logs = 0;
            for (const QFileInfo &file : QDir(MkFileLog::folder()).entryInfoList({QStringLiteral("*.log")}, QDir::Files))
                logs += file.size();
            QVERIFY2(logs <= limit, qPrintable(QString::number(logs)));
        }
        const QStringList files = logFiles();
        QVERIFY(files.contains(QStringLiteral("notes.txt")));
        QVERIFY(!files.contains(QStringLiteral("2024_03_02 10_00_00.log")));
        QVERIFY2(files.size() >= 8, qPrintable(files.join(", ")));
        // The newest file holds the last line.
        QVERIFY(contentOf(MkFileLog::folder() + QLatin1Char('/') + files.at(files.size() - 2)).endsWith(line));
    }

    // A sync says whether every line since the last one got to the file.
    void anUnwritableFolderDropsLinesUntilItCanWrite()
    {
        MkClock::setNow(at(QStringLiteral("2024-03-03T08:00:00")));
        // A plain file where the folder should be: no folder can be made.
        QFile blocker(MkFileLog::folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        MkFileLog sink;
        sink.write("lost\r\n");
        sink.write("lost too\r\n");
        QVERIFY(QFileInfo(MkFileLog::folder()).isFile());
        QVERIFY(!sink.sync());

        QVERIFY(blocker.remove());
        MkClock::setNow(at(QStringLiteral("2024-03-03T08:00:05")));
        sink.write("kept\r\n");
        QVERIFY(sink.sync());
        QCOMPARE(logFiles(), QStringList(QStringLiteral("2024_03_03 08_00_00.log")));
        QCOMPARE(contentOf(MkFileLog::fileName(at(QStringLiteral("2024-03-03T08:00:00")))), QByteArray("kept\r\n"));
    }
};

QTEST_GUILESS_MAIN(tst_MkFileLog)
#include "tst_MkFileLog.moc"
