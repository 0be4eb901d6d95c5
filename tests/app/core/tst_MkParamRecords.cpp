/*
 * Checks each machine record's binary stream layout by reading fields back at fixed byte offsets,
 * then its equality operator, then the check function that forces out-of-range values back and
 * logs a warning. initTestCase points the program folder at a temporary directory and loads the
 * range manager once, before any slot runs. The StreamBytes helpers serialize a record (bytesOf),
 * rebuild one from bytes (readBack) and read int32 or double values at an offset. Reading a fly
 * record also sets the direction of the shared MkPointSort singleton, so that side effect has its
 * own slot.
 */
#include "MkFlyParam.h"
#include "MkGalvoParam.h"
#include "MkLaserParam.h"
#include "MkMessageLog.h"
#include "MkParamRangeManager.h"
#include "MkPointSort.h"
#include "MkProgramFolder.h"
#include "MkRedParam.h"
#include "MkScreenParam.h"
#include "MkSystemParam.h"

#include <QTemporaryDir>
#include <QtTest>

#include "StreamBytes.h"

using namespace StreamBytes;

namespace {
// The galvo check logs this same text, and so do the last lines of the laser and red checks, so
// several slots count it.
const QString flyWarning = QStringLiteral("Z540.LogMkFlyParam: check fly param wrong");
} // namespace

// The six machine records: stream layouts, equality and range checks.
class tst_MkParamRecords : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole run, so the program folder path set below stays valid in every slot.
    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        MkParamRangeManager::getInstance()->load();
    }

    // Each field gets a distinct value, and floats get exact binary fractions such as 3.5. That
    // way an offset check can only match its own field, and a float written as a double compares
    // exactly.
    void flyLayout()
    {
        MkFlyParam fly;
        fly.setTriggerDelayEnabled(true);
        fly.setTriggerDelayTime(3.5f);
        fly.setStartPoint(QPointF(1.5, 2.5));
        fly.setBufferCount(-7);
        fly.setTriggerMode(3);
        fly.setAssistFocus(0x11223344);
        fly.setRecycleTime(300);
        fly.setTriggerTest(true);
        fly.setRedRunSpeed(0x01020304);
        fly.setBatteryEnabled(true);
        fly.setRedType(1);

        const QByteArray bytes = bytesOf(fly);
        // 135 bytes: the last field, the red type, is an int32 at 131, and 131 + 4 = 135.
        QCOMPARE(bytes.size(), 135);
        // Byte 1 is the trigger delay flag; byte 0 holds the right-to-left flag tested in the next
        // slot.
        QCOMPARE(bytes.at(1), char(1));
        QCOMPARE(doubleAt(bytes, 10), 3.5);
        QCOMPARE(doubleAt(bytes, 36), 1.5);
        QCOMPARE(doubleAt(bytes, 44), 2.5);
        // The buffer count is streamed as a double, so the negative int set above reads back as
        // -7.0.
        QCOMPARE(doubleAt(bytes, 53), -7.0);
        QCOMPARE(int32At(bytes, 95), 3);
        QCOMPARE(int32At(bytes, 115), 0x11223344);
        QCOMPARE(int32At(bytes, 120), 300);
        QCOMPARE(bytes.at(125), char(1));
        // The battery flag is streamed after the red-light run speed.
        QCOMPARE(int32At(bytes, 126), 0x01020304);
        QCOMPARE(bytes.at(130), char(1));
        QCOMPARE(int32At(bytes, 131), 1);

        QVERIFY(readBack<MkFlyParam>(bytes) == fly);
    }

    void readingFlySetsTheSortDirection()
    {
        // Shared by every reader of a fly record; the slot sets NoSort before a read so that a
        // change made by the read is visible.
        MkPointSort *sorter = MkSingletonTemplate<MkPointSort>::getInstance();
        QByteArray bytes = bytesOf(MkFlyParam());
        // Byte 0 is the right-to-left flag: 1 reads as RightToLeft and 0 as LeftToRight.
        bytes[0] = 1;
        sorter->setShapeMarkSort(NoSort);
        readBack<MkFlyParam>(bytes);
        QCOMPARE(sorter->getShapeMarkSort(), RightToLeft);
        bytes[0] = 0;
        readBack<MkFlyParam>(bytes);
        QCOMPARE(sorter->getShapeMarkSort(), LeftToRight);

        MkFlyParam fly;
        fly.setRightToLeft(true);
        QCOMPARE(sorter->getShapeMarkSort(), RightToLeft);
        sorter->setShapeMarkSort(NoSort);
        // Copying keeps the flag but leaves the singleton alone; here only reading and
        // setRightToLeft change the direction.
        MkFlyParam copy = fly;
        QCOMPARE(sorter->getShapeMarkSort(), NoSort);
        QVERIFY(copy.isRightToLeft());
    }

    void flyEquality()
    {
        MkFlyParam a, b;
        QVERIFY(a == b);
        // A start point 1e-13 away still counts as equal, so the comparison has a tolerance; an
        // int field such as the red type must match exactly.
        b.setStartPoint(QPointF(1e-13, 0));
        QVERIFY(!(a != b));
        b.setRedType(1);
        QVERIFY(a != b);
        MkFlyParam nan;
        // A NaN field makes the record unequal even to itself.
        nan.setFixedSpeed(qQNaN());
        QVERIFY(nan != nan);
    }

    void galvoLayout()
    {
        MkGalvoParam galvo;
        galvo.setWorkSize(60);
        galvo.setFieldSize(70);
        galvo.setYReverse(true);
        galvo.setGalvoDistor1(0.25f);
        galvo.setGalvoScale1(1.5f);
        galvo.setCorrectionEnabled(true);
        const QByteArray bytes = bytesOf(galvo);
        // 76 bytes ending with the correction flag at 75; the work size is the int32 at 0 and the
        // field size the one at 4.
        QCOMPARE(bytes.size(), 76);
        QCOMPARE(int32At(bytes, 4), 70);
        // Three one-byte flags; with only the Y reverse set, the third is 1.
        QCOMPARE(bytes.mid(8, 3), QByteArray("\x00\x00\x01", 3));
        QCOMPARE(doubleAt(bytes, 19), 0.25);
        QCOMPARE(doubleAt(bytes, 67), 1.5);
        QCOMPARE(bytes.at(75), char(1));
        QVERIFY(readBack<MkGalvoParam>(bytes) == galvo);
        MkGalvoParam other = galvo;
        // XY swap takes part in equality.
        other.setXYSwap(true);
        QVERIFY(other != galvo);
    }

    void laserLayout()
    {
        MkLaserParam laser;
        laser.setLaserType(2);
        laser.setPulseFreq(1.0f);
        laser.setPwmSignal(true);
        laser.setReversePulseWidth2(true);
        // Times differ per type (100 + type, 200 + type), so a group read at the wrong offset
        // fails.
        for (int type = 0; type < 5; ++type) {
            laser.setOpenTime(type, 100 + type);
            laser.setCloseTime(type, 200 + type);
            laser.setLeakyDispose(type, true);
        }
        laser.setOutputHighLevel(true);
        laser.setBeepTime(9);
        laser.setTriggerEdge(2);

        const QByteArray bytes = bytesOf(laser);
        QCOMPARE(bytes.size(), 88);
        QCOMPARE(doubleAt(bytes, 9), 1.0);
        // Start of each type's group: open time int32, close time int32, leaky flag byte, nine
        // bytes in all. The gaps between starts are uneven, so bytes 36, 64 and 74 lie outside the
        // groups and are 1 here because of the boolean setters above.
        const int groups[5] = {26, 37, 46, 55, 65};
        for (int type = 0; type < 5; ++type) {
            QCOMPARE(int32At(bytes, groups[type]), 100 + type);
            QCOMPARE(int32At(bytes, groups[type] + 4), 200 + type);
            QCOMPARE(bytes.at(groups[type] + 8), char(1));
        }
        QCOMPARE(bytes.at(36), char(1));
        QCOMPARE(bytes.at(64), char(1));
        QCOMPARE(bytes.at(74), char(1));
        QCOMPARE(int32At(bytes, 80), 9);
        QCOMPARE(int32At(bytes, 84), 2);

        // Equality ignores the trigger edge, so it is compared on its own after the round trip.
        const MkLaserParam back = readBack<MkLaserParam>(bytes);
        QVERIFY(back == laser);
        QCOMPARE(back.getTriggerEdge(), 2);
        QCOMPARE(back.getCloseTime(4), 204);
    }

    void laserIndexOutsideTheTypes()
    {
        MkLaserParam laser;
        laser.setOpenTime(1, 8000);
        // Indexes outside 0 to 4 are dropped on write and read back as 0 or false.
        laser.setOpenTime(5, 1);
        laser.setOpenTime(-1, 1);
        laser.setLeakyDispose(7, true);
        QCOMPARE(laser.getOpenTime(5), 0);
        QCOMPARE(laser.getOpenTime(-1), 0);
        QCOMPARE(laser.isLeakyDispose(7), false);
        // The bytes match a record that only got the in-range write, so the dropped writes left no
        // trace.
        QCOMPARE(bytesOf(laser), bytesOf([] { MkLaserParam l; l.setOpenTime(1, 8000); return l; }()));
    }

    void laserEqualityIgnoresTheTriggerEdge()
    {
        MkLaserParam a, b;
        b.setTriggerEdge(2);
        QVERIFY(a == b);
        b.setCloseTime(3, 1);
        QVERIFY(a != b);
    }

    void redLayout()
    {
        MkRedParam red;
        red.setRedFlag(true);
        red.setRedSpeed(4.5f);
        red.setRedOffset(QPointF(1.5, 2.5));
        red.setRedOpenDelay(7);
        red.setRedScaleY(0.5f);
        const QByteArray bytes = bytesOf(red);
        // 45 bytes: flag at 0, then speed, offset x and offset y as doubles at 1, 9 and 17, the
        // open delay int32 at 25, and the Y scale double at 37.
        QCOMPARE(bytes.size(), 45);
        QCOMPARE(doubleAt(bytes, 1), 4.5);
        QCOMPARE(doubleAt(bytes, 9), 1.5);
        QCOMPARE(doubleAt(bytes, 17), 2.5);
        QCOMPARE(int32At(bytes, 25), 7);
        QCOMPARE(doubleAt(bytes, 37), 0.5);
        const MkRedParam back = readBack<MkRedParam>(bytes);
        QCOMPARE(back.getRedOffset(), QPointF(1.5, 2.5));
        QCOMPARE(back.getRedOpenDelay(), 7);
    }

    void screenAndSystemLayout()
    {
        QCOMPARE(bytesOf(MkScreenParam()), QByteArray(7, '\0'));

        MkSystemParam system;
        // A default language is a null QString, which QDataStream writes as length 0xFFFFFFFF; the
        // two bytes after it are the flags.
        QCOMPARE(bytesOf(system), QByteArray("\xff\xff\xff\xff\x00\x00", 6));
        system.setLanguage(QStringLiteral("English"));
        system.setAskSaveOnClose(true);
        system.BatteryVisible = true;
        const QByteArray bytes = bytesOf(system);
        // English is 7 UTF-16 units, so 14 bytes follow the 4-byte length, then the ask-save and
        // battery flags.
        QCOMPARE(bytes.size(), 4 + 14 + 2);
        QCOMPARE(int32At(bytes, 0), 14);
        QCOMPARE(bytes.right(2), QByteArray("\x01\x01", 2));
        QVERIFY(readBack<MkSystemParam>(bytes) == system);
    }

    void systemEquality()
    {
        MkSystemParam a, b;
        QVERIFY(a == b);
        b.setLanguage(QStringLiteral("English"));
        QVERIFY(a != b);
        a.setLanguage(QStringLiteral("English"));
        a.BatteryVisible = true;
        // BatteryVisible is a public field but still part of equality.
        QVERIFY(a != b);
        b.BatteryVisible = true;
        QVERIFY(a == b);
    }

    void checkFly()
    {
        MkFlyParam fly;
        // Both values pass the check without a log line.
        fly.setBufferCount(-20000);
        fly.setRedRunSpeed(1500);
        {
            // The log captures messages while it lives; the braces end it, so the second log sees
            // only the second check.
            MkMessageLog log;
            checkFlyParam(fly);
            QCOMPARE(log.all(), QStringList());
        }
        // Three fields out of range give three warnings: the buffer count is replaced by -50000,
        // and the delay space and start point are reset to zero.
        fly.setBufferCount(60000);
        fly.setTriggerDelaySpace(5);
        fly.setStartPoint(QPointF(0, 3));
        MkMessageLog log;
        checkFlyParam(fly);
        QCOMPARE(fly.getBufferCount(), -50000.0f);
        QCOMPARE(fly.getTriggerDelaySpace(), 0.0f);
        QCOMPARE(fly.getStartPoint(), QPointF(0, 0));
        QCOMPARE(log.count(flyWarning), 3);
    }

    void checkGalvo()
    {
        MkGalvoParam galvo;
        // The field size is reset to 0, but the distortion is pulled to -100 rather than zeroed;
        // each correction logs the fly text.
        galvo.setFieldSize(1200);
        galvo.setGalvoDistor0(-100.5f);
        MkMessageLog log;
        checkGalvoParam(galvo);
        QCOMPARE(galvo.getFieldSize(), 0);
        QCOMPARE(galvo.getGalvoDistor0(), -100.0f);
        QCOMPARE(log.count(flyWarning), 2);
    }

    void checkLaser()
    {
        MkLaserParam laser;
        laser.setPulseFreq(9);
        laser.setPulseWidth(1);
        // Pulse frequency 9 becomes 1.0 and close time 60001 becomes 0, while pulse width 1 is
        // kept; the log holds the laser line, then the fly text.
        laser.setCloseTime(4, 60001);
        MkMessageLog log;
        checkLaserParam(laser);
        QCOMPARE(laser.getPulseFreq(), 1.0f);
        QCOMPARE(laser.getPulseWidth(), 1);
        QCOMPARE(laser.getCloseTime(4), 0);
        QCOMPARE(log.all(), QStringList({QStringLiteral("Z540.LogMkLaserParam: check laser param wrong"), flyWarning}));
    }

    void checkRed()
    {
        MkRedParam red;
        // Open delay 101 is reset to 0 and offset x -1 to 0, while y 50 stays; again the log holds
        // the red line, then the fly text.
        red.setRedOpenDelay(101);
        red.setRedOffset(QPointF(-1, 50));
        MkMessageLog log;
        checkRedParam(red);
        QCOMPARE(red.getRedOpenDelay(), 0);
        QCOMPARE(red.getRedOffset(), QPointF(0, 50));
        QCOMPARE(log.all(), QStringList({QStringLiteral("Z540.LogMkRedParam: check red param wrong"), flyWarning}));
    }
};

QTEST_MAIN(tst_MkParamRecords)
#include "tst_MkParamRecords.moc"
