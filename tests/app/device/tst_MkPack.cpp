/*
 * Checks, byte by byte, the payloads that the parameter commands build from the settings store.
 * init reloads the factory settings before each test. A test then edits the fly, laser, galvo or
 * pen parameters through MkSettingsManager and builds a payload with an MkSend object or with
 * MkPack. Payloads start with the two bytes 80 and the command byte, and multibyte fields are
 * stored low byte first. Comparisons use spaced hex so that a failure shows the byte that differs.
 * The program folder points at a temporary directory for the whole run.
 */
#include "MkCoord.h"
#include "MkPack.h"
#include "MkParamRangeManager.h"
#include "MkProgramFolder.h"
#include "MkSendAssemblyLineParam.h"
#include "MkSendIoParam.h"
#include "MkSendLaserParam.h"
#include "MkSendLensParam.h"
#include "MkSendPenParam.h"
#include "MkSettingsManager.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {
MkSettingsManager *store()
{
    return MkSettingsManager::getInstance();
}

// Hex text with blanks and field separators for reading, as bytes.
QByteArray hex(const char *text)
{
    // '|' is turned into a blank, which fromHex skips along with spaces: "8007 | 01" gives the
    // three bytes 80 07 01.
    return QByteArray::fromHex(QByteArray(text).replace('|', ' '));
}

quint16 wordAt(const QByteArray &bytes, int offset)
{
    // Reads a 16-bit word stored low byte first: the bytes C4 09 give 0x09C4, which is 2500.
    return quint16(quint8(bytes.at(offset)) | (quint8(bytes.at(offset + 1)) << 8));
}

// Pen records of the factory settings: pen 1, and pens 2 to 16.
const char *const factoryPenOne =
        "7F00 1400 0A00 E803 1400 6400 0000 0000 0000 0100 0000 1400 F401 0000 0000 0000 0000 9001";
// Each pen record is 36 bytes, 18 words, which is the size the pen tests step by.
const char *const factoryOtherPen =
        "0200 0000 0100 50C3 0000 0000 0000 0000 0000 0100 0000 0100 0000 0000 0000 0000 0000 0000";
}

// The parameter commands, byte for byte against the controller's layout:
// the factory records, every field at its offset, the pen power rules and
// values too wide for their fields.
class tst_MkPack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void factoryPayloads_data();
    void factoryPayloads();
    void flyFieldsAtTheirOffsets();
    void laserFieldsAtTheirOffsets();
    void outputAndLensFields();
    void penFieldsAtTheirOffsets();
    void penPowerAndPeriod_data();
    void penPowerAndPeriod();
    void missingPenIsLeftOut();
    void unknownKindsGiveNothing();
    void valuesAreReadWhenPacked();
    void tooWideValuesAreHeldAtTheFieldEdge_data();
    void tooWideValuesAreHeldAtTheFieldEdge();

private:
    // Holds the program folder for the whole run. It is removed when the test object is destroyed,
    // after cleanupTestCase has cleared the path.
    QTemporaryDir dir;
};

void tst_MkPack::initTestCase()
{
    QVERIFY(dir.isValid());
    MkProgramFolder::setPath(dir.path());
    // The range manager is loaded only once, while init reloads only the store.
    MkParamRangeManager::getInstance()->load();
    // The default field: 200 mark units per mm/s of speed.
    QCOMPARE(MkCoord::getInstance()->speed2ratio(2000), 10.0);
}

void tst_MkPack::init()
{
    // No user file in the folder: the factory settings.
    store()->load();
    // The pens are keyed 1 to 16, which the pen payload size and the pen-number checks below rely
    // on.
    QCOMPARE(store()->getPens()->size(), std::size_t(16));
}

void tst_MkPack::cleanupTestCase()
{
    // Cleared so that nothing resolves files into the temporary folder once it is gone.
    MkProgramFolder::setPath(QString());
}

void tst_MkPack::factoryPayloads_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("expected");

    // Each row holds the factory bytes for one command; the '|' marks between fields are only
    // there for reading.
    QTest::newRow("0x04 assembly line")
            << 0x04 << hex("8004 | 00 01 0000 0000 01 0000 0000 01 0000 0000 | 00 00 0000 00 00 00"
                           "| 0000 0000 0000 | 00 0000 0000");
    QTest::newRow("0x06 laser")
            << 0x06 << hex("8006 | 02 00 0000 50C3 00 0000 0000 | 00 0000 0000 | 00 00"
                           "| 01 401F 1F00 | 01 401F 401F | 00 0000 0000 | 00 | 00 0000 0000");
    QTest::newRow("0x07 output port") << 0x07 << hex("8007 | 01 00000000");
    QTest::newRow("0x0A lens") << 0x0A << hex("800A | 3C00 3C00 00");

    // One header, then pen 1's record and fifteen identical records for pens 2 to 16.
    QByteArray pens = hex("8009") + hex(factoryPenOne);
    for (int pen = 2; pen <= 16; ++pen)
        pens += hex(factoryOtherPen);
    QTest::newRow("0x09 pens") << 0x09 << pens;
}

void tst_MkPack::factoryPayloads()
{
    QFETCH(int, command);
    QFETCH(QByteArray, expected);

    QByteArray payload;
    // A command that is not listed leaves payload empty, so the compare fails rather than passing
    // by accident.
    switch (command) {
    case 0x04: payload = MkSendAssemblyLineParam().getPackage(); break;
    case 0x06: payload = MkSendLaserParam().getPackage(); break;
    case 0x07: payload = MkSendIoParam().getPackage(); break;
    case 0x09: payload = MkSendPenParam().getPackage(); break;
    case 0x0A: payload = MkSendLensParam().getPackage(); break;
    }
    QCOMPARE(payload.toHex(' '), expected.toHex(' '));
}

void tst_MkPack::flyFieldsAtTheirOffsets()
{
    MkFlyParam *fly = store()->getFlyParam();
    // Every field is set away from its factory value so a field that is misplaced or missing shows
    // in the bytes. Fractions are cut toward zero: 1.9 gives 1, 5.7 gives 5, -6.2 gives -6 (FAFF)
    // and -7.9 gives -7 (F9).
    fly->setRightToLeft(true);
    fly->setTriggerDelayEnabled(false);
    fly->setTriggerDelaySpace(1.9f);
    fly->setTriggerDelayTime(2);
    fly->setMinTriggerSpaceEnabled(false);
    fly->setTriggerIntervalSpace(3);
    fly->setTriggerIntervalTime(4);
    fly->setStartPointEnabled(false);
    fly->setStartPoint(QPointF(5.7, -6.2));
    fly->setUpTrigger(true);
    fly->setBufferCount(-7.9f);
    fly->setMinInterval(8);
    fly->setPhotoelectricDynamic(true);
    fly->setFixedLineSpeed(true);
    fly->setEncoderReverse(true);
    fly->setEncoderDiameter(9);
    // 2500 goes out as C409, low byte first.
    fly->setEncoderPulse(2500);
    fly->setEncoderSpeed(11);
    fly->setTriggerMode(3);
    fly->setTriggerDistance(12);
    // The fixed speed is sent times 100: 1.5 gives 150, which is 0x0096 and shows as 9600.
    fly->setFixedSpeed(1.5f);

    const QByteArray expected = hex(
            "8004"
            "| 01"      // 0 right to left
            "| 00"      // 1 trigger delay on
            "| 0100"    // 2 trigger delay space 1.9, truncated
            "| 0200"    // 4 trigger delay time
            "| 00"      // 6 minimum trigger space on
            "| 0300"    // 7 trigger interval space
            "| 0400"    // 9 trigger interval time
            "| 00"      // 11 start point on
            "| 0500"    // 12 start x 5.7
            "| FAFF"    // 14 start y -6.2
            "| 01"      // 16 rising trigger
            "| F9"      // 17 buffer count -7.9, signed byte
            "| 0800"    // 18 minimum interval
            "| 01"      // 20 photoelectric dynamic
            "| 01"      // 21 fixed line speed
            "| 01"      // 22 encoder reverse
            "| 0900"    // 23 encoder diameter
            "| C409"    // 25 encoder pulses 2500
            "| 0B00"    // 27 encoder speed
            "| 03"      // 29 trigger mode
            "| 0C00"    // 30 trigger distance
            "| 9600");  // 32 fixed speed 1.5 x 100
    QCOMPARE(MkSendAssemblyLineParam().getPackage().toHex(' '), expected.toHex(' '));
    fly->setRightToLeft(false);
}

void tst_MkPack::laserFieldsAtTheirOffsets()
{
    MkLaserParam *laser = store()->getLaserParam();
    laser->setLaserType(3);
    laser->setPreionization(true);
    laser->setPulseWidth(7);
    laser->setPulseFreq(20.0f);
    laser->setFirstPulseSuppression(true);
    laser->setFirstStartPower(30);
    laser->setFspIncrement(4);
    laser->setReversePulseWidth(true);
    laser->setPwmSignal(false);
    laser->setReversePulseWidth2(true);
    // Each of the five laser kinds gets its own leaky flag, open time (100+type) and close time
    // (200+type), so the bytes show which block lands where. The blocks are not side by side: the
    // reverse-pulse and PWM bytes sit between CO2 and YAG, and the second reverse-pulse byte sits
    // before UV.
    for (int type = 0; type < 5; ++type) {
        laser->setLeakyDispose(type, type % 2 == 0);
        laser->setOpenTime(type, 100 + type);
        laser->setCloseTime(type, 200 + type);
    }

    const QByteArray expected = hex(
            "8006"
            "| 03"             // 0 laser type
            "| 01"             // 1 preionization
            "| 5E01"           // 2 pulse width 7 x 50
            "| C409"           // 4 50000 / 20 kHz
            "| 01"             // 6 first-pulse suppression
            "| 1E00"           // 7 first start power
            "| 0400"           // 9 increment
            "| 01 6400 C800"   // 11 CO2: leaky, open, close
            "| 01"             // 16 reverse pulse width
            "| 00"             // 17 PWM
            "| 00 6500 C900"   // 18 YAG
            "| 01 6600 CA00"   // 23 fiber
            "| 00 6700 CB00"   // 28 MOPA
            "| 01"             // 33 second reverse pulse width
            "| 01 6800 CC00"); // 34 UV
    QCOMPARE(MkSendLaserParam().getPackage().toHex(' '), expected.toHex(' '));
}

void tst_MkPack::outputAndLensFields()
{
    MkLaserParam *laser = store()->getLaserParam();
    laser->setOutputHighLevel(false);
    laser->setEndPulseWidth(-3);
    // The I/O payload is a level byte, then the end pulse width times 1000 as a signed 32-bit
    // value: -3 gives -3000, which is 0xFFFFF448 and shows as 48F4FFFF.
    QCOMPARE(MkSendIoParam().getPackage().toHex(' '), hex("8007 00 48F4FFFF").toHex(' '));

    MkGalvoParam *galvo = store()->getGalvoParam();
    galvo->setWorkSize(110);
    galvo->setFieldSize(175);
    // The lens payload is the work size and field size as words (110 is 6E00, 175 is AF00), then
    // one byte of axis bits. Swap, X reverse and Y reverse are 04, 02 and 01, and all three
    // together make 07.
    const struct { bool swap, reverseX, reverseY; const char *bits; } axes[] = {
        {true, false, false, "04"}, {false, true, false, "02"}, {false, false, true, "01"},
        {true, true, true, "07"},
    };
    for (const auto &row : axes) {
        galvo->setXYSwap(row.swap);
        galvo->setXReverse(row.reverseX);
        galvo->setYReverse(row.reverseY);
        QCOMPARE(MkSendLensParam().getPackage().toHex(' '),
                 (hex("800A 6E00 AF00") + hex(row.bits)).toHex(' '));
    }
}

void tst_MkPack::penFieldsAtTheirOffsets()
{
    // Laser type 0 picks the rule where power is a share of the period. Pen 2 is packed alone
    // through MkPack, so the bytes have no header and begin at the power word.
    store()->getLaserParam()->setLaserType(0);
    MkPenParam &pen = store()->getPens()->at(2);
    pen.setLaserPower(40);
    pen.setPulseWidth(1);
    // Speeds go out as steps at 200 per unit, as initTestCase checks: 1000 mm/s gives 5 and 3000
    // gives 15 (0F00).
    pen.setRunSpeed(1000);
    pen.setLaserFrequency(25);
    pen.setOpenDelay(2);
    pen.setShutDelay(3);
    pen.setEffectWaitTime(4);
    pen.setCornerDelay(5);
    pen.setOpenBehind(6);
    pen.setChangeCornerDelay(false);
    pen.setMopaPulse(7);
    pen.setJumpSpeed(3000);
    pen.setMaxJumpDelay(8);
    pen.setFirstJumpDelay(9);
    pen.setStartLineDelay(10);
    pen.setLineEndsDelay(11);
    pen.setShapeEndDelay(12);
    pen.setMinJumpDelay(13);

    const QByteArray expected = hex(
            "2003"   // 0 power 40 x (50000 / 25) / 100 = 800
            "0100"   // 2 pulse width
            "0500"   // 4 run step 1000 mm/s
            "D007"   // 6 period 50000 / 25
            "0200 0300 0400 0500 0600"  // 8 open, shut, effect wait, corner, open behind
            "0000"   // 18 corner-delay switch
            "0700"   // 20 MOPA pulse
            "0F00"   // 22 jump step 3000 mm/s
            "0800 0900 0A00 0B00 0C00 0D00"); // 24 max jump ... 34 min jump
    MkPack pack;
    QCOMPARE(pack.pack(MkPack::PenKind, 2).toHex(' '), expected.toHex(' '));
}

void tst_MkPack::penPowerAndPeriod_data()
{
    QTest::addColumn<int>("laserType");
    QTest::addColumn<int>("power");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("powerWord");
    QTest::addColumn<int>("periodWord");

    // Fiber and MOPA scale the percent to 255 and cut the fraction, so 50 gives 127. CO2 and UV
    // take the percent of the period 50000 / kHz, so 50 at 20 kHz gives 1250 of 2500. YAG leaves
    // the power word 0.
    QTest::newRow("fiber: percent of 255") << 2 << 50 << 50 << 127 << 1000;
    QTest::newRow("MOPA: percent of 255") << 3 << 100 << 1 << 255 << 50000;
    QTest::newRow("CO2: percent of the period") << 0 << 50 << 20 << 1250 << 2500;
    QTest::newRow("UV: percent of the period") << 4 << 50 << 20 << 1250 << 2500;
    QTest::newRow("YAG: no power word") << 1 << 50 << 20 << 0 << 2500;
    // A frequency of 0 or below is taken as 1 kHz, so the period is 50000. That makes 100 percent
    // 50000 on CO2, and 10 percent of 255 is 25 on fiber.
    QTest::newRow("frequency 0 counts as 1") << 0 << 100 << 0 << 50000 << 50000;
    QTest::newRow("negative frequency counts as 1") << 2 << 10 << -5 << 25 << 50000;
    // 50000 / 7 is cut to 7142, and 33 percent of that, 2356.86, is cut to 2356.
    QTest::newRow("period truncates") << 0 << 33 << 7 << 2356 << 7142;
}

void tst_MkPack::penPowerAndPeriod()
{
    QFETCH(int, laserType);
    QFETCH(int, power);
    QFETCH(int, frequency);
    QFETCH(int, powerWord);
    QFETCH(int, periodWord);

    store()->getLaserParam()->setLaserType(laserType);
    // Pen 1 is the first record, so its power word sits right after the two header bytes and its
    // period word 6 bytes later.
    MkPenParam &pen = store()->getPens()->at(1);
    pen.setLaserPower(power);
    pen.setLaserFrequency(frequency);

    const QByteArray payload = MkSendPenParam().getPackage();
    // Two header bytes plus 16 records of 36 bytes each.
    QCOMPARE(payload.size(), 2 + 16 * 36);
    QCOMPARE(int(wordAt(payload, 2)), powerWord);
    QCOMPARE(int(wordAt(payload, 2 + 6)), periodWord);
}

void tst_MkPack::missingPenIsLeftOut()
{
    // With pen 5 gone the payload keeps the other 15 records in order and logs the missing pen
    // number. If the ignored debug message never comes, the test fails.
    store()->getPens()->erase(5);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^5 \"penNo 不存在\"$"));
    const QByteArray payload = MkSendPenParam().getPackage();
    QCOMPARE(payload.size(), 2 + 15 * 36);
    QCOMPARE(payload.mid(2, 36), hex(factoryPenOne));
    for (int record = 1; record < 15; ++record)
        QCOMPARE(payload.mid(2 + record * 36, 36), hex(factoryOtherPen));
}

void tst_MkPack::unknownKindsGiveNothing()
{
    MkPack pack;
    // Kinds that MkPack does not name give an empty array, and so do pen numbers below 1. Pen 16
    // packs as a bare record with no header.
    QVERIFY(pack.pack(5).isEmpty());
    QVERIFY(pack.pack(-1).isEmpty());
    QVERIFY(pack.pack(MkPack::PenKind, 0).isEmpty());
    QVERIFY(pack.pack(MkPack::PenKind, -3).isEmpty());
    QCOMPARE(pack.pack(MkPack::PenKind, 16), hex(factoryOtherPen));
}

void tst_MkPack::valuesAreReadWhenPacked()
{
    MkPack pack;
    // MkPack reads the store at each pack call, so values set after it was built still appear. The
    // galvo record starts with the work size (100 is 6400), and a pen record ends with its minimum
    // jump delay.
    store()->getGalvoParam()->setWorkSize(100);
    store()->getPens()->at(16).setMinJumpDelay(9);
    QCOMPARE(pack.pack(MkPack::GalvoKind).left(2), hex("6400"));
    QCOMPARE(pack.pack(MkPack::PenKind, 16).right(2), hex("0900"));
}

void tst_MkPack::tooWideValuesAreHeldAtTheFieldEdge_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");

    // Signed byte fields are held at 127 (7F) and -128 (80). The start x word is held at -32768
    // (0080), and the unsigned words at 65535 (FFFF), as 700 x 100 = 70000 shows.
    QTest::newRow("buffer count above a signed byte") << "bufferCount" << 200.0 << 0x04 << 17 << hex("7F");
    QTest::newRow("buffer count below a signed byte") << "bufferCount" << -300.0 << 0x04 << 17 << hex("80");
    QTest::newRow("fixed speed x 100 above 16 bits") << "fixedSpeed" << 700.0 << 0x04 << 32 << hex("FFFF");
    QTest::newRow("trigger mode above a signed byte") << "triggerMode" << 300.0 << 0x04 << 29 << hex("7F");
    QTest::newRow("start x below 16 bits") << "startX" << -40000.0 << 0x04 << 12 << hex("0080");
    QTest::newRow("NaN is sent as 0") << "minInterval" << double(NAN) << 0x04 << 18 << hex("0000");
    QTest::newRow("pulse width x 50 above 16 bits") << "pulseWidth" << 2000.0 << 0x06 << 2 << hex("FFFF");
    // A frequency of 0 is sent as if it were 1 kHz, giving 50000 (50C3). 0.5 kHz would give
    // 100000, so it is held at FFFF.
    QTest::newRow("pulse frequency 0 never divides") << "pulseFreq" << 0.0 << 0x06 << 4 << hex("50C3");
    QTest::newRow("pulse frequency 0.5 kHz above 16 bits") << "pulseFreq" << 0.5 << 0x06 << 4 << hex("FFFF");
    // 3e6 x 1000 is beyond the signed 32-bit range and is held at 2147483647, shown as FFFFFF7F.
    QTest::newRow("end pulse width x 1000 above 32 bits") << "endPulseWidth" << 3e6 << 0x07 << 1 << hex("FFFFFF7F");
    QTest::newRow("pen delay above 16 bits") << "openDelay" << 70000.0 << 0x09 << 8 << hex("FFFF");
}

void tst_MkPack::tooWideValuesAreHeldAtTheFieldEdge()
{
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(int, command);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);

    MkFlyParam *fly = store()->getFlyParam();
    MkLaserParam *laser = store()->getLaserParam();
    // Only the named field changes from the factory settings that init loaded, so any wrong byte
    // comes from that field alone.
    if (field == "bufferCount")
        fly->setBufferCount(float(value));
    else if (field == "fixedSpeed")
        fly->setFixedSpeed(float(value));
    else if (field == "triggerMode")
        fly->setTriggerMode(int(value));
    else if (field == "startX")
        fly->setStartPoint(QPointF(value, 0));
    else if (field == "minInterval")
        fly->setMinInterval(float(value));
    else if (field == "pulseWidth")
        laser->setPulseWidth(int(value));
    else if (field == "pulseFreq")
        laser->setPulseFreq(float(value));
    else if (field == "endPulseWidth")
        laser->setEndPulseWidth(int(value));
    else if (field == "openDelay")
        store()->getPens()->at(1).setOpenDelay(int(value));

    // Every such value is reported, never wrapped silently.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("."));
    QByteArray payload;
    switch (command) {
    case 0x04: payload = MkSendAssemblyLineParam().getPackage(); break;
    case 0x06: payload = MkSendLaserParam().getPackage(); break;
    case 0x07: payload = MkSendIoParam().getPackage(); break;
    case 0x09: payload = MkSendPenParam().getPackage(); break;
    }
    // The offsets in the rows count from after the two header bytes, hence the added 2.
    QCOMPARE(payload.mid(2 + offset, bytes.size()).toHex(' '), bytes.toHex(' '));
}

QTEST_MAIN(tst_MkPack)
#include "tst_MkPack.moc"
