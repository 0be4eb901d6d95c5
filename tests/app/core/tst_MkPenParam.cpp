/*
 * Tests a single pen's QDataStream form and Qt properties, its change signal, what copies keep,
 * and how checkPenParams repairs a map of 16 pens. A map with the wrong key set is replaced by 16
 * default pens and two log lines. A map with the right keys keeps its pens, but out-of-range
 * values are forced back without any change signal. initTestCase loads the ranges from a temporary
 * program folder first.
 */
#include "MkMessageLog.h"
#include "MkParamRangeManager.h"
#include "MkPenParam.h"
#include "MkProgramFolder.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A pen whose other values pass the check, with the run speed chosen by the caller.
MkPenParam penWith(int runSpeed)
{
    MkPenParam pen;
    pen.setLaserPower(1);
    pen.setRunSpeed(runSpeed);
    pen.setLaserFrequency(1);
    pen.setJumpSpeed(200);
    return pen;
}

MkPenMap validPens()
{
    MkPenMap pens;
    for (int number = 1; number <= 16; ++number)
        pens.emplace(number, penWith(300));
    return pens;
}

// Sixteen distinct int keys whose first is 1 and last is 16 must be exactly 1 to 16. Each pen must
// then hold the rebuild defaults, including run speed 200, so a pen kept from the input with run
// speed 4000 fails.
bool isRebuilt(const MkPenMap &pens)
{
    if (pens.size() != 16 || pens.begin()->first != 1 || pens.rbegin()->first != 16)
        return false;
    for (const auto &entry : pens) {
        const MkPenParam &pen = entry.second;
        if (pen.getLaserPower() != 1 || pen.getRunSpeed() != 200 || pen.getLaserFrequency() != 1
            || pen.getJumpSpeed() != 200 || pen.getPulseWidth() != 0 || pen.getMinJumpDelay() != 0
            || pen.isChangeCornerDelay())
            return false;
    }
    return true;
}

const QString penWrong = QStringLiteral("Z540.LogMkPenParam: \"pen param wrong\"");
const QString penInit = QStringLiteral("Z540.LogMkPenParam: \"init pen param\"");
} // namespace

// One pen and the map of 16: stream form, change signal, check and rebuild.
class tst_MkPenParam : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        MkParamRangeManager::getInstance()->load();
    }

    void streamForm()
    {
        MkPenParam pen;
        pen.setLaserPower(50);
        pen.setOpenBehind(0x0A0B0C0D);
        pen.setChangeCornerDelay(true);
        pen.setMopaPulse(3);
        pen.setMinJumpDelay(400);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The version is pinned so the byte layout does not follow the Qt default.
        out.setVersion(QDataStream::Qt_5_9);
        out << pen;
        // 69 bytes: laser power 50 is the first int32, and min jump delay 400 is the last four
        // bytes, at 65.
        QCOMPARE(bytes.size(), 69);
        QCOMPARE(bytes.mid(0, 4), QByteArray("\x00\x00\x00\x32", 4));
        QCOMPARE(bytes.mid(32, 4), QByteArray("\x0a\x0b\x0c\x0d", 4));
        QCOMPARE(bytes.at(36), char(1));
        QCOMPARE(bytes.mid(37, 4), QByteArray("\x00\x00\x00\x03", 4));
        QCOMPARE(bytes.mid(65, 4), QByteArray("\x00\x00\x01\x90", 4));

        MkPenParam back;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        in >> back;
        QCOMPARE(back.getLaserPower(), 50);
        QCOMPARE(back.getOpenBehind(), 0x0A0B0C0D);
        QVERIFY(back.isChangeCornerDelay());
        QCOMPARE(back.getMinJumpDelay(), 400);
    }

    void propertiesInTheirDeclaredOrder()
    {
        const QMetaObject &meta = MkPenParam::staticMetaObject;
        const int first = meta.propertyOffset();
        // 18 properties of its own in a fixed order; the indices and names checked below depend on
        // it.
        QCOMPARE(meta.propertyCount() - first, 18);
        QCOMPARE(meta.property(first + 4).name(), "JumpSpeed");
        QCOMPARE(meta.property(first + 12).name(), "ChangeCornerDelay");
        QCOMPARE(meta.property(first + 17).name(), "ShapeEndDelay");
        MkPenParam pen;
        // Setting by property name succeeds and the getter sees the value, so the names are part
        // of the contract.
        QVERIFY(pen.setProperty("CornerDelay", 12));
        QCOMPARE(pen.getCornerDelay(), 12);
    }

    void everyWriteSignals()
    {
        MkPenParam pen;
        QSignalSpy changed(&pen, &MkPenParam::sigPenChanged);
        // Writing an unchanged value still emits, so every setter call counts.
        pen.setLaserPower(pen.getLaserPower());
        pen.setChangeCornerDelay(false);
        QCOMPARE(changed.count(), 2);
    }

    void copiesCarryValuesNotConnections()
    {
        MkPenParam pen = penWith(700);
        QObject parent;
        pen.setParent(&parent);
        int calls = 0;
        connect(&pen, &MkPenParam::sigPenChanged, [&calls] { ++calls; });

        // A copy gets values only: it has no parent, and neither it nor the assigned pen carries
        // the lambda connection, so calls stays 0.
        MkPenParam copy(pen);
        QCOMPARE(copy.getRunSpeed(), 700);
        QCOMPARE(copy.parent(), nullptr);
        copy.setRunSpeed(800);
        MkPenParam assigned;
        assigned = pen;
        assigned.setRunSpeed(900);
        QCOMPARE(calls, 0);
        QCOMPARE(assigned.getRunSpeed(), 900);
        // parent is destroyed before pen at the end of the slot; without this, it would delete a
        // stack object.
        pen.setParent(nullptr);
    }

    void wrongMapsAreRebuilt_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QList<int> oneToFifteenAnd17;
        for (int n = 1; n <= 15; ++n)
            oneToFifteenAnd17 << n;
        oneToFifteenAnd17 << 17;
        // Wrong key sets: empty, 17 in place of 16, one pen too many, and 0 in place of 16.
        QList<int> seventeen, zeroToFifteen;
        for (int n = 1; n <= 17; ++n)
            seventeen << n;
        for (int n = 0; n <= 15; ++n)
            zeroToFifteen << n;
        QTest::newRow("empty") << QList<int>();
        QTest::newRow("1 to 15 and 17") << oneToFifteenAnd17;
        QTest::newRow("17 pens") << seventeen;
        QTest::newRow("0 to 15") << zeroToFifteen;
    }

    void wrongMapsAreRebuilt()
    {
        QFETCH(QList<int>, numbers);
        MkPenMap pens;
        for (int number : numbers)
            pens.emplace(number, penWith(4000));
        MkMessageLog log;
        checkPenParams(pens);
        QVERIFY(isRebuilt(pens));
        QCOMPARE(log.all(), QStringList({penWrong, penInit}));
    }

    void valuesAreForcedIntoTheirRanges()
    {
        MkPenMap pens = validPens();
        // 100 is forced up to 200 and 5001 to 0, while pen 4's valid 300 is untouched; each
        // correction logs the fly text and no change signal fires.
        pens.at(3).setRunSpeed(100);
        pens.at(5).setMinJumpDelay(5001);
        int emitted = 0;
        for (auto &entry : pens)
            connect(&entry.second, &MkPenParam::sigPenChanged, [&emitted] { ++emitted; });
        MkMessageLog log;
        checkPenParams(pens);
        QCOMPARE(pens.at(3).getRunSpeed(), 200);
        QCOMPARE(pens.at(5).getMinJumpDelay(), 0);
        QCOMPARE(pens.at(4).getRunSpeed(), 300);
        QCOMPARE(log.count(QStringLiteral("Z540.LogMkFlyParam: check fly param wrong")), 2);
        QCOMPARE(emitted, 0);
    }
};

QTEST_MAIN(tst_MkPenParam)
#include "tst_MkPenParam.moc"
