/*
 * Tests the logging pipeline end to end: records reach MkLogMag either through push and pushOnDisk
 * or through Qt's logging macros via MkMessageHandler. The manager hands each record to TestSink
 * instances built by sinkInto, and each sink copies what it gets into a shared Received that
 * outlives the manager. A gated Received blocks the worker inside myMessageOutput until the test
 * releases passage, so the test can fill the queue on purpose; entered tells it when the worker
 * holds a record. HandlerInstalled places catchCommandLine beneath the pipeline's handler so tests
 * can see what would reach the command line. main either runs the tests or, given "--fatal-in" and
 * a folder, runs fatalChild so one test can watch a process die.
 */
#include "MkClock.h"
#include "MkLog.h"
#include "MkLogMag.h"
#include "MkMessageHandler.h"
#include "MkProgramFolder.h"
#include "MkTestWait.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {
// Its name matches the default category of record(), so records built by hand and records logged
// through the macros carry the same category.
Q_LOGGING_CATEGORY(lcTest, "Z540.LogTest")

Msg record(int type, const QString &text, const char *category = "Z540.LogTest", const char *file = nullptr,
           int line = 0, const char *function = nullptr)
{
    // QMessageLogContext only points at file, function and category, so whatever Msg keeps must
    // outlive these arguments; recordsKeepTheirOwnCopyOfTheCategory checks this for the category.
    const QMessageLogContext context(file, line, function, category);
    return Msg(QtMsgType(type), context, text);
}

// What a test sink received. While gated, each record waits in the sink for
// the test to let it through, so the test can fill the manager's queue.
class Received
{
public:
    // Ungated by default: records pass straight through, and passage is never waited on.
    explicit Received(bool gated = false) : gated(gated) {}

    // Returns a copy taken under the lock, so the test can read while the worker thread is still
    // appending.
    QList<Msg> records()
    {
        QMutexLocker lock(&mutex);
        return all;
    }
    QStringList texts()
    {
        QStringList texts;
        for (const Msg &msg : records())
            texts << msg.msg;
        return texts;
    }

    // Fixed at construction, so the worker thread can read it without taking the mutex.
    const bool gated;
    // Read on the worker thread without the lock; tests set it before the manager exists.
    bool echo = false;
    // Released once per record on entry, before the gate, so a tryAcquire tells the test the
    // worker is now inside the sink.
    QSemaphore entered;
    // One permit lets one record through a gated sink; tests release 1000 to open it for the rest
    // of the test.
    QSemaphore passage;
    // Guards all and syncedAfter, which the worker writes and the test reads.
    QMutex mutex;
    QList<Msg> all;
    // How many records the sink held at each sync.
    QList<int> syncedAfter;
};

// The manager owns its sinks and closes them when it stops; the test keeps what they received.
class TestSink : public MkLog
{
public:
    // Shares ownership of Received, so the data survives when the manager deletes the sink.
    explicit TestSink(std::shared_ptr<Received> received) : received(std::move(received)) {}

    // The steps run in order: signal entry, wait at the gate, optionally log from inside the sink,
    // then record the message. The echo warning is issued before the lock is taken.
    void myMessageOutput(Msg msg) override
    {
        received->entered.release();
        if (received->gated)
            received->passage.acquire();
        if (received->echo)
            qCWarning(lcTest) << "a sink's own message";
        QMutexLocker lock(&received->mutex);
        received->all.append(msg);
    }
    // Records how many messages had arrived at this sync; the disk test compares these counts.
    bool sync() override
    {
        QMutexLocker lock(&received->mutex);
        received->syncedAfter << received->all.size();
        return true;
    }

private:
    std::shared_ptr<Received> received;
};

// Each call builds one new TestSink. Every sink made by one factory feeds the same Received,
// because the lambda holds its own shared_ptr.
MkLogMag::SinkFactory sinkInto(const std::shared_ptr<Received> &received)
{
    return [received] { return QList<MkLog *>{new TestSink(received)}; };
}

// Catches what reaches the handler installed before messageHandler, as the command line would.
QStringList &commandLine()
{
    // Function-local static, so the plain function pointer catchCommandLine can reach it;
    // HandlerInstalled clears it for each test.
    static QStringList lines;
    return lines;
}
void catchCommandLine(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Formats lines as "Warning: loud", the form the tests compare against.
    commandLine() << QString::fromLatin1(MkLog::levelName(type)) + QStringLiteral(": ") + text;
}

// With the pipeline's handler installed over catchCommandLine while it lives.
class HandlerInstalled
{
public:
    // catchCommandLine goes in first, so it is the handler already in place when
    // MkMessageHandler::install runs; the previous handler is kept for the destructor.
    HandlerInstalled()
    {
        commandLine().clear();
        testHandler = qInstallMessageHandler(catchCommandLine);
        MkMessageHandler::install();
    }
    // Undoes the constructor in reverse order and turns command-line Debug off again, so the next
    // test starts quiet. Declared after the manager in each test, it is destroyed before the
    // manager.
    ~HandlerInstalled()
    {
        MkMessageHandler::restore();
        MkMessageHandler::setDebugToCommandLine(false);
        qInstallMessageHandler(testHandler);
    }

private:
    QtMessageHandler testHandler;
};

// The child run of fatalRecordReachesTheFile: writes one fatal message and dies.
int fatalChild(int argc, char **argv)
{
    // argv[2] is the folder the parent prepared; the default-built manager writes its log there.
    // qFatal aborts, so the return is never reached and the parent sees a crash exit.
    QCoreApplication app(argc, argv);
    MkProgramFolder::setPath(QString::fromLocal8Bit(argv[2]));
    MkLogMag manager;
    MkMessageHandler::install();
    qFatal("the last words %d", 42);
    return 0;
}
} // namespace

// Log records, their text line, the log manager and the message handler.
class tst_MkLogMag : public QObject
{
    Q_OBJECT

private slots:
    void formatGivesOneUtf8Line_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withOrigin");
        QTest::addColumn<QByteArray>("line");

        // Each line begins with the record's own time.
        const QByteArray at = "2024-03-03 14:05:09.120 ";
        QTest::newRow("debug") << int(QtDebugMsg) << "ready" << true << at + "Debug: ready\r\n";
        QTest::newRow("info") << int(QtInfoMsg) << "ready" << true << at + "Info: ready\r\n";
        QTest::newRow("warning") << int(QtWarningMsg) << "ready" << true << at + "Warning: ready\r\n";
        // Only Fatal lines carry their origin, so a Critical line with no origin looks like the
        // lower levels.
        QTest::newRow("critical") << int(QtCriticalMsg) << "ready" << false << at + "Critical: ready\r\n";
        QTest::newRow("fatal with origin")
            << int(QtFatalMsg) << "gone" << true << at + "Fatal: gone (MkDevice.cpp:17, void MkDevice::run())\r\n";
        QTest::newRow("fatal without origin") << int(QtFatalMsg) << "gone" << false << at + "Fatal: gone (:0, )\r\n";
        // The expected bytes are the text's UTF-8 encoding, with no escaping or other conversion.
        QTest::newRow("chinese") << int(QtWarningMsg) << QString::fromUtf8("打标完成")
                                 << false << at + "Warning: \xe6\x89\x93\xe6\xa0\x87\xe5\xae\x8c\xe6\x88\x90\r\n";
    }
    void formatGivesOneUtf8Line()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(bool, withOrigin);
        QFETCH(QByteArray, line);
        // The clock is fixed only while the record is built and reset before format runs. The
        // fixed time in the expected line shows that the record stamps its own time at
        // construction.
        MkClock::setNow(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9, 120)));
        const Msg msg = withOrigin ? record(type, text, "Z540.LogTest", "MkDevice.cpp", 17, "void MkDevice::run()")
                                   : record(type, text);
        MkClock::setNow(QDateTime());
        // format is called on a sink that no manager owns, so it is tested without the pipeline.
        TestSink sink(std::make_shared<Received>());
        QCOMPARE(sink.format(msg), line);
    }

    void recordsKeepTheirOwnCopyOfTheCategory()
    {
        // Gated, so the record is still waiting in the manager while its category object is
        // destroyed and its name overwritten.
        auto sink = std::make_shared<Received>(true);
        MkLogMag manager(sinkInto(sink));
        HandlerInstalled handler;
        {
            QByteArray name("Z540.LogShortLived");
            auto category = std::make_unique<QLoggingCategory>(name.constData());
            QLoggingCategory &shortLived = *category;
            qCWarning(shortLived) << "from a category that goes away";
            // Deleting the category and overwriting the name bytes turns any pointer into them
            // stale before the sink reads the record.
            category.reset();
            name.fill('x');
        }
        // Lets the one waiting record through; stop then drains the rest.
        sink->passage.release();
        manager.stop();
        QCOMPARE(sink->records().size(), 1);
        QCOMPARE(sink->records().first().category, QByteArray("Z540.LogShortLived"));
    }

    void aFullQueueCountsTheLostRecords()
    {
        auto sink = std::make_shared<Received>(true);
        MkLogMag manager(sinkInto(sink));
        // Each from a line of its own: none repeats another.
        int line = 0;
        auto push = [&manager, &line](int type, const QString &text, const char *category) {
            Msg msg = record(type, text, category, "tst_MkLogMag.cpp", ++line);
            manager.push(msg);
        };

        push(QtInfoMsg, QStringLiteral("held by the sink"), "Z540.LogTest");
        // Waits until the worker holds the first record, so the queue is empty before the 100
        // pushes.
        QVERIFY(sink->entered.tryAcquire(1, 5000));
        for (int i = 0; i < 100; ++i)
            push(QtDebugMsg, QStringLiteral("queued %1").arg(i), "Z540.LogTest");
        push(QtCriticalMsg, QStringLiteral("refused"), "Z540.LogRefused");
        push(QtCriticalMsg, QStringLiteral("refused again"), "Z540.LogRefused");

        // The sink takes one; the next push fits, and the one after starts counting at 2 again.
        sink->passage.release();
        QVERIFY(sink->entered.tryAcquire(1, 5000));
        push(QtInfoMsg, QStringLiteral("fits"), "Z540.LogTest");
        push(QtWarningMsg, QStringLiteral("refused later"), "Z540.LogLater");

        sink->passage.release(1000);
        manager.stop();
        const QList<Msg> got = sink->records();
        // 102 records arrive: the held one, queued 0 to 98, then two count records. The count of 3
        // carries the type and category of the last refused push, and the count of 2 carries those
        // of "refused later".
        QCOMPARE(got.size(), 102);
        QCOMPARE(got.at(0).msg, QStringLiteral("held by the sink"));
        for (int i = 0; i < 99; ++i)
            QCOMPARE(got.at(1 + i).msg, QStringLiteral("queued %1").arg(i));
        QCOMPARE(got.at(100).msg, QStringLiteral("log lost msg 3\r\n"));
        QCOMPARE(got.at(100).type, int(QtCriticalMsg));
        QCOMPARE(got.at(100).category, QByteArray("Z540.LogRefused"));
        QCOMPARE(got.at(101).msg, QStringLiteral("log lost msg 2\r\n"));
        QCOMPARE(got.at(101).type, int(QtWarningMsg));
        QCOMPARE(got.at(101).category, QByteArray("Z540.LogLater"));
    }

    // A line for the disk is synced by the sinks once they took it, and
    // neither a repeat nor a full queue holds it back or takes its place;
    // the caller knows whether it got there in time. The last lines are
    // synced as the manager stops.
    void aLineForTheDiskIsSyncedAndNeverGivesWay()
    {
        auto sink = std::make_shared<Received>(true);
        MkLogMag manager(sinkInto(sink));
        Msg held = record(QtInfoMsg, QStringLiteral("job takes 7"), "Z540.LogTest", "tst_MkLogMag.cpp", 1);
        manager.push(held);
        // The worker is now blocked on the first record, and the 99 pushes after it fill the
        // queue.
        QVERIFY(sink->entered.tryAcquire(1, 5000));
        for (int i = 0; i < 99; ++i) {
            Msg msg = record(QtDebugMsg, QStringLiteral("queued %1").arg(i), "Z540.LogTest", "tst_MkLogMag.cpp", 2 + i);
            manager.push(msg);
        }
        // The same line from the same place: a repeat, were it not for the disk.
        QVERIFY(!manager.pushOnDisk(held, 0));
        Msg refused = record(QtWarningMsg, QStringLiteral("refused"), "Z540.LogTest", "tst_MkLogMag.cpp", 200);
        manager.push(refused);
        manager.push(refused);
        sink->passage.release(1000);
        // With the gate open, the sink takes it within LongMs, so the call reports true.
        QVERIFY(manager.pushOnDisk(held, MkTestWait::LongMs));
        manager.stop();

        const QStringList texts = sink->texts();
        QCOMPARE(texts.size(), 103);
        QCOMPARE(texts.at(100), QStringLiteral("job takes 7"));
        QCOMPARE(texts.at(101), QStringLiteral("log lost msg 3\r\n"));
        QCOMPARE(texts.at(102), QStringLiteral("job takes 7"));
        // Synced for each line for the disk, and as the manager stops.
        QCOMPARE(sink->syncedAfter, QList<int>({101, 103, 103}));
    }

    void stopDrainsTheQueueAndReturnsWhenItIsEmpty()
    {
        {
            // An idle manager must stop promptly: its thread is finished and stop returns well
            // under two seconds.
            MkLogMag manager(sinkInto(std::make_shared<Received>()));
            QElapsedTimer timer;
            timer.start();
            manager.stop();
            QVERIFY(manager.isFinished());
            QVERIFY(timer.elapsed() < 2000);
        }
        auto sink = std::make_shared<Received>(true);
        MkLogMag manager(sinkInto(sink));
        // Each record has its own line number, so no record counts as a repeat of another.
        for (int i = 0; i < 30; ++i) {
            Msg msg = record(QtInfoMsg, QString::number(i), "Z540.LogTest", "tst_MkLogMag.cpp", i + 1);
            manager.push(msg);
        }
        // The gate opens only now, so all 30 records are still queued when stop begins draining.
        sink->passage.release(1000);
        manager.stop();
        QCOMPARE(sink->records().size(), 30);
        Msg late = record(QtInfoMsg, QStringLiteral("after stop"));
        // A push after stop is dropped: the sink still holds 30.
        manager.push(late);
        QCOMPARE(sink->records().size(), 30);
    }

    void recordsFromSeveralThreadsKeepTheirOrder()
    {
        auto sink = std::make_shared<Received>();
        MkLogMag manager(sinkInto(sink));
        HandlerInstalled handler;
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            // Letters, not numbers: records that differ only in their
            // numbers repeat one message.
            threads << QThread::create([t] {
                for (int i = 0; i < 20; ++i)
                    qCInfo(lcTest, "thread %c record %c", 'A' + t, 'a' + i);
            });
            threads.last()->start();
        }
        for (QThread *thread : qAsConst(threads)) {
            QVERIFY(thread->wait(10000));
            delete thread;
        }
        manager.stop();

        const QStringList texts = sink->texts();
        QCOMPARE(texts.size(), 80);
        for (int t = 0; t < 4; ++t) {
            const QChar thread('A' + t);
            QStringList ofThread = texts.filter(QStringLiteral("thread %1 ").arg(thread));
            QStringList expected;
            for (int i = 0; i < 20; ++i)
                expected << QStringLiteral("thread %1 record %2").arg(thread).arg(QChar('a' + i));
            QCOMPARE(ofThread, expected);
        }
    }

    // A flood of Debug records from one line of code, differing only in
    // their numbers: the first goes out, then at most once a second one
    // record with the last text and how many were held back.
    void aMessageRepeatedFromOnePlaceIsWrittenOnceASecondWithItsCount()
    {
        auto sink = std::make_shared<Received>();
        MkLogMag manager(sinkInto(sink));
        HandlerInstalled handler;
        // Every call logs from this one source line, and the records differ only in their number.
        const auto stray = [](int bytes) { qCDebug(lcTest) << bytes << "stray bytes skipped"; };
        for (int bytes = 1; bytes <= 500; ++bytes) {
            stray(bytes);
            if (bytes == 250)
                qCWarning(lcTest) << "from another line";
        }
        // Only the first flood record and the Warning from a different line arrive at once; the
        // other 499 are held.
        QVERIFY(manager.waitForDelivery(5000));
        QCOMPARE(sink->texts(), QStringList({"1 stray bytes skipped", "from another line"}));

        // The count record comes at most once a second after the flood, so it is polled for rather
        // than expected at once.
        QTRY_COMPARE_WITH_TIMEOUT(sink->texts().size(), 3, MkTestWait::LongMs);
        const Msg count = sink->records().last();
        // 499 is the 500 calls less the first one written; the record carries the last text,
        // "500", and the elapsed seconds.
        QVERIFY2(QRegularExpression("^500 stray bytes skipped \\(499 more like it in \\d+\\.\\d s\\)$")
                     .match(count.msg).hasMatch(), qPrintable(count.msg));
        QCOMPARE(count.type, int(QtDebugMsg));
        QCOMPARE(count.category, QByteArray("Z540.LogTest"));

        // What is held when the manager stops is counted too.
        stray(501);
        stray(502);
        stray(503);
        // stop flushes what is held: 501 to 503 make 3, reported with the last text, "503".
        manager.stop();
        QCOMPARE(sink->texts().size(), 4);
        QVERIFY2(sink->texts().last().startsWith("503 stray bytes skipped (3 more like it in "),
                 qPrintable(sink->texts().last()));
    }

    // A production log says what happened to each part: from Info up, only
    // identical records repeat one another.
    void infoAndAboveRepeatOnlyIdenticalRecords_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("written");

        QStringList serials;
        for (int serial = 1000; serial < 1020; ++serial)
            serials << QStringLiteral("serial number %1 marked").arg(serial);
        QStringList codes;
        for (const char *code : {"0a", "0b", "1f"})
            codes << QStringLiteral("frame refused with code 0x%1").arg(QLatin1String(code));
        QStringList same;
        for (int i = 0; i < 20; ++i)
            same << QStringLiteral("the controller stopped reading");

        QTest::newRow("Info, twenty serial numbers") << int(QtInfoMsg) << serials << serials;
        QTest::newRow("Warning, three refused codes") << int(QtWarningMsg) << codes << codes;
        QTest::newRow("Warning, twenty the same") << int(QtWarningMsg) << same << QStringList{same.first()};
        QTest::newRow("Debug, twenty serial numbers") << int(QtDebugMsg) << serials << QStringList{serials.first()};
    }

    void infoAndAboveRepeatOnlyIdenticalRecords()
    {
        QFETCH(int, type);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, written);

        auto sink = std::make_shared<Received>();
        MkLogMag manager(sinkInto(sink));
        HandlerInstalled handler;
        // noquote keeps Qt from quoting the text, so sink texts equal the input exactly.
        for (const QString &text : qAsConst(texts)) {
            if (type == QtDebugMsg)
                qCDebug(lcTest).noquote() << text;
            else if (type == QtInfoMsg)
                qCInfo(lcTest).noquote() << text;
            else
                qCWarning(lcTest).noquote() << text;
        }
        QVERIFY(manager.waitForDelivery(5000));
        QCOMPARE(sink->texts(), written);

        // Those held back are counted in one record.
        manager.stop();
        const QStringList all = sink->texts();
        // For example, "Warning, twenty the same" writes 1 of 20, so 19 are held and the extra
        // record starts with the last text and "(19 more like it in ". Rows with distinct texts
        // hold none and get no extra record.
        const int held = texts.size() - written.size();
        QCOMPARE(all.size(), written.size() + (held > 0 ? 1 : 0));
        if (held > 0)
            QVERIFY2(all.last().startsWith(texts.last() + QStringLiteral(" (%1 more like it in ").arg(held)),
                     qPrintable(all.last()));
    }

    void theCommandLineGetsWarningsAndDebugOnlyOnRequest()
    {
        auto sink = std::make_shared<Received>();
        MkLogMag manager(sinkInto(sink));
        HandlerInstalled handler;
        // Before the switch, only the Warning reaches the command line; Info never does. The sink
        // gets all four records either way.
        qCDebug(lcTest) << "quiet";
        qCInfo(lcTest) << "informed";
        qCWarning(lcTest) << "loud";
        MkMessageHandler::setDebugToCommandLine(true);
        qCDebug(lcTest) << "asked for";
        QVERIFY(manager.waitForDelivery(5000));
        QCOMPARE(commandLine(), QStringList({QStringLiteral("Warning: loud"), QStringLiteral("Debug: asked for")}));
        QCOMPARE(sink->texts(), QStringList({QStringLiteral("quiet"), QStringLiteral("informed"),
                                             QStringLiteral("loud"), QStringLiteral("asked for")}));
    }

    void thePipelineNeverFeedsItself()
    {
        auto sink = std::make_shared<Received>();
        // Set before the manager starts, so the worker never reads it while it changes.
        sink->echo = true;
        MkLogMag manager(sinkInto(sink));
        HandlerInstalled handler;
        qCWarning(lcTest) << "from outside";
        // A thread marked as a pipeline thread logs like a sink's own worker would. Its warning,
        // like the echo from inside the sink, must reach only the command line.
        QThread *pipeline = QThread::create([] {
            MkLogMag::markPipelineThread();
            qCWarning(lcTest) << "from a sink thread";
        });
        pipeline->start();
        QVERIFY(pipeline->wait(5000));
        delete pipeline;
        QVERIFY(manager.waitForDelivery(5000));
        manager.stop();
        QCOMPARE(sink->texts(), QStringList(QStringLiteral("from outside")));
        QStringList echoed = commandLine();
        // Sorted, because the worker's echo and the marked thread's warning arrive in no fixed
        // order.
        echoed.sort();
        QCOMPARE(echoed, QStringList({QStringLiteral("Warning: a sink's own message"),
                                      QStringLiteral("Warning: from a sink thread"),
                                      QStringLiteral("Warning: from outside")}));
    }

    void aFatalRecordReachesTheFileBeforeTheProgramEnds()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The child reads its settings from this folder, so this value is in place before it
        // starts.
        QSettings(folder.filePath(QStringLiteral("Factory.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("Log/WebSocketPort"), 0);
        QProcess child;
        // Runs this same executable; main sees "--fatal-in" and runs fatalChild instead of the
        // tests.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--fatal-in"), folder.path()});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QStringList logs = QDir(folder.filePath(QStringLiteral("log"))).entryList(QDir::Files);
        QCOMPARE(logs.size(), 1);
        QFile log(folder.filePath(QStringLiteral("log/") + logs.first()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        const QRegularExpression line("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} Fatal: the last words 42 \\(");
        QVERIFY2(line.match(QString::fromUtf8(text)).hasMatch(), text.constData());
        // The line ends with the origin fatalChild gave and the line ending, so the fatal record
        // was written whole before the process died.
        QVERIFY2(text.contains("tst_MkLogMag.cpp:") && text.endsWith("fatalChild(int, char**))\r\n"), text.constData());
    }
};

int main(int argc, char **argv)
{
    // Checked before any QCoreApplication exists, because fatalChild builds its own.
    if (argc == 3 && qstrcmp(argv[1], "--fatal-in") == 0)
        return fatalChild(argc, argv);
    QCoreApplication app(argc, argv);
    tst_MkLogMag test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MkLogMag.moc"
