#include "MkPseudoTerminal.h"
#include "MkSerialPortSource.h"

#include <QtTest>

#include <memory>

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
} // namespace

class tst_MkSerialPortSource : public QObject
{
    Q_OBJECT

private slots:
    void linesAreTrimmedBeforeFraming()
    {
        Terminal device;
        MkSerialPortSource source(device.settings());
        QVERIFY(source.initSerialPort());
        QVERIFY(source.isOpen());
        QCOMPARE(source.getRule(), device.name);
        device.write("  " + STX + "A\r\n  B" + ETX + " \n");
        QTRY_COMPARE(source.getDataNum(), 1);
        QCOMPARE(source.update(), QStringLiteral("AB"));
        QCOMPARE(device.read(2), QByteArray("ok"));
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
        QTRY_COMPARE(second.getDataNum(), 1);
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
        QTRY_COMPARE(source.getDataNum(), 1);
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
        QTRY_COMPARE(loaded.getDataNum(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_MkSerialPortSource)
#include "tst_MkSerialPortSource.moc"
