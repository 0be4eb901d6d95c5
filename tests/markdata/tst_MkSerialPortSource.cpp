#include "MkPseudoTerminal.h"
#include "MkSerialPortSource.h"

#include "MkTestWait.h"
#include "MkTextEncoding.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <time.h>

// The serial source on pseudo-terminals: the device writes on the master
// side, the source opens the slave side as its port.
namespace {
struct Terminal : MkPseudoTerminal
{
    MkSerialPortSource::Settings settings() const
    {
        MkSerialPortSource::Settings settings;
        settings.portName = name;
        return settings;
    }
};

const QByteArray STX("\x02");
const QByteArray ETX("\x03");

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A port name that stays while the device behind it changes, as
// /dev/serial/by-id/... does when an adapter is plugged in again.
struct PortLink
{
    QTemporaryDir dir;
    QString name = dir.filePath(QStringLiteral("ttyUSB-link"));

    bool pointAt(const QString &device)
    {
        QFile::remove(name);
        return QFile::link(device, name);
    }
    // The adapter is gone and its name with it; the freed pseudo-terminal
    // may go to another test running beside this one.
    void unplug() { QFile::remove(name); }
};
} // namespace

class tst_MkSerialPortSource : public QObject
{
    Q_OBJECT

private slots:
    // The text as sent: tst_MkDeviceText.
    void aFrameOnThePortIsTakenAndAnswered()
    {
        Terminal device;
        MkSerialPortSource source(device.settings());
        QVERIFY(source.initSerialPort());
        QVERIFY(source.isOpen());
        QCOMPARE(source.getRule(), device.name);
        device.write(STX + "A" + ETX + "\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 1, MkTestWait::LongMs);
        QCOMPARE(source.update(), QStringLiteral("A"));
        QCOMPARE(device.read(2), QByteArray("ok"));
    }

    // A 9600-baud line delivers a byte at a time: every frame still
    // arrives whole, blanks and Chinese included.
    void framesSentAByteAtATimeArriveWhole()
    {
        Terminal device;
        MkSerialPortSource source(device.settings());
        QVERIFY(source.initSerialPort());
        QStringList sent;
        for (int i = 0; i < 20; ++i) {
            const QString value = QStringLiteral("LOT %1 ").arg(i) + QString::fromUtf8("批号");
            sent.append(value);
            for (char byte : STX + MkTextEncoding::toLocal8Bit(value) + ETX + "\r\n") {
                device.write(QByteArray(1, byte));
                QTest::qWait(2);
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 20, MkTestWait::LongMs);
        QStringList received;
        for (int i = 0; i < 20; ++i)
            received.append(source.update());
        QCOMPARE(received, sent);
        QCOMPARE(device.read(40), QByteArray("ok").repeated(20));
    }

    // An unplugged device: the port is closed at once, the event loop is
    // left alone, the error says so, a new source is told it failed, and the
    // port opens again when the device is back.
    void aPortThatGoesAwayIsOpenedAgain()
    {
        PortLink link;
        auto device = std::make_unique<Terminal>();
        QVERIFY(link.pointAt(device->name));
        MkSerialPortSource::Settings settings;
        settings.portName = link.name;
        MkSerialPortSource source(settings);
        QVERIFY(source.initSerialPort());
        device->write(STX + "1" + ETX);
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 1, MkTestWait::LongMs);

        device->hangUp();
        link.unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!source.isOpen(), MkTestWait::LongMs);
        QCOMPARE(source.getErrorString(), QStringLiteral("Open fail ") + link.name);
        const double before = processCpuSeconds();
        QTest::qWait(2000);
        QVERIFY2(processCpuSeconds() - before < 0.1, "the event loop spins on a closed port");

        MkSerialPortSource late(settings);
        QVERIFY(!late.initSerialPort());
        QCOMPARE(late.getErrorString(), QStringLiteral("Open fail ") + link.name);
        QVERIFY(source.getIsReadData());

        auto again = std::make_unique<Terminal>();
        QVERIFY(link.pointAt(again->name));
        QTRY_VERIFY_WITH_TIMEOUT(source.isOpen(), MkTestWait::LongMs);
        QCOMPARE(source.getErrorString(), QString());
        again->write(STX + "2" + ETX);
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 2, MkTestWait::LongMs);
        QCOMPARE(source.update(), QStringLiteral("1"));
        QCOMPARE(source.update(), QStringLiteral("2"));
    }

    void sourcesOfOnePortShareIt()
    {
        Terminal device;
        MkSerialPortSource first(device.settings());
        MkSerialPortSource second(device.settings());
        second.setHomologNo(2);
        QVERIFY(first.initSerialPort());
        QVERIFY(second.initSerialPort());
        QVERIFY(!second.isOpen());
        device.write(STX + "1.2" + ETX + "\n");
        QTRY_COMPARE_WITH_TIMEOUT(second.getDataNum(), 1, MkTestWait::LongMs);
        QCOMPARE(first.update(), QStringLiteral("1"));
        QCOMPARE(second.update(), QStringLiteral("2"));
    }

    void settingsActAtTheNextOpening()
    {
        Terminal device;
        MkSerialPortSource source(device.settings());
        QVERIFY(source.initSerialPort());
        source.getSettings().baudRate = 9600;
        QVERIFY(source.initSerialPort()); // the open port is left as it is
        QVERIFY(source.isOpen());

        MkSerialPortSource::Settings same = source.getSettings();
        source.setSettings(same); // equal: nothing closes
        QVERIFY(source.isOpen());
        same.baudRate = 4800;
        source.setSettings(same);
        QVERIFY(source.isOpen());
        QCOMPARE(source.getSettings().baudRate, 4800);
    }

    void unknownPortsDoNotOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("not a port") << QStringLiteral("/etc/passwd");
        QTest::newRow("missing terminal") << QStringLiteral("/dev/pts/999999");
    }

    void unknownPortsDoNotOpen()
    {
        QFETCH(QString, name);
        MkSerialPortSource::Settings settings;
        settings.portName = name;
        MkSerialPortSource source(settings);
        QVERIFY(!source.initSerialPort());
        QCOMPARE(source.getErrorString(), QStringLiteral("Open fail ") + name);
        QVERIFY(!source.isOpen());
        QCOMPARE(source.update(), QString());
    }

    void gbkFromTheDeviceReadsAsChinese()
    {
        Terminal device;
        MkSerialPortSource source(device.settings());
        QVERIFY(source.initSerialPort());
        device.write(STX + QByteArray::fromHex("d6d0cec4") + ETX + "\n");
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 1, MkTestWait::LongMs);
        QCOMPARE(source.update(), QString::fromUtf8("中文"));
    }

    void loadingEqualSettingsKeepsThePortOpen()
    {
        Terminal device;
        MkSerialPortSource source(device.settings());
        QVERIFY(source.initSerialPort());
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_9);
            source.save(out);
        }
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        QVERIFY(source.load(in));
        QVERIFY(source.isOpen());
        QCOMPARE(source.getUsedPortNames(), QStringList({device.name}));

        // A loaded copy joins the open port.
        MkSerialPortSource loaded;
        QDataStream again(bytes);
        again.setVersion(QDataStream::Qt_5_9);
        QVERIFY(loaded.load(again));
        QVERIFY(!loaded.isOpen());
        device.write(STX + "z" + ETX + "\n");
        QTRY_COMPARE_WITH_TIMEOUT(loaded.getDataNum(), 1, MkTestWait::LongMs);
    }
};

QTEST_GUILESS_MAIN(tst_MkSerialPortSource)
#include "tst_MkSerialPortSource.moc"
