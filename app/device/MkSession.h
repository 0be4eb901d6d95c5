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
    // The longest reply body taken as genuine; a longer length field marks
    // bytes that cannot start a reply.
    static constexpr int MaxReplyLength = 255;
    // Local port of the UDP transport.
    static constexpr quint16 UdpLocalPort = 12345;

    explicit MkSession(QObject *parent = nullptr);
    ~MkSession() override;

    int getTransportMode() const;
    void setTransportMode(int mode);
    QHostAddress getAddress() const;
    int getPort() const;

    // Bytes the TCP socket reads ahead of the link at most.
    static constexpr qint64 ReadBufferSize = 64 * 1024;

    // True while the TCP connection to the controller stands (any thread).
    bool isConnected() const;
    // True while the TCP connection sends each write at once (TCP_NODELAY,
    // no Nagle's algorithm); any thread.
    bool sendsAtOnce() const;
    // Counts the connections made so far; it moves before sigLinkStateChanged
    // reports a new one (any thread).
    quint32 connectionNumber() const;
    // "connected" or "not connected", for the pages to show.
    QString getLinkStateText() const;

    // ipConfig.ini in the program folder; the factory copy is written there
    // when the file is missing. Returns the path to read: the file, or the
    // built-in copy when the file cannot be written.
    static QString configPath();
    // The "packSleep" pause of ipConfig.ini in milliseconds (0 when missing
    // or out of range); the file is parsed again only once it changed.
    static int readPackSleep();

    // What cutReplies skipped: bytes, runs of them (between replies) and the
    // first bytes of the first run (at most ExampleBytes).
    struct Skipped
    {
        int bytes = 0;
        int runs = 0;
        QByteArray example;
    };
    static constexpr int ExampleBytes = 16;

    // Cuts every complete reply out of buffer: 02 AA, a 16-bit little-endian
    // length L (1 to MaxReplyLength), L body bytes, the checksum byte and
    // 55 03. Each reply yields its body and checksum byte (L + 1 bytes).
    // Bytes that cannot start such a reply are skipped, so a stray or damaged
    // byte costs at most the reply it hit. An incomplete reply stays in the
    // buffer for the next read, unless a complete one follows it there.
    // skipped, when given, receives what was skipped.
    static QList<QByteArray> cutReplies(QByteArray &buffer, Skipped *skipped = nullptr);

    // Writes one frame; returns the bytes written, 0 when nothing was sent.
    virtual int writeData(const QByteArray &bytes);
    // Bytes written on the TCP connection that the controller has not taken
    // yet: those the socket still holds and, where the system tells, those
    // the system holds unacknowledged (link thread).
    qint64 unacknowledgedBytes() const;

    // For tests of the UDP transport: the local port to bind (0: any free
    // one), and the port bound.
    void setUdpBindPort(quint16 port);
    quint16 getUdpLocalPort() const;

    // Pause between connection attempts (ms); any thread.
    int reconnectInterval() const;
    void setReconnectInterval(int ms);

signals:
    // The TCP connection to the controller came up (true) or went down (false).
    void sigLinkStateChanged(bool connected);

public slots:
    void initSocket();
    void unInitSocket();
    void readPendingDatagrams();
    // Drops the TCP connection at once, discarding what it has not sent
    // yet, and connects again after the reconnect interval.
    void resetConnection();

protected:
    // One reply cut out of the received stream.
    virtual void receiveData(const QByteArray &chunk) = 0;
    // Runs of bytes that start no reply, skipped in one read; example holds
    // the first bytes of the first run. Nothing by default.
    virtual void receiveStray(int runs, const QByteArray &example);
    // The TCP socket, null outside the TCP transport (link thread only).
    QTcpSocket *socket() const;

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
    std::atomic<int> reconnectMs;
    quint16 udpBindPort;
    std::atomic<bool> connected;
    std::atomic<quint32> connections;
    bool closing;
    int lastLoggedError;
};

#endif // MKSESSION_H
