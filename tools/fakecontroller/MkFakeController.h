#ifndef MKFAKECONTROLLER_H
#define MKFAKECONTROLLER_H

#include "MkFakeFrameParser.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A stand-in for the marking controller on the loopback interface. It reads
// the program's frames, keeps every payload in arrival order, follows the
// marks (0x03 object count, then per object 0x02 and its 0x01 point
// packets) and answers each finished mark with the mark-done reply and its
// duration, after that duration has passed.
class MkFakeController : public QObject
{
    Q_OBJECT

public:
    struct Record
    {
        quint16 sequence = 0;
        QByteArray payload;
        qint64 arrivalUs = 0; // since the controller was created
    };

    explicit MkFakeController(QObject *parent = nullptr);
    ~MkFakeController() override;

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool listen(quint16 port = 0);
    quint16 port() const;
    // Stops listening and drops every connection.
    void close();
    // Drops the connections but keeps listening.
    void dropClients();
    int clientCount() const;

    QList<Record> records() const;
    // Every byte received, frames and garbage alike, in arrival order.
    QByteArray receivedBytes() const;
    QList<QByteArray> payloads() const;
    // Reasons of rejected frames and payloads, in order.
    QStringList errors() const;
    void clearRecords();

    // Duration reported for every mark; below 0 (the default) it follows the
    // points: 10 µs per point, at least 1 ms.
    void setMarkDuration(int milliseconds);
    void setAnswerMarkDone(bool answer);
    // The work mode last received (command 0x11).
    int workMode() const;

    // Writes raw bytes to every connection (replies, malformed ones too).
    void sendRaw(const QByteArray &bytes);

    // The mark-done reply: 02 AA 05 00, 02 and the duration (u32), checksum, 55 03.
    static QByteArray markDoneReply(quint32 milliseconds);
    // A short description of a payload for people reading the log.
    static QString describe(const QByteArray &payload);
    // Why a payload is malformed (wrong prefix or data length), empty when it is not.
    static QString checkPayload(const QByteArray &payload);

signals:
    void payloadReceived(const QByteArray &payload);
    void errorFound(const QString &reason);
    void markDoneSent(quint32 milliseconds);
    void clientConnected();
    void clientDisconnected();

private slots:
    void slotNewConnection();
    void slotReadyRead();
    void slotDisconnected();

private:
    void addError(const QString &reason);
    void takePayload(QTcpSocket *socket, const MkFakeFrame &frame);
    void finishMark(QTcpSocket *socket);

    QTcpServer *server;
    QHash<QTcpSocket *, MkFakeFrameParser> parsers;
    QElapsedTimer clock;
    QList<Record> received;
    QByteArray rawBytes;
    QStringList errorList;
    int markDuration;
    bool answerMarkDone;
    int currentWorkMode;

    // The mark being received.
    bool inMark;
    int objectsLeft;
    quint32 pointsLeft;
    quint64 markPoints;
};

#endif // MKFAKECONTROLLER_H
