/*
 * Runs one data-driven check on four kinds of device: serial, TCP listener, TCP client and UDP.
 * Each Device subclass builds the source under test and the peer that writes to it in its
 * constructor. send() pushes one read through that peer and then runs the event loop briefly. The
 * test waits until the source counts as many values as the row expects, then drains them with
 * update(). deviceOf() turns the row's kind string into a device, and any kind it does not know
 * becomes UDP.
 */
#include "MkPseudoTerminal.h"
#include "MkSerialPortSource.h"
#include "MkTcpClientSource.h"
#include "MkTcpServerSource.h"
#include "MkTestWait.h"
#include "MkUdpSource.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

// What a device sends is the text its source gives, on every kind of device:
// every character between the markers, blanks and tabs included, however
// the reads split it. Serial ports and TCP connections send lines, whose
// ends inside a frame are dropped; a datagram keeps its line ends.
namespace {
// Frame markers that open and close each value in the rows; each holds a single byte.
const QByteArray STX("\x02");
const QByteArray ETX("\x03");

// A device of one kind and the source it feeds; send() is one read.
class Device
{
public:
    virtual ~Device() = default;
    virtual MkIOSource &source() = 0;
    // Returns false when the read could not be delivered, so the test fails at that read rather
    // than by timing out while it waits for values.
    virtual bool send(const QByteArray &read) = 0;
};

// A serial device on a pseudo-terminal.
class SerialDevice : public Device
{
public:
    SerialDevice()
    {
        MkSerialPortSource::Settings settings;
        // The port opens the pseudo-terminal's name, so what terminal.write() puts in reaches the
        // source as if a device had sent it.
        settings.portName = terminal.name;
        port = std::make_unique<MkSerialPortSource>(settings);
        port->initSerialPort();
    }
    MkIOSource &source() override { return *port; }
    bool send(const QByteArray &read) override
    {
        if (!port->isOpen())
            return false;
        terminal.write(read);
        // Runs the event loop so the source can take this read before the next one is written.
        QTest::qWait(30);
        return true;
    }

private:
    // Declared before port, so the terminal exists before the port opens it and outlives the port
    // when the device is destroyed.
    MkPseudoTerminal terminal;
    std::unique_ptr<MkSerialPortSource> port;
};

// Fails on a null socket, for example when no connection was accepted, on a short write, or when
// the bytes are not flushed within 3 s.
bool writeOn(QTcpSocket *socket, const QByteArray &read)
{
    if (!socket || socket->write(read) != read.size() || !socket->waitForBytesWritten(3000))
        return false;
    QTest::qWait(30);
    return true;
}

// A host connected to a listening source.
class TcpHost : public Device
{
public:
    TcpHost()
    {
        listener.init();
        // Connects to whatever port listeningPort() reports after init(), since the listener was
        // built with port 0.
        host.connectToHost(QHostAddress::LocalHost, quint16(listener.listeningPort()));
        host.waitForConnected(3000);
    }
    MkIOSource &source() override { return listener; }
    bool send(const QByteArray &read) override { return writeOn(&host, read); }

private:
    MkTcpServerSource listener{0};
    QTcpSocket host;
};

// A server that a client source connects to.
class TcpServer : public Device
{
public:
    TcpServer()
    {
        // Port 0 lets the system choose a free port, which serverPort() then reports for the
        // client's URL.
        server.listen(QHostAddress::LocalHost, 0);
        QUrl url;
        url.setScheme(QStringLiteral("tcp"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(server.serverPort());
        client = std::make_unique<MkTcpClientSource>(url);
        client->init();
        // The client's connect wait runs the event loop, which may have taken the connection in.
        if (server.hasPendingConnections() || server.waitForNewConnection(3000))
            connection = server.nextPendingConnection();
    }
    MkIOSource &source() override { return *client; }
    bool send(const QByteArray &read) override { return writeOn(connection, read); }

private:
    QTcpServer server;
    std::unique_ptr<MkTcpClientSource> client;
    // Stays null when no connection arrives within 3 s, and then writeOn() makes every send()
    // fail.
    QPointer<QTcpSocket> connection;
};

// A host sending datagrams to a bound source.
class UdpHost : public Device
{
public:
    UdpHost()
    {
        // Binds a throwaway socket only to learn a free local port, then closes it so the source
        // can bind that port itself.
        QUdpSocket probe;
        probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
        const quint16 port = probe.localPort();
        probe.close();
        bound = std::make_unique<MkUdpSource>(QUrl(QStringLiteral("udp://127.0.0.1:%1").arg(port)));
        bound->initUdp();
    }
    MkIOSource &source() override { return *bound; }
    bool send(const QByteArray &read) override
    {
        // The destination port is read back from the source's own URL.
        if (host.writeDatagram(read, QHostAddress::LocalHost, quint16(bound->getUrl().port())) != read.size())
            return false;
        QTest::qWait(30);
        return true;
    }

private:
    std::unique_ptr<MkUdpSource> bound;
    QUdpSocket host;
};

std::unique_ptr<Device> deviceOf(const QString &kind)
{
    if (kind == QLatin1String("serial"))
        return std::make_unique<SerialDevice>();
    if (kind == QLatin1String("TCP listener"))
        return std::make_unique<TcpHost>();
    if (kind == QLatin1String("TCP client"))
        return std::make_unique<TcpServer>();
    return std::make_unique<UdpHost>();
}
} // namespace

class tst_MkDeviceText : public QObject
{
    Q_OBJECT

private slots:
    void textReadsAsSent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QStringList>("values");
        // Every row is added once per kind, and its name is "kind: row name".
        for (const QString kind : {"serial", "TCP listener", "TCP client", "UDP"}) {
            // Stream kinds drop line ends inside a frame and UDP keeps them; only the multi-line
            // row depends on this.
            const bool lines = kind != QLatin1String("UDP");
            const auto row = [&kind](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(kind + QStringLiteral(": ") + QLatin1String(name))) << kind;
            };
            // The CR LF after the end marker is not part of the value, but the blanks inside the
            // markers are.
            row("padded") << QList<QByteArray>{STX + " A B " + ETX + "\r\n"} << QStringList{" A B "};
            row("tabbed") << QList<QByteArray>{STX + "\tT\t" + ETX + "\r\n"} << QStringList{"\tT\t"};
            // A right-aligned number, the first field.
            row("padded fields") << QList<QByteArray>{STX + "   42.L-7  " + ETX + "\r\n"} << QStringList{"   42"};
            // Bytes before the first marker are dropped, and the value joins both reads: "  LOT "
            // + " 12  " gives "  LOT  12  ".
            row("padded across reads") << QList<QByteArray>{"  " + STX + "  LOT ", " 12  " + ETX + "  \r\n"}
                                        << QStringList{"  LOT  12  "};
            // Trace: stream kinds drop "\r\n" and "\n" and give " A " + " B " = " A  B "; UDP
            // gives " A \r\n B \n" unchanged.
            row("multi-line across reads")
                << QList<QByteArray>{STX + " A \r\n", " B \n" + ETX + "\r\n"}
                << QStringList{lines ? QStringLiteral(" A  B ") : QStringLiteral(" A \r\n B \n")};
            // Blanks outside the markers are skipped, and one read gives two values.
            row("blanks between frames") << QList<QByteArray>{" " + STX + " 1 " + ETX + "  " + STX + "2 " + ETX + " \n"}
                                          << QStringList{" 1 ", "2 "};
        }
    }

    void textReadsAsSent()
    {
        QFETCH(QString, kind);
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QStringList, values);
        const std::unique_ptr<Device> device = deviceOf(kind);
        QVERIFY(device->source().isOpen());
        for (const QByteArray &read : reads)
            QVERIFY(device->send(read));
        // Polls the source's count instead of sleeping a fixed time; the value is then read with
        // update(), once per expected value.
        QTRY_COMPARE_WITH_TIMEOUT(device->source().getDataNum(), values.size(), MkTestWait::LongMs);
        QStringList received;
        for (int i = 0; i < values.size(); ++i)
            received << device->source().update();
        QCOMPARE(received, values);
    }
};

QTEST_GUILESS_MAIN(tst_MkDeviceText)
#include "tst_MkDeviceText.moc"
