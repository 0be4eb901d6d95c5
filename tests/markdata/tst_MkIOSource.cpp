/*
 * Exercises MkIOSource through MkUdpSource and MkTcpServerSource objects that never open a device.
 * dealLine cuts frames with the source's own cutter, dealBufLine splits one frame into fields, and
 * insertData, update, getNext and giveBack run a value queue whose length and stored size are
 * bounded. Dropped frames and values are counted, logged once a second with the source's name, and
 * reported again when the source is destroyed. The saved record is checked byte for byte through
 * StreamBytes, read back with load, refused whole when damaged, cut to the bound when too long,
 * and read piece by piece under MkSlicedQueueReading.
 */
#include "MkRecordsOnlyScope.h"
#include "MkSlicedQueueReading.h"
#include "MkTcpServerSource.h"
#include "MkUdpSource.h"
#include "MkBytesDevice.h"
#include "MkMessageLog.h"
#include "StreamBytes.h"

#include <QDataStream>
#include <QtTest>

// Framing through the source's own cutter, field splitting, queue bounds and
// the stored record of the device sources, on sources that hold no device.
namespace {
// The markers are held as text because dealLine takes QString reads, not bytes.
const QString STX(QChar(0x02));
const QString ETX(QChar(0x03));

QString framed(const QString &body)
{
    return STX + body + ETX;
}

// Hands each read to dealLine in order on one source, so a frame left open by one read must be
// finished by a later one.
QStringList cut(MkIOSource &source, const QStringList &reads)
{
    QStringList frames;
    for (const QString &read : reads)
        frames += source.dealLine(read);
    return frames;
}

} // namespace

class tst_MkIOSource : public QObject
{
    Q_OBJECT

private slots:
    void framesAreCutBetweenStartAndEnd_data()
    {
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("one frame") << QStringList{framed("A.B")} << QStringList{"A.B"};
        QTest::newRow("across two reads") << QStringList{STX + "AB", "C" + ETX} << QStringList{"ABC"};
        QTest::newRow("text outside frames dropped")
            << QStringList{"xx" + framed("A") + "yy" + framed("B")} << QStringList{"A", "B"};
        QTest::newRow("new start replaces unfinished frame")
            << QStringList{STX + "A" + framed("B")} << QStringList{"B"};
        QTest::newRow("end without start") << QStringList{"A" + ETX} << QStringList{};
        // The unfinished "AB" from the first read is discarded when the second read opens a new
        // frame.
        QTest::newRow("pending dropped by new start")
            << QStringList{STX + "AB", framed("C")} << QStringList{"C"};
        QTest::newRow("start at the end of a read") << QStringList{"x" + STX, "A" + ETX} << QStringList{"A"};
        QTest::newRow("blank at the end of a read") << QStringList{STX + "LOT ", "12" + ETX} << QStringList{"LOT 12"};
        QTest::newRow("empty frame") << QStringList{STX + ETX} << QStringList{""};
        // A read with no marker at all, arriving inside an open frame, is appended to it.
        QTest::newRow("middle read without markers joins")
            << QStringList{STX + "A", "B", "C" + ETX} << QStringList{"ABC"};
        QTest::newRow("text without markers and no frame") << QStringList{"noise"} << QStringList{};
        QTest::newRow("two frames in one read")
            << QStringList{framed("1") + framed("2")} << QStringList{"1", "2"};
    }

    void framesAreCutBetweenStartAndEnd()
    {
        QFETCH(QStringList, reads);
        QFETCH(QStringList, frames);
        MkUdpSource source;
        QCOMPARE(cut(source, reads), frames);
    }

    void markersOfSeveralCharactersAreSteppedOverWhole()
    {
        MkUdpSource source;
        source.setSop(QStringLiteral("<<"));
        source.setEop(QStringLiteral(">>"));
        // "B" begins in the first read and "C>>" ends the frame in the second, giving "BC"; the
        // "x" between frames is dropped.
        QCOMPARE(cut(source, {"<<A>><<B", "C>>x<<D>>"}), QStringList({"A", "BC", "D"}));
        // dealBufLine removes the markers and splits on the separator, which is "." unless
        // changed, as the saved record in recordHasExactBytes shows.
        QCOMPARE(source.dealBufLine(QStringLiteral("<<E.F>>")), QVector<QString>({"E", "F"}));
    }

    void framesSplitIntoFields_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QVector<QString>>("fields");
        // Two separators in a row give an empty field, which is kept, so field positions stay
        // fixed.
        QTest::newRow("empty field kept") << "." << "A..B" << QVector<QString>{"A", "", "B"};
        QTest::newRow("no separator in frame") << "." << "AB" << QVector<QString>{"AB"};
        QTest::newRow("empty frame") << "." << "" << QVector<QString>{""};
        QTest::newRow("markers inside removed") << "." << STX + "A.B" + ETX << QVector<QString>{"A", "B"};
        // Only the whole two-character separator splits, so the lone "|" stays inside the second
        // field.
        QTest::newRow("longer separator") << "||" << "A||B|C" << QVector<QString>{"A", "B|C"};
        QTest::newRow("empty separator: whole frame") << "" << "A.B" << QVector<QString>{"A.B"};
        // A frame equal to the clear command, "clean" by default, gives no fields at all.
        QTest::newRow("clear command") << "." << "clean" << QVector<QString>{};
        QTest::newRow("clear command is case-sensitive") << "." << "Clean" << QVector<QString>{"Clean"};
    }

    void framesSplitIntoFields()
    {
        QFETCH(QString, separator);
        QFETCH(QString, frame);
        QFETCH(QVector<QString>, fields);
        MkUdpSource source;
        source.setSeparate(separator);
        QCOMPARE(source.dealBufLine(frame), fields);
    }

    void withoutClearCommandCleanIsAFrame()
    {
        MkUdpSource source;
        source.setClearCmd(QString());
        // With a null clear command "clean" is an ordinary frame, and an empty frame gives one
        // empty field.
        QCOMPARE(source.dealBufLine(QStringLiteral("clean")), QVector<QString>({"clean"}));
        QCOMPARE(source.dealBufLine(QString()), QVector<QString>({""}));
    }

    void homologNumberPicksTheField()
    {
        MkUdpSource source;
        // A homolog number below 1 is read back as 1.
        source.setHomologNo(0);
        QCOMPARE(source.getHomologNo(), 1);
        source.setHomologNo(-3);
        QCOMPARE(source.getHomologNo(), 1);
        source.setHomologNo(3);
        // Homolog 3 queues the third field, "C". The record with one field still adds an entry to
        // the queue, so the count is 2, and that entry comes back as an empty string.
        source.insertData({"A", "B", "C"});
        source.insertData({"A"});
        QCOMPARE(source.getDataNum(), 2);
        QCOMPARE(source.getNext(), QStringLiteral("C"));
        QCOMPARE(source.update(), QStringLiteral("C"));
        QCOMPARE(source.update(), QString());
        QCOMPARE(source.update(), QString());
        // With the queue empty, getNext and getText fall back to "Udp", the same name the log
        // lines give the source.
        QCOMPARE(source.getNext(), QStringLiteral("Udp"));
        QCOMPARE(source.getText(), QStringLiteral("Udp"));
    }

    // A value taken for a mark that was never sent is the next one taken,
    // whatever a preview showed meanwhile.
    void aValueGivenBackIsTakenAgain()
    {
        MkUdpSource source;
        for (const char *value : {"A", "B", "C"})
            source.insertData({QString::fromLatin1(value)});
        QCOMPARE(source.update(), QStringLiteral("A"));
        // getNext previews "B" without taking it; giveBack then puts the taken "A" back at the
        // front, so the count is 3 again and "A" comes first.
        QCOMPARE(source.getNext(), QStringLiteral("B"));
        source.giveBack();
        QCOMPARE(source.getDataNum(), 3);
        QCOMPARE(source.update(), QStringLiteral("A"));
        QCOMPARE(source.update(), QStringLiteral("B"));
        QCOMPARE(source.update(), QStringLiteral("C"));
        // An update that found the queue empty gives nothing back.
        QCOMPARE(source.update(), QString());
        source.giveBack();
        QCOMPARE(source.getDataNum(), 0);
    }

    // The queue holds ten times the cache limit, at least 1,000 values, and
    // at most 1 MiB as stored; what comes beyond is dropped.
    void theQueueIsBounded_data()
    {
        QTest::addColumn<int>("cacheNum");
        QTest::addColumn<int>("valueLength");
        QTest::addColumn<int>("held");
        // The bound is ten times the cache limit with 1,000 as the floor, so a limit of 0 or below
        // holds 1,000 and 256 holds 2,560.
        QTest::newRow("no cache limit") << 0 << 6 << 1000;
        QTest::newRow("negative cache limit") << -5 << 6 << 1000;
        QTest::newRow("factory cache limit") << 256 << 6 << 2560;
        // 4 + 2 x 1,000 bytes a value.
        QTest::newRow("long values: the bytes bound") << 100000 << 1000 << 523;
        // An empty value still takes its 4 bytes, so 1,048,576 / 4 = 262,144 values fit before the
        // byte bound stops them.
        QTest::newRow("empty values: the bytes bound") << 1000000 << 0 << 262144;
    }

    void theQueueIsBounded()
    {
        QFETCH(int, cacheNum);
        QFETCH(int, valueLength);
        QFETCH(int, held);
        MkUdpSource source;
        source.setCacheNum(cacheNum);
        const QString value(valueLength, QLatin1Char('v'));
        // Ten more than the bound are inserted; the ten beyond it must be dropped.
        for (int i = 0; i < held + 10; ++i)
            source.insertData({value});
        QCOMPARE(source.getDataNum(), held);
        // Room for one again once one is taken.
        source.update();
        source.insertData({value});
        QCOMPARE(source.getDataNum(), held);
    }

    // Drops are counted and logged once a second, with the source's name.
    void dropsAreLoggedOnceASecond()
    {
        MkMessageLog log;
        MkUdpSource source(QUrl(QStringLiteral("udp://127.0.0.1:9")));
        // The 300 values beyond the bound are dropped within the first second; the first wait lets
        // that second's line be written before 200 more drops begin.
        for (int i = 0; i < source.queueBound() + 300; ++i)
            source.insertData({QStringLiteral("x")});
        QTest::qWait(1300);
        for (int i = 0; i < 200; ++i)
            source.insertData({QStringLiteral("x")});
        QTest::qWait(2300);
        // Exactly two lines over about three and a half seconds: each count goes in the line of
        // its own second, and seconds without drops write none.
        QCOMPARE(log.all().filter(QStringLiteral("Z540.LogMkIOSource")),
                 QStringList({QStringLiteral("Z540.LogMkIOSource: 300 values dropped in the last second by Udp "
                                             "127.0.0.1:9: its queue is full (at most 2560 values, "
                                             "1048576 bytes stored)"),
                              QStringLiteral("Z540.LogMkIOSource: 200 values dropped in the last second by Udp "
                                             "127.0.0.1:9: its queue is full (at most 2560 values, "
                                             "1048576 bytes stored)")}));
    }

    // A frame that never ends is dropped once it passes the bound, and a
    // value too long for any text at entry; a burst is counted whole, and
    // what was dropped is told when the source ends, before its second is out.
    void dropsAreToldWhenTheSourceEnds()
    {
        MkMessageLog log;
        {
            MkUdpSource source(QUrl(QStringLiteral("udp://127.0.0.1:9")));
            const QString endless = STX + QString(MkFrameCutter::maxFrameBytes + 100, QLatin1Char('x'));
            for (int i = 0; i < 5; ++i)
                QCOMPARE(source.dealLine(endless), QStringList());
            QCOMPARE(source.dealLine(framed("ok")), QStringList({"ok"}));
            // A value one character over maxValueChars is refused at entry; one of exactly
            // maxValueChars is queued, so the count is 1.
            source.insertData({QString(MkIOSource::maxValueChars + 1, QLatin1Char('v'))});
            source.insertData({QString(MkIOSource::maxValueChars, QLatin1Char('v'))});
            QCOMPARE(source.getDataNum(), 1);
            // While the source lives, within the same second, nothing is logged yet.
            QVERIFY(log.all().filter(QStringLiteral("Z540.LogMkIOSource")).isEmpty());
        }
        // Leaving the scope destroys the source, which writes both pending counts at once, the
        // values line first.
        QCOMPARE(log.all().filter(QStringLiteral("Z540.LogMkIOSource")),
                 QStringList({QStringLiteral("Z540.LogMkIOSource: 1 values dropped in the last second by Udp "
                                             "127.0.0.1:9: longer than 4096 characters"),
                              QStringLiteral("Z540.LogMkIOSource: 5 frames dropped in the last second by Udp "
                                             "127.0.0.1:9: no end marker after 65536 bytes")}));
    }

    // A stored queue is within the bound: one stored larger (before queues
    // were bounded) opens with its oldest values (the log line:
    // tst_MkDocumentSources); a cache limit lowered after the queue filled
    // cuts what is saved.
    void storedQueuesAreWithinTheBound()
    {
        MkUdpSource source(QUrl(QStringLiteral("//127.0.0.1:9")));
        // A cache limit of 1,000 makes the bound 10,000, so all 5,000 values are held.
        source.setCacheNum(1000);
        for (int i = 0; i < 5000; ++i)
            source.insertData({QString::number(i)});
        QCOMPARE(source.getDataNum(), 5000);
        // Lowering the limit to 256 makes the bound 2,560, and the saved record carries only that
        // many values.
        source.setCacheNum(256);
        MkUdpSource reloaded;
        {
            QDataStream in(StreamBytes::savedBytes(source));
            in.setVersion(QDataStream::Qt_5_9);
            MkRecordsOnlyScope recordsOnly;
            QVERIFY(reloaded.load(in));
        }
        QCOMPARE(reloaded.getDataNum(), 2560);

        // A record of 5000 values as an unbounded queue wrote it: the
        // saved one with its queue replaced.
        const QByteArray record = StreamBytes::savedBytes(source);
        // The search finds the saved queue count of 2,560 followed by its first value "0", laid
        // out as in recordHasExactBytes: the count, then the value's byte length and UTF-16 text.
        const int countAt = record.indexOf(QByteArray::fromHex("00000a00" "00000002" "0030"));
        QVERIFY(countAt > 0);
        // Everything before the count is kept, then the count 5,000 and all 5,000 values are
        // written, as a queue with no bound would store them.
        QByteArray bytes = record.left(countAt) + StreamBytes::bytesOf(qint32(5000));
        for (int i = 0; i < 5000; ++i)
            bytes += StreamBytes::bytesOf(QString::number(i));
        bytes += record.right(4 + 13 + 4); // the URL and no used URLs
        MkUdpSource old;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        MkRecordsOnlyScope recordsOnly;
        QVERIFY(old.load(in));
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(old.getUrl(), QUrl(QStringLiteral("//127.0.0.1:9")));
        // Loading cuts the queue to the 2,560-value bound and keeps the oldest values, so "0" is
        // taken first.
        QCOMPARE(old.getDataNum(), 2560);
        QCOMPARE(old.update(), QStringLiteral("0"));
    }

    // In a reader's slices a long stored queue is read a part a slice: the
    // record read again after each pause goes on where its queue stood and
    // ends as one read at once does, on a buffer and on a file.
    void aLongStoredQueueIsReadInSlices_data()
    {
        QTest::addColumn<bool>("onFile");
        QTest::newRow("buffer") << false;
        QTest::newRow("file") << true;
    }
    void aLongStoredQueueIsReadInSlices()
    {
        QFETCH(bool, onFile);
        // 200,000 values lie far beyond the bound, so the stored queue is long enough to need many
        // slices.
        const int values = 200000;
        MkUdpSource source(QUrl(QStringLiteral("//127.0.0.1:9")));
        source.insertData({QStringLiteral("0")});
        const QByteArray record = StreamBytes::savedBytes(source);
        // The saved queue of one "0" is a count of 1, a length of 2 and the UTF-16 "0"; countAt +
        // 10 skips those ten bytes.
        const int countAt = record.indexOf(QByteArray::fromHex("00000001" "00000002" "0030"));
        QVERIFY(countAt > 0);
        QByteArray bytes = record.left(countAt) + StreamBytes::bytesOf(qint32(values));
        for (int i = 0; i < values; ++i)
            bytes += StreamBytes::bytesOf(QString::number(i));
        // A string appended after the record shows that the sliced load leaves the stream exactly
        // where the record ends.
        bytes += record.mid(countAt + 10) + StreamBytes::bytesOf(QStringLiteral("after"));

        const MkRecordsOnlyScope recordsOnly;
        MkUdpSource whole;
        {
            QDataStream in(bytes);
            in.setVersion(QDataStream::Qt_5_9);
            // The whole record read in one go is the reference the sliced result must match.
            QVERIFY(whole.load(in));
        }
        const MkBytesDevice bytesDevice(bytes, onFile);
        QIODevice *device = bytesDevice.device();
        QVERIFY(device);
        QDataStream in(device);
        in.setVersion(QDataStream::Qt_5_9);
        MkSlicedQueueReading queues;
        MkUdpSource sliced;
        int pauses = 0;
        for (;;) {
            bool loaded = false;
            {
                // Late already: each slice reads its least.
                const MkSlicedQueueReading::Scope slice(queues, QDeadlineTimer(0));
                loaded = sliced.load(in);
                // isPausing is true inside the slice exactly when load returned false because of a
                // pause.
                QCOMPARE(MkSlicedQueueReading::isPausing(), !loaded);
            }
            QVERIFY(!MkSlicedQueueReading::isPausing());
            if (loaded)
                break;
            QVERIFY(queues.paused());
            QVERIFY(in.status() != QDataStream::Ok);
            // A pause count reaching the number of values would mean the reading makes no
            // progress, which ends the test instead of looping forever.
            QVERIFY(++pauses < values);
            // The pause is cleared, the stream's failed status reset and the device rewound;
            // MkSlicedQueueReading keeps how far the queue got, so the next load goes on from
            // there.
            queues.clearPause();
            in.resetStatus();
            QVERIFY(device->seek(0));
        }
        // More than one pause shows the queue was really read in several slices.
        QVERIFY2(pauses > 1, qPrintable(QString::number(pauses)));
        QCOMPARE(in.status(), QDataStream::Ok);
        QString after;
        in >> after;
        QCOMPARE(after, QStringLiteral("after"));
        // The sliced load also cuts the queue to the bound, and its saved bytes equal those of the
        // whole load.
        QCOMPARE(sliced.getDataNum(), sliced.queueBound());
        QCOMPARE(sliced.getUrl(), QUrl(QStringLiteral("//127.0.0.1:9")));
        QCOMPARE(StreamBytes::savedBytes(sliced), StreamBytes::savedBytes(whole));
    }

    void recordHasExactBytes()
    {
        MkUdpSource source(QUrl(QStringLiteral("//127.0.0.1:9")));
        source.setCacheNum(7);
        source.setHomologNo(2);
        source.insertData({"x", "v"});
        // Homolog 2 picks "v" out of {"x", "v"}; the record lays out each field as the notes show,
        // strings as a byte length followed by UTF-16 text.
        QCOMPARE(StreamBytes::savedBytes(source).toHex(),
                 QByteArray("ffffffff"                                   // text: null
                            "0000000000000001" "0000000000000001" "00"   // current, increment, loop
                            "00000007"                                   // cache limit
                            "00000002" "0003"                            // end of frame
                            "00000002" "002e"                            // separator "."
                            "00000004" "006f006b"                        // reply "ok"
                            "0000000a" "0063006c00650061006e"            // clear "clean"
                            "00000002"                                   // homolog
                            "00000001" "00000002" "0076"                 // queue ["v"]
                            "0000000d" "2f2f3132372e302e302e313a39"      // URL
                            "00000000"));                                // used URLs
    }

    void recordsRoundTripWithoutOpening()
    {
        MkTcpServerSource server(0);
        server.setSeparate(QStringLiteral(","));
        server.insertData({"a"});
        server.insertData({"b"});
        MkTcpServerSource loaded;
        QDataStream in(StreamBytes::savedBytes(server));
        in.setVersion(QDataStream::Qt_5_9);
        // Loading a saved listener restores its fields without opening it; the saved bytes,
        // separator, rule and queue order all match.
        QVERIFY(loaded.load(in));
        QVERIFY(!loaded.isOpen()); // a loaded listener waits for init
        QCOMPARE(StreamBytes::savedBytes(loaded), StreamBytes::savedBytes(server));
        QCOMPARE(loaded.getSeparate(), QStringLiteral(","));
        QCOMPARE(loaded.getRule(), QStringLiteral("0"));
        QCOMPARE(loaded.update(), QStringLiteral("a"));
    }

    void damagedRecordsChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        MkUdpSource good(QUrl(QStringLiteral("//127.0.0.1:9")));
        good.insertData({"queued"});
        // A valid record with one queued value, "queued", from which each damaged row is made.
        const QByteArray record = StreamBytes::savedBytes(good);
        // The base record takes 21 bytes, the cache limit 4: the end of frame
        // follows at 25.
        QCOMPARE(record.mid(25, 6), StreamBytes::bytesOf(ETX));
        QByteArray emptyEnd = record;
        // An empty end-of-frame string replaces ETX, and load must refuse it.
        emptyEnd.replace(25, 6, StreamBytes::bytesOf(QString("")));
        QTest::newRow("empty end of frame") << emptyEnd;
        QByteArray hugeQueue = record;
        // The queue count of 1 is followed by the 12-byte length of "queued"; the count is set to
        // 0x10000000, far more values than the bytes hold.
        const int queueAt = record.indexOf(QByteArray::fromHex("00000001" "0000000c"));
        QVERIFY(queueAt > 0);
        StreamBytes::putInt32(hugeQueue, queueAt, 0x10000000);
        QTest::newRow("queue count beyond the bytes") << hugeQueue;
        // Dropping the last two bytes cuts the record inside the count of used URLs.
        QTest::newRow("cut in the URL list") << record.left(record.size() - 2);
    }

    void damagedRecordsChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        // The source starts with a different port, so a refused load can be seen to leave its URL
        // as it was.
        MkUdpSource source(QUrl(QStringLiteral("//127.0.0.1:10")));
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        QVERIFY(!source.load(in));
        QVERIFY(in.status() != QDataStream::Ok);
        QCOMPARE(source.getUrl(), QUrl(QStringLiteral("//127.0.0.1:10")));
        QCOMPARE(source.getDataNum(), 0);
        QVERIFY(!source.isOpen());
    }

    void storedHomologBelowOneReadsAsOne()
    {
        MkUdpSource source(QUrl(QStringLiteral("//127.0.0.1:9")));
        source.setHomologNo(5);
        QByteArray bytes = StreamBytes::savedBytes(source);
        // The homolog follows the 21-byte base, the 4-byte cache limit, the end of frame (6), the
        // separator (6), "ok" (8) and "clean" (14): offset 59.
        const int homologAt = 21 + 4 + 6 + 6 + 8 + 14;
        QCOMPARE(StreamBytes::int32At(bytes, homologAt), 5);
        StreamBytes::putInt32(bytes, homologAt, 0);
        MkUdpSource loaded;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        MkRecordsOnlyScope recordsOnly;
        QVERIFY(loaded.load(in));
        QCOMPARE(loaded.getHomologNo(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_MkIOSource)
#include "tst_MkIOSource.moc"
