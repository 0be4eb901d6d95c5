#ifndef MKWEBSOCKETPEER_H
#define MKWEBSOCKETPEER_H

#include <QByteArray>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtEndian>

// The raw side of a WebSocket connection on loopback, for the log socket's
// fuzz target and its seed writer: the handshake, written and answered by
// hand, and the frames a server sends, read one by one.
namespace MkWebSocketPeer {

// A client's opening handshake with a fixed key.
inline QByteArray clientHandshake()
{
    return QByteArrayLiteral("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
}

// A server's answer to a client's opening handshake; empty when the request
// holds no key.
inline QByteArray serverHandshake(const QByteArray &request)
{
    const QByteArray field("Sec-WebSocket-Key:");
    const int at = request.indexOf(field);
    if (at < 0)
        return QByteArray();
    const int end = request.indexOf("\r\n", at);
    const QByteArray key = request.mid(at + field.size(), end - at - field.size()).trimmed();
    const QByteArray accept = QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                                       QCryptographicHash::Sha1)
                                      .toBase64();
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: "
           + accept + "\r\n\r\n";
}

// Reads from socket until buffer holds an empty line (the end of a
// handshake); false when none came within ms.
inline bool readHandshake(QTcpSocket &socket, QByteArray &buffer, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!buffer.contains("\r\n\r\n")) {
        if (clock.elapsed() > ms || !socket.waitForReadyRead(ms))
            return false;
        buffer += socket.readAll();
    }
    return true;
}

struct Frame
{
    int opcode = -1;
    bool masked = false;
    QByteArray payload;
};

// Cuts the first whole frame off buffer; false while it is incomplete.
inline bool takeFrame(QByteArray &buffer, Frame &frame)
{
    if (buffer.size() < 2)
        return false;
    const uchar *bytes = reinterpret_cast<const uchar *>(buffer.constData());
    frame.opcode = bytes[0] & 0x0F;
    frame.masked = bytes[1] & 0x80;
    quint64 length = bytes[1] & 0x7F;
    int header = 2;
    if (length == 126) {
        if (buffer.size() < 4)
            return false;
        length = qFromBigEndian<quint16>(bytes + 2);
        header = 4;
    } else if (length == 127) {
        if (buffer.size() < 10)
            return false;
        length = qFromBigEndian<quint64>(bytes + 2);
        header = 10;
    }
    if (frame.masked)
        header += 4;
    if (quint64(buffer.size()) < header + length)
        return false;
    frame.payload = buffer.mid(header, int(length));
    buffer.remove(0, header + int(length));
    return true;
}

} // namespace MkWebSocketPeer

#endif // MKWEBSOCKETPEER_H
