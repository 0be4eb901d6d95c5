// Sends the input to the log WebSocket as all a client writes after its
// handshake. The sink reads nothing from its clients: whatever one sends,
// the sink still streams the log to it or closes the connection, within its
// time; it sends records, answers to pings and a close, unmasked, nothing
// else; and it frees the client's place once the client has gone.
#include "MkAppFuzzSetup.h"
#include "MkSocketLog.h"
#include "MkWebSocketPeer.h"

#include <QNetworkProxy>
#include <QThread>

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
MkSocketLog *sink = nullptr;
quint64 records = 0;
// What any step may take on a loaded machine.
constexpr int patience = 10000;

template<typename Condition>
bool waitFor(Condition done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > patience)
            return false;
        QThread::usleep(20);
    }
    return true;
}

// Reads what the sink sends until the record marked so arrives (true) or
// the sink closes the connection (false); aborts when neither comes.
bool receiveRecord(QTcpSocket &client, QByteArray buffer, const QByteArray &marker)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        MkWebSocketPeer::Frame frame;
        while (MkWebSocketPeer::takeFrame(buffer, frame)) {
            // Records, the answer to a ping and a close: nothing else.
            if (frame.masked || (frame.opcode != 0x1 && frame.opcode != 0x8 && frame.opcode != 0xA))
                std::abort();
            if (frame.opcode == 0x8)
                return false;
            if (frame.opcode == 0x1 && frame.payload.contains(marker))
                return true;
        }
        if (client.state() != QAbstractSocket::ConnectedState && client.bytesAvailable() == 0)
            return false;
        if (clock.elapsed() > patience)
            std::abort();
        client.waitForReadyRead(50);
        buffer += client.readAll();
    }
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    mkAppFuzzSetup("fuzz_logsocket");
    sink = new MkSocketLog(0);
    if (!waitFor([] { return sink->serverPort() != 0; }))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    QTcpSocket client;
    client.setProxy(QNetworkProxy::NoProxy);
    client.connectToHost(QHostAddress::LocalHost, sink->serverPort());
    if (!client.waitForConnected(patience))
        std::abort();
    // Closing resets the connection: no port waits in TIME_WAIT.
    const linger reset{1, 0};
    ::setsockopt(int(client.socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);

    client.write(MkWebSocketPeer::clientHandshake());
    QByteArray received;
    if (!MkWebSocketPeer::readHandshake(client, received, patience) || !received.startsWith("HTTP/1.1 101"))
        std::abort();
    received.remove(0, received.indexOf("\r\n\r\n") + 4);
    if (!waitFor([] { return sink->clientCount() == 1; }))
        std::abort();

    client.write(input);
    client.flush();
    Msg record;
    record.msg = QStringLiteral("fuzz record %1").arg(++records);
    emit sink->myMessageOutput(record);
    receiveRecord(client, received, record.msg.toUtf8());

    client.abort();
    if (!waitFor([] { return sink->clientCount() == 0; }))
        std::abort();
    return 0;
}
