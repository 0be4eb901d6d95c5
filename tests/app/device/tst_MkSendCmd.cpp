/*
 * Checks the byte payloads the mark commands build. MkSendPenPointPack cuts a polyline into 0x80
 * 0x01 packets of at most 255 points. Each coordinate is scaled by the step factor, swapped and
 * mirrored by the galvo settings, held to the signed 16-bit field, and written little-endian plus
 * 0x8000. The axis flags live in the settings singleton, so init clears all three before each test
 * function. A job fed one record at a time is checked against the job built from the whole list,
 * and the count and work-mode commands are compared byte for byte.
 */
#include "MkSendJob.h"
#include "MkSendObjectNumber.h"
#include "MkSendObjectPointNumber.h"
#include "MkSendPenPointPack.h"
#include "MkSendWorkMode.h"
#include "MkSettingsManager.h"

#include <QtTest>

namespace {
// Writes the three axis flags into the shared galvo parameters, where they stay until changed
// again; every packing result below depends on them.
void setAxes(bool swap, bool reverseX, bool reverseY)
{
    MkGalvoParam *galvo = MkSettingsManager::getInstance()->getGalvoParam();
    galvo->setXYSwap(swap);
    galvo->setXReverse(reverseX);
    galvo->setYReverse(reverseY);
}

// Point i is (i, -i), so with step 1 its x word is 0x8000 + i and its y word 0x8000 - i, which
// lets the packet loop check both the order and the value of every point.
QVector<QPoint> line(int count)
{
    QVector<QPoint> points;
    for (int i = 0; i < count; ++i)
        points.append(QPoint(i, -i));
    return points;
}
}

// The payloads of the mark commands: point packets, counts and work modes.
class tst_MkSendCmd : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void polylineIsCutIntoPackets_data();
    void polylineIsCutIntoPackets();
    void pointEncoding_data();
    void pointEncoding();
    void packReloadsAfterItEmptied();
    void everyAxisSettingPacksAsTheFormulaSays();
    void jobFedRecordByRecordSendsTheSamePayloads();

    void countsAndWorkModes_data();
    void countsAndWorkModes();
};

void tst_MkSendCmd::init()
{
    // Without this reset, the swap and reverse flags of an earlier test would change the bytes
    // expected here.
    setAxes(false, false, false);
}

void tst_MkSendCmd::polylineIsCutIntoPackets_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QList<int>>("packets");

    // A packet holds at most 255 points, so 256 points give 255 then 1, 511 give 255, 255 then 1,
    // and an empty polyline gives no packet at all.
    QTest::newRow("empty") << 0 << QList<int>{};
    QTest::newRow("one point") << 1 << QList<int>{1};
    QTest::newRow("255 points") << 255 << QList<int>{255};
    QTest::newRow("256 points") << 256 << QList<int>{255, 1};
    QTest::newRow("511 points") << 511 << QList<int>{255, 255, 1};
}

void tst_MkSendCmd::polylineIsCutIntoPackets()
{
    QFETCH(int, points);
    QFETCH(QList<int>, packets);

    MkSendPenPointPack pack;
    // The default step factor is 6; setting it to 1 makes each encoded word the raw coordinate
    // plus 0x8000, which the loop below computes directly.
    QCOMPARE(pack.getStepFactor(), 6.0f);
    pack.setStepFactor(1.0f);
    pack.setPoints(line(points));

    // The sender's loop: packets until the pack is empty.
    QList<int> sent;
    int next = 0;
    while (!pack.isEmpty()) {
        const QByteArray payload = pack.getPackage();
        QVERIFY(!payload.isEmpty());
        QCOMPARE(payload.left(2), QByteArray::fromHex("8001"));
        // Two header bytes, then four bytes a point, so any remainder would mean a point cut in
        // half.
        QCOMPARE((payload.size() - 2) % 4, 0);
        const int count = (payload.size() - 2) / 4;
        sent.append(count);
        // Every point in order: x, then y, each + 0x8000.
        for (int i = 0; i < count; ++i, ++next) {
            const uchar *bytes = reinterpret_cast<const uchar *>(payload.constData()) + 2 + 4 * i;
            // Low byte first: for next = 3 the x bytes are 03 80 and the y bytes FD 7F.
            QCOMPARE(bytes[0] | (bytes[1] << 8), 0x8000 + next);
            QCOMPARE(bytes[2] | (bytes[3] << 8), 0x8000 - next);
        }
    }
    QCOMPARE(sent, packets);
    // Once the pack is drained, a further call returns an empty payload rather than repeating the
    // last packet.
    QVERIFY(pack.getPackage().isEmpty());
}

void tst_MkSendCmd::pointEncoding_data()
{
    QTest::addColumn<bool>("swap");
    QTest::addColumn<bool>("reverseX");
    QTest::addColumn<bool>("reverseY");
    QTest::addColumn<float>("step");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("centre") << false << false << false << 1.0f << QPoint(0, 0)
                            << QByteArray::fromHex("00800080");
    // Swap maps (x, y) to (-y, -x): (10, 20) becomes (-20, -10), that is 0x7FEC and 0x7FF6,
    // written EC7F F67F.
    QTest::newRow("XY swap") << true << false << false << 1.0f << QPoint(10, 20)
                             << QByteArray::fromHex("EC7FF67F");
    QTest::newRow("X reversed") << false << true << false << 1.0f << QPoint(10, 20)
                                << QByteArray::fromHex("F67F1480");
    QTest::newRow("Y reversed") << false << false << true << 1.0f << QPoint(10, 20)
                                << QByteArray::fromHex("0A80EC7F");
    // The swap comes before the mirroring: (10, 20) swaps to (-20, -10), then X reversed gives
    // (20, -10).
    QTest::newRow("swap, then X reversed") << true << true << false << 1.0f << QPoint(10, 20)
                                           << QByteArray::fromHex("1480F67F");
    QTest::newRow("step factor 6") << false << false << false << 6.0f << QPoint(1, -2)
                                   << QByteArray::fromHex("0680F47F");
    // 2.5 × 3 = 7.5 becomes 7 and 2.5 × -3 = -7.5 becomes -7, written as 0x8007 and 0x7FF9.
    QTest::newRow("step truncates toward zero") << false << false << false << 2.5f << QPoint(3, -3)
                                                << QByteArray::fromHex("0780F97F");
    // 40000 is held at 32767, which plus 0x8000 is 0xFFFF; -40000 is held at -32768, which gives
    // 0x0000.
    QTest::newRow("outside the field is held at its edge")
            << false << false << false << 1.0f << QPoint(40000, -40000)
            << QByteArray::fromHex("FFFF0000");
    // Same bytes as the row above, but no warning, because 32767 × 1 does not exceed 32768 in the
    // check in pointEncoding.
    QTest::newRow("edge of the field") << false << false << false << 1.0f << QPoint(32767, -32768)
                                       << QByteArray::fromHex("FFFF0000");
}

// Ordinary points, the field's edges and points far outside it, under each
// of the eight axis settings: every coordinate is truncated after the step,
// swapped and mirrored, then held inside the field.
void tst_MkSendCmd::everyAxisSettingPacksAsTheFormulaSays()
{
    // At step 10 even this list leaves the field: (-3277, 3276) becomes (-32770, 32760), so held >
    // 0 holds for both lists, and the warning text must carry the computed count.
    const QVector<QPoint> inField{{0, 0}, {1, -1}, {1000, 2000}, {-3277, 3276}, {3276, -3277}, {-32768, 32767}, {123, -456}};
    QVector<QPoint> farOut = inField;
    // 2e9 × 10 does not fit an int, so the expected side is computed in qint64 before it is
    // clamped.
    farOut.insert(3, QPoint(2000000000, -2000000000));
    const float step = 10.0f;
    for (const QVector<QPoint> &points : {inField, farOut}) {
        for (int axes = 0; axes < 8; ++axes) {
            // Bit 1 swaps the axes, bit 2 reverses X and bit 4 reverses Y, so the loop covers all
            // eight combinations.
            setAxes(axes & 1, axes & 2, axes & 4);
            QByteArray expected = QByteArray::fromHex("8001");
            int held = 0;
            for (const QPoint &p : points) {
                // The product is formed in float, then truncated toward zero by the integer
                // conversion, as the truncation row of pointEncoding expects.
                qint64 x = qint64(double(float(p.x()) * step));
                qint64 y = qint64(double(float(p.y()) * step));
                if (axes & 1) {
                    const qint64 swapped = -y;
                    y = -x;
                    x = swapped;
                }
                if (axes & 2)
                    x = -x;
                if (axes & 4)
                    y = -y;
                const qint64 hx = qBound<qint64>(-32768, x, 32767);
                const qint64 hy = qBound<qint64>(-32768, y, 32767);
                held += (hx != x || hy != y) ? 1 : 0;
                for (qint64 v : {hx + 0x8000, hy + 0x8000}) {
                    expected.append(char(v & 0xFF));
                    expected.append(char((v >> 8) & 0xFF));
                }
            }
            QVERIFY(held > 0);
            // Registered before getPackage, which is where the warning is expected to be logged;
            // the anchored pattern makes the count match exactly.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^%1 points outside the field").arg(held)));
            MkSendPenPointPack pack;
            pack.setStepFactor(step);
            pack.setPoints(points);
            // At most eight points fit one packet, so a single getPackage call carries them all.
            QCOMPARE(pack.getPackage().toHex(' '), expected.toHex(' '));
        }
    }
}

// A job that starts before its records are built waits for each and sends
// exactly what the job made of the whole list sends.
void tst_MkSendCmd::jobFedRecordByRecordSendsTheSamePayloads()
{
    MkPathRecordList list;
    for (int size : {300, 0, 10}) {
        MkPathRecord record;
        // The pens are 1, 2 and 3, and stepOf returns the pen as the step, so each record is
        // encoded at its own scale.
        record.pen = list.records.size() + 1;
        record.outlineLines.append(line(size));
        record.fillLines.append(line(3));
        list.records.append(record);
        // 303 + 3 + 13 = 319 points in all.
        list.pointCount += quint64(size + 3);
    }
    const auto stepOf = [](int pen) { return float(pen); };
    MkSendJob whole(list, false, stepOf);
    QList<QByteArray> expected;
    for (QByteArray payload = whole.next(); !payload.isEmpty(); payload = whole.next())
        expected.append(payload);
    QVERIFY(whole.atEnd());

    // Records, points and packets (2 + 1 + 1 + 1 + 1): what the job counts ahead.
    MkSendJob streamed(MkPathRecordList(), false, stepOf, 3, list.pointCount, 6);
    QCOMPARE(streamed.frameCount(), whole.frameCount());
    QCOMPARE(streamed.pointCount(), whole.pointCount());
    QList<QByteArray> sent;
    for (const MkPathRecord &record : qAsConst(list.records)) {
        for (QByteArray payload = streamed.next(); !payload.isEmpty(); payload = streamed.next())
            sent.append(payload);
        // An empty payload here means the job is waiting for records, not that it has finished.
        QVERIFY(!streamed.atEnd());
        streamed.append({record});
    }
    // Only after this call does the drained job report atEnd.
    streamed.setComplete();
    for (QByteArray payload = streamed.next(); !payload.isEmpty(); payload = streamed.next())
        sent.append(payload);
    QVERIFY(streamed.atEnd());
    QCOMPARE(sent, expected);
}

void tst_MkSendCmd::pointEncoding()
{
    QFETCH(bool, swap);
    QFETCH(bool, reverseX);
    QFETCH(bool, reverseY);
    QFETCH(float, step);
    QFETCH(QPoint, point);
    QFETCH(QByteArray, bytes);

    setAxes(swap, reverseX, reverseY);
    // Only x ever leaves the field in these rows, so only x is checked to decide whether a warning
    // is expected.
    if (qAbs(point.x()) * step > 32768)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("points outside the field"));
    MkSendPenPointPack pack;
    pack.setStepFactor(step);
    pack.setPoints({point});
    QCOMPARE(pack.getPackage().toHex(' '), (QByteArray::fromHex("8001") + bytes).toHex(' '));
}

void tst_MkSendCmd::packReloadsAfterItEmptied()
{
    MkSendPenPointPack pack;
    pack.setStepFactor(1.0f);
    pack.setPoints(line(300));
    // 300 points fill a first packet of 255 points: 2 + 255 × 4 bytes.
    QCOMPARE(pack.getPackage().size(), 2 + 255 * 4);
    // A new polyline starts again at its first point.
    pack.setPoints({QPoint(5, 5)});
    // setPoints replaces the 45 points still left from the first polyline, so the next packet
    // carries only (5, 5), as 0x8005 twice.
    QCOMPARE(pack.getPackage().toHex(), QByteArray("800105800580"));
    QVERIFY(pack.isEmpty());
}

void tst_MkSendCmd::countsAndWorkModes_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("expected");

    // The count is a 16-bit little-endian word after 80 03.
    QTest::newRow("object count") << MkSendObjectNumber(3).getPackage()
                                  << QByteArray::fromHex("80030300");
    QTest::newRow("object count 65535") << MkSendObjectNumber(65535).getPackage()
                                        << QByteArray::fromHex("8003FFFF");
    // 70000 = 0x00011170 is written as four little-endian bytes, then pen 2 as two.
    QTest::newRow("object points and pen") << MkSendObjectPointNumber(70000, 2).getPackage()
                                           << QByteArray::fromHex("8002701101000200");
    // 300 = 0x012C is written 2C 01. Of these rows, only mode 7 carries the focus value; modes 0
    // and 8 drop it.
    QTest::newRow("focusing carries the focus value") << MkSendWorkMode(7, 300).getPackage()
                                                      << QByteArray::fromHex("8011072C01");
    QTest::newRow("marking") << MkSendWorkMode(1).getPackage() << QByteArray::fromHex("801101");
    QTest::newRow("idle") << MkSendWorkMode(0, 300).getPackage() << QByteArray::fromHex("801100");
    QTest::newRow("preview has no focus value") << MkSendWorkMode(8, 300).getPackage()
                                                << QByteArray::fromHex("801108");
}

void tst_MkSendCmd::countsAndWorkModes()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, expected);

    // Compared as spaced hex, so a mismatch prints byte by byte.
    QCOMPARE(payload.toHex(' '), expected.toHex(' '));
}

QTEST_GUILESS_MAIN(tst_MkSendCmd)
#include "tst_MkSendCmd.moc"
