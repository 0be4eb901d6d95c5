#ifndef MKSESSION_H
#define MKSESSION_H

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>

#include <atomic>

class QTcpSocket;
class QTimer;
class QUdpSocket;

// The byte pipe to the marking controller: reads the controller's address
// from ipConfig.ini, owns the socket, writes frames and cuts the controller's
// replies out of the received stream. Its sockets live in the thread the
// object lives in (the link's worker thread).
class MkSession : public QObject
{
    Q_OBJECT

public:
    enum TransportMode {
        TcpClient = 1,
        Udp = 2,
        NoTransport = 3
    };

    // Pause between two connection attempts while the controller is away.
    static constexpr int ReconnectInterval = 2000;
    // Local port of the UDP transport.
    static constexpr quint16 UdpLocalPort = 12345;

    explicit MkSession(QObject *parent = nullptr);
    ~MkSession() override;

    int getTransportMode() const;
    void setTransportMode(int mode);
    QHostAddress getAddress() const;
    int getPort() const;

    // True while the TCP connection to the controller stands (any thread).
    bool isConnected() const;
    // "connected" or "not connected", for the pages to show.
    QString getLinkStateText() const;

    // ipConfig.ini in the program folder; the factory copy is written there
    // when the file is missing. Returns the path to read: the file, or the
    // built-in copy when the file cannot be written.
    static QString configPath();
    // The "packSleep" pause of ipConfig.ini in milliseconds (0 when missing).
    static int readPackSleep();

    // Cuts every complete reply out of the front of buffer: 2 header bytes,
    // a 16-bit little-endian length L, L body bytes, the checksum byte and 2
    // trailer bytes. Each reply yields its body and checksum byte (L + 1
    // bytes). An incomplete reply stays in the buffer for the next read.
    static QList<QByteArray> cutReplies(QByteArray &buffer);

    // Writes one frame; returns the bytes written, 0 when nothing was sent.
    virtual int writeData(const QByteArray &bytes);

    // For tests of the UDP transport: the local port to bind (0: any free
    // one), and the port bound.
    void setUdpBindPort(quint16 port);
    quint16 getUdpLocalPort() const;

signals:
    // The TCP connection to the controller came up (true) or went down (false).
    void sigLinkStateChanged(bool connected);

public slots:
    void initSocket();
    void unInitSocket();
    void readPendingDatagrams();

protected:
    // One reply cut out of the received stream.
    virtual void receiveData(const QByteArray &chunk) = 0;

private slots:
    void readTcp();
    void slotTcpStateChanged(QAbstractSocket::SocketState state);
    void slotTcpError(QAbstractSocket::SocketError error);
    void connectToController();

private:
    void setConnected(bool connected);

    QByteArray receiveBuffer;
    QTcpSocket *tcpSocket;
    QUdpSocket *udpSocket;
    int transportMode;
    QHostAddress address;
    int port;

    QTimer *reconnectTimer;
    quint16 udpBindPort;
    std::atomic<bool> connected;
    bool closing;
    int lastLoggedError;
};

#endif // MKSESSION_H
