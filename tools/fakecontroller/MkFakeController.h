#ifndef MKFAKECONTROLLER_H
#define MKFAKECONTROLLER_H

#include "MkFakeFrameParser.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringList>

class QTcpServer;
class QTcpSocket;
class QTimer;

// A stand-in for the marking controller on the loopback interface. It reads
// the program's frames, keeps every payload in arrival order, follows the
// marks (0x03 object count, then per object 0x02 and its 0x01 point
// packets) and answers each finished mark with the mark-done reply and its
// duration, after that duration has passed. Work mode 0 ends the mark being
// received or marked without a reply. It serves one program: a new
// connection replaces the old one, whose unread bytes are discarded.
//
// Each job's records are held to the count that announced them: records
// past it, or fewer before the next count, are an error ("mark 2: counted
// 65535 records, 65600 came") once the job's records end (the next count, a
// work mode, the connection's end); fewer before a work mode or the end of
// the connection are a stop.
//
// It can misbehave on purpose (setFault, setRandomFaults): drop the
// connection in the middle of a mark, stop reading for a while with the
// connection open, send stray bytes or a damaged reply before the good one,
// answer late or never.
class MkFakeController : public QObject
{
    Q_OBJECT

public:
    enum Fault {
        NoFault,
        // Drops the connection after the mark's first point packet.
        DropMidMark,
        // Stops reading after the mark's first point packet, for the fault time.
        StallMidMark,
        // A few bytes that start no reply come before the mark-done.
        StrayBytes,
        // A mark-done cut short comes before the good one.
        DamagedReply,
        // The mark-done comes the fault time late.
        LateReply,
        // The mark-done never comes.
        NoReply
    };
    Q_ENUM(Fault)

    struct Record
    {
        quint16 sequence = 0;
        QByteArray payload;
        qint64 arrivalUs = 0; // since the controller was created
        int connection = 0;   // the connection it came on, counted from 1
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
    // Connections accepted so far.
    int connectionCount() const;

    QList<Record> records() const;
    // Every byte received, frames and garbage alike, in arrival order.
    QByteArray receivedBytes() const;
    QList<QByteArray> payloads() const;
    // The payloads that came on the last connection.
    QList<QByteArray> payloadsOfLastConnection() const;
    // Reasons of rejected frames and payloads, in order.
    QStringList errors() const;
    void clearRecords();

    // Duration reported for every mark; below 0 (the default) it follows the
    // points: 10 µs per point, at least 1 ms.
    void setMarkDuration(int milliseconds);
    void setAnswerMarkDone(bool answer);
    // The work mode last received (command 0x11).
    int workMode() const;

    // Every every-th mark (1: each) gets the fault; NoFault ends faults.
    void setFault(Fault fault, int every = 1);
    // Each mark gets one of the faults, drawn at random, with the given
    // chance in percent; the seed makes a run repeatable.
    void setRandomFaults(int percent, quint32 seed);
    // How long a stall lasts and how late a late reply comes (ms, default 500).
    void setFaultTime(int milliseconds);
    // Stops or resumes reading every connection; connections stay open.
    void setReading(bool on);
    bool isReading() const;
    // Takes at most this many bytes a second, as a controller does that
    // reads only as fast as it marks, and keeps little in its socket;
    // 0 (the default): as fast as they come.
    void setReadRate(qint64 bytesPerSecond);

    // Marks begun (0x03 received) and marks answered with mark done on a
    // connection still open.
    int marksBegun() const;
    int completedMarks() const;
    // Microseconds on the clock of the records' arrival times.
    qint64 elapsedUs() const;

    // Writes raw bytes to every connection (replies, malformed ones too).
    void sendRaw(const QByteArray &bytes);

    // The mark-done reply: 02 AA 05 00, 02 and the duration (u32), checksum, 55 03.
    static QByteArray markDoneReply(quint32 milliseconds);
    // Any reply: 02 AA, the body's length (u16), the body (command byte
    // first), checksum, 55 03.
    static QByteArray replyFrame(const QByteArray &body);
    // Bytes that start no reply, as a noisy line would add them.
    static QByteArray strayBytes();
    static QString faultName(Fault fault);
    // The fault of a name ("drop", "stall", "stray", "damaged", "late",
    // "never"); NoFault for any other.
    static Fault faultFromName(const QString &name);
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
    void faultInjected(MkFakeController::Fault fault, int mark);

private slots:
    void slotNewConnection();
    void slotReadyRead();
    void slotDisconnected();

private:
    void addError(const QString &reason);
    void readSocket(QTcpSocket *socket);
    void dropSocket(QTcpSocket *socket);
    // How much the socket may take in while it is not read.
    void applyReadLimits(QTcpSocket *socket);
    // Reads what waits in the socket from the event loop.
    void readSoon(QTcpSocket *socket);
    void readPaced();
    void takePayload(QTcpSocket *socket, const MkFakeFrame &frame);
    // The records of the job counted last end; true when they were not as
    // many as announced (reported), fewer counting as a stop when stopped.
    bool endRecords(bool stopped);
    void beginMark();
    void firstPointsOfMark(QTcpSocket *socket);
    void finishMark(QTcpSocket *socket);
    void answer(QTcpSocket *socket, quint32 duration, Fault fault);

    QTcpServer *server;
    QHash<QTcpSocket *, MkFakeFrameParser> parsers;
    QElapsedTimer clock;
    QList<Record> received;
    QByteArray rawBytes;
    QStringList errorList;
    int markDuration;
    bool answerMarkDone;
    int currentWorkMode;
    bool reading;
    int connections;
    qint64 readRate;
    QTimer *pacer;

    Fault fixedFault;
    int faultEvery;
    int randomPercent;
    QRandomGenerator random;
    int faultTime;
    Fault markFault;

    // The mark being received.
    bool inMark;
    int objectsLeft;
    quint32 pointsLeft;
    quint64 markPoints;
    bool pointsSeen;
    int begun;
    int completed;
    // The mark whose reply is awaited; work mode 0 clears it.
    int answering;
    // The records of the job counted last, against its count, until they
    // end; the points of a record past the count.
    bool counting = false;
    int announced = 0;
    int recordsCame = 0;
    quint32 surplusPoints = 0;
};

#endif // MKFAKECONTROLLER_H
