#ifndef MKSOCKETLOG_H
#define MKSOCKETLOG_H

#include "MkLog.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <atomic>

class QTcpServer;
class QTcpSocket;
class QThread;
class QWebSocket;
class QWebSocketServer;

// The log WebSocket sink: a plain ws server ("Chat Server") on every address
// that sends each record as an indented JSON text message to every client,
// in order of connection. Nothing is replayed to a client that joins late.
// Server, clients and sending all live in the sink's own thread. Anyone on
// the network can read the stream: nothing secret is ever logged.
// It holds at most maxClients connections, those still in their opening
// handshake included: a further one is closed at once, a handshake not done
// within handshakeTimeoutMs is dropped, and a client that sends a frame or
// message larger than maxIncomingBytes is closed (nothing it sends is read).
class MkSocketLog : public QObject, public MkLog
{
    Q_OBJECT

public:
    static const int maxClients = 16;
    // A client that falls this far behind is dropped.
    static const qint64 maxUnsentBytes = 4 * 1024 * 1024;
    static const int maxIncomingBytes = 1024;
    static const int handshakeTimeoutMs = 10 * 1000;

    // The port is a setting (MkFactoryDefaults::logSocketPort); 0 takes any free port.
    explicit MkSocketLog(quint16 port);
    MkSocketLog();
    ~MkSocketLog() override;

    // The port listened on; 0 before the server listens or when it cannot.
    quint16 serverPort() const;
    int clientCount() const;

    // The record as sent: JSON, keys sorted, four blanks of indentation.
    static QByteArray json(const Msg &msg);

signals:
    void myMessageOutput(Msg msg) override;

private slots:
    void slotMessageOutput(Msg msg);

private:
    void startServer();
    void stopServer();
    void acceptConnections();
    void acceptClients();
    void dropClient(QWebSocket *client);

    QTcpServer *listener = nullptr;
    QWebSocketServer *server = nullptr;
    // Connections whose opening handshake is not done yet.
    QList<QPointer<QTcpSocket>> handshaking;
    QList<QWebSocket *> clients;
    // Each client's connection, which the client does not own.
    QHash<QWebSocket *, QPointer<QTcpSocket>> connectionOf;
    QThread *thread;
    const quint16 port;
    std::atomic<quint16> listeningPort{0};
    std::atomic<int> connectedClients{0};
};

#endif // MKSOCKETLOG_H
