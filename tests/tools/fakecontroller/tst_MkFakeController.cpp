/*
 * Tests MkFakeFrameParser and MkFakeController. frame() builds a frame as the program sends it:
 * header 02 AA, a little-endian 16-bit length that counts the payload plus the 2 sequence bytes,
 * the sequence, the payload, a one-byte sum, and trailer 55 03. The parser tests feed bad frames
 * followed by a good one, a frame split into single bytes, and one very large read. The controller
 * tests connect a QTcpSocket to the controller's listening port, write frames, and then wait on
 * records(), on the reply bytes, and on errors().
 */
#include "MkFakeController.h"
#include "MkFakeFrameParser.h"
#include "MkTestWait.h"

#include <QTcpSocket>
#include <QtTest>

#include <ctime>

namespace {
// A frame as the program writes it.
QByteArray frame(const QByteArray &payload, quint16 sequence)
{
    // For the 3-byte payload "801101", length is 5, written as 05 00.
    const int length = payload.size() + 2;
    QByteArray bytes = QByteArray::fromHex("02AA");
    bytes.append(char(length & 0xFF)).append(char(length >> 8));
    bytes.append(char(sequence & 0xFF)).append(char(sequence >> 8));
    bytes.append(payload);
    // The sum starts after the 2-byte header and covers the length, the sequence and the payload,
    // wrapping modulo 256.
    quint8 sum = 0;
    for (int i = 2; i < bytes.size(); ++i)
        sum += quint8(bytes.at(i));
    bytes.append(char(sum));
    bytes.append(QByteArray::fromHex("5503"));
    return bytes;
}

qint64 threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

QByteArray points(int count)
{
    QByteArray payload = QByteArray::fromHex("8001");
    payload.append(QByteArray(count * 4, char(0x80)));
    return payload;
}
}

// The fake controller reads frames strictly, keeps the payloads and answers
// each finished mark with mark done.
class tst_MkFakeController : public QObject
{
    Q_OBJECT

private slots:
    void parserRejectsBadFrames_data();
    void parserRejectsBadFrames();
    void parserWaitsForTheRestOfAFrame();
    void parserTakesALargeReadInOnePass();

    void markDoneFollowsTheLastPointPacket();
    void payloadsOfTheWrongSizeAreReported();
    void eachJobsRecordsAreHeldToItsCount_data();
    void eachJobsRecordsAreHeldToItsCount();
};

void tst_MkFakeController::parserRejectsBadFrames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("errors");

    // With a 3-byte payload the frame is 12 bytes: header 0–1, length 2–3, sequence 4–5, payload
    // 6–8, sum 9, trailer 10–11. The indexes below depend on this layout.
    const QByteArray good = frame(QByteArray::fromHex("801101"), 7);
    QByteArray badSum = good;
    // Index 9 is the checksum, so adding 1 breaks only the sum.
    badSum[9] = char(badSum.at(9) + 1);
    QByteArray badTrailer = good;
    // Index 10 is the first trailer byte, 0x55, which is changed to 0x54.
    badTrailer[10] = char(0x54);
    QByteArray shortLength = good;
    // A length of 4 is less than the 2 sequence bytes plus the 3 payload bytes this frame carries.
    shortLength[2] = char(0x04);

    QTest::newRow("good") << good << QStringList{};
    QTest::newRow("bad checksum") << badSum + good << QStringList{"bad checksum"};
    QTest::newRow("bad trailer") << badTrailer + good << QStringList{"bad trailer"};
    QTest::newRow("length too short") << shortLength + good << QStringList{"bad length 4"};
    // A length of 2 covers only a sequence with no payload. The good frame follows at once and
    // must still be found.
    QTest::newRow("length without payload") << QByteArray::fromHex("02AA0200") + good
                                            << QStringList{"bad length 2"};
    // Three stray bytes before a header are reported once as "bad header", not once per byte.
    QTest::newRow("garbage before a frame") << QByteArray::fromHex("FF0102") + good
                                            << QStringList{"bad header"};
}

void tst_MkFakeController::parserRejectsBadFrames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, errors);

    MkFakeFrameParser parser;
    // Every input ends with the good frame, so each row checks that the parser finds its way back
    // to it.
    const QList<MkFakeFrame> frames = parser.feed(bytes);
    QCOMPARE(parser.takeErrors(), errors);
    // The good frame after the bad one is found again.
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().sequence, quint16(7));
    QCOMPARE(frames.first().payload, QByteArray::fromHex("801101"));
    // Nothing may stay buffered once the good frame is taken.
    QCOMPARE(parser.pendingBytes(), 0);
}

void tst_MkFakeController::parserWaitsForTheRestOfAFrame()
{
    const QByteArray bytes = frame(QByteArray::fromHex("8011072C01"), 0xBEEF);
    MkFakeFrameParser parser;
    // Every byte but the last is fed alone, and none of them may complete a frame.
    for (int i = 0; i < bytes.size() - 1; ++i)
        QVERIFY(parser.feed(bytes.mid(i, 1)).isEmpty());
    const QList<MkFakeFrame> frames = parser.feed(bytes.right(1));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().sequence, quint16(0xBEEF));
    QVERIFY(parser.takeErrors().isEmpty());
}

// A controller that fell behind reads megabytes at once; reading them costs
// their length, not their length times their frames, or it stops taking
// bytes for seconds while it reads.
void tst_MkFakeController::parserTakesALargeReadInOnePass()
{
    // points(255) is a 1022-byte payload, so each frame is 1031 bytes. 16000 of them make about
    // 16.5 MB in one feed.
    const QByteArray one = frame(points(255), 1);
    QByteArray bytes;
    const int count = 16000;
    bytes.reserve(one.size() * count + 3);
    for (int i = 0; i < count; ++i)
        bytes.append(one);
    // Three bytes from the start of another frame stay pending, as pendingBytes() checks at the
    // end.
    bytes.append(one.left(3));
    MkFakeFrameParser parser;
    // By the thread's own CPU time: a loaded machine stretches the wall clock.
    const qint64 start = threadCpuMs();
    QCOMPARE(parser.feed(bytes).size(), count);
    const qint64 spent = threadCpuMs() - start;
    QVERIFY2(spent < 2000, qPrintable(QString::number(spent)));
    QCOMPARE(parser.pendingBytes(), 3);
}

void tst_MkFakeController::markDoneFollowsTheLastPointPacket()
{
    MkFakeController controller;
    QVERIFY(controller.listen());
    QTcpSocket program;
    program.connectToHost(QHostAddress::LocalHost, controller.port());
    QVERIFY(program.waitForConnected(2000));

    // Two objects: 300 points in two packets, then 10 points. 310 points at 10 us: 4 ms.
    const QList<QByteArray> mark = {
        QByteArray::fromHex("801101"), QByteArray::fromHex("80030200"),
        QByteArray::fromHex("80022C0100000100"), points(255), points(45),
        QByteArray::fromHex("80020A0000000200"), points(10),
    };
    quint16 sequence = 0;
    // Every packet but the last is written, so the second object still lacks its points and the
    // mark cannot finish.
    for (int i = 0; i < mark.size() - 1; ++i)
        program.write(frame(mark.at(i), sequence++));
    program.flush();
    QTRY_COMPARE_WITH_TIMEOUT(controller.records().size(), mark.size() - 1, MkTestWait::LongMs);
    // After 50 ms with nothing to read, no mark done has been sent early.
    QTest::qWait(50);
    QCOMPARE(program.bytesAvailable(), 0);

    program.write(frame(mark.last(), sequence++));
    // The reply is 12 bytes: 2 header, 2 length, a 5-byte body, 1 sum and 2 trailer.
    QTRY_COMPARE_WITH_TIMEOUT(program.bytesAvailable(), 12, MkTestWait::LongMs);
    QCOMPARE(program.readAll(), MkFakeController::markDoneReply(4));
    // The work-mode payload is kept too, in arrival order.
    QCOMPARE(controller.payloads(), mark);
    QCOMPARE(controller.workMode(), 1);
    QVERIFY(controller.errors().isEmpty());

    // An empty job is done at once.
    controller.setMarkDuration(0);
    // An object count of 0 finishes the mark without points, and with the duration set to 0 the
    // reply reports 0 ms.
    program.write(frame(QByteArray::fromHex("80030000"), sequence++));
    QTRY_COMPARE_WITH_TIMEOUT(program.bytesAvailable(), 12, MkTestWait::LongMs);
    QCOMPARE(program.readAll(), MkFakeController::markDoneReply(0));
}

void tst_MkFakeController::payloadsOfTheWrongSizeAreReported()
{
    // In order: no leading 0x80; work mode 7 without its 2-byte focus; command 0x04, which needs
    // 34 data bytes; 256 points, one more than a packet holds; an unknown command; and mode 7 with
    // its focus, which is valid.
    const QStringList problems = {
        MkFakeController::checkPayload(QByteArray::fromHex("1101")),
        MkFakeController::checkPayload(QByteArray::fromHex("801107")),
        MkFakeController::checkPayload(QByteArray::fromHex("80040000")),
        MkFakeController::checkPayload(points(256)),
        MkFakeController::checkPayload(QByteArray::fromHex("8005")),
        MkFakeController::checkPayload(QByteArray::fromHex("8011072C01")),
    };
    QCOMPARE(problems, (QStringList{"bad payload: no 80 and command byte",
                                    "bad data length 1 for command 0x11",
                                    "bad data length 2 for command 0x04",
                                    "bad data length 1024 for command 0x01",
                                    "unknown command 0x05",
                                    QString()}));
}

// The records that follow a count are as many as it says: more, or fewer
// before the next count, are reported with both numbers once the job's
// records end; fewer before a work mode are a stop.
void tst_MkFakeController::eachJobsRecordsAreHeldToItsCount_data()
{
    QTest::addColumn<int>("announced");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<QStringList>("errors");
    // idle is work mode 0, which stops the job. nextJob is an object count of 0, which starts the
    // next job.
    const QByteArray idle = QByteArray::fromHex("801100");
    const QByteArray nextJob = QByteArray::fromHex("80030000");
    QTest::newRow("as many as announced") << 2 << 2 << idle << QStringList{};
    QTest::newRow("one past the count") << 2 << 3 << idle << QStringList{"mark 1: counted 2 records, 3 came"};
    QTest::newRow("past the count, the next job") << 2 << 4 << nextJob
                                                  << QStringList{"mark 1: counted 2 records, 4 came"};
    QTest::newRow("one short, the next job") << 2 << 1 << nextJob << QStringList{"mark 1: counted 2 records, 1 came"};
    // A shortfall ended by a stop is not an error, unlike the same shortfall ended by a new count.
    QTest::newRow("one short, stopped") << 2 << 1 << idle << QStringList{};
}

void tst_MkFakeController::eachJobsRecordsAreHeldToItsCount()
{
    QFETCH(int, announced);
    QFETCH(int, sent);
    QFETCH(QByteArray, end);
    QFETCH(QStringList, errors);
    MkFakeController controller;
    controller.setMarkDuration(0);
    QVERIFY(controller.listen());
    QTcpSocket program;
    program.connectToHost(QHostAddress::LocalHost, controller.port());
    QVERIFY(program.waitForConnected(2000));

    // Each record: 300 points, in two packets.
    QList<QByteArray> job = {QByteArray::fromHex("801101"), QByteArray::fromHex("8003") + char(announced) + char(0)};
    for (int i = 0; i < sent; ++i)
        job << QByteArray::fromHex("80022C0100000100") << points(255) << points(45);
    job << end;
    quint16 sequence = 0;
    for (const QByteArray &payload : qAsConst(job))
        program.write(frame(payload, sequence++));
    program.flush();
    // Every frame is recorded, surplus records and their points included, so records() reaches
    // job.size().
    QTRY_COMPARE_WITH_TIMEOUT(controller.records().size(), job.size(), MkTestWait::LongMs);
    QCOMPARE(controller.errors(), errors);
}

QTEST_GUILESS_MAIN(tst_MkFakeController)
#include "tst_MkFakeController.moc"
