#include "MkSerialPortSource.h"

#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// The serial source on pseudo-terminals: the device writes on the master
// side, the source opens the slave side as its port.
namespace {
struct Terminal
{
    int master = -1;
    int slave = -1;
    QString name;

    Terminal()
    {
        char path[128] = {};
        if (openpty(&master, &slave, path, nullptr, nullptr) != 0)
            return;
        termios raw;
        tcgetattr(master, &raw);
        cfmakeraw(&raw);
        tcsetattr(master, TCSANOW, &raw);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        name = QString::fromLocal8Bit(path);
    }
    ~Terminal()
    {
        ::close(master);
        ::close(slave);
    }
    void write(const QByteArray &bytes) const
    {
        QCOMPARE(int(::write(master, bytes.constData(), size_t(bytes.size()))), bytes.size());
    }
    // What the source wrote back, read while the event loop runs.
    QByteArray read(int count) const
    {
        QByteArray bytes;
        QElapsedTimer timer;
        timer.start();
        while (bytes.size() < count && timer.elapsed() < 3000) {
            QCoreApplication::processEvents();
            char buffer[256];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0)
                bytes.append(buffer, int(n));
            else
                QThread::msleep(5);
        }
        return bytes;
    }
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
