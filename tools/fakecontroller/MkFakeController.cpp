/*
 * Plays a controller on a localhost TCP port for one program connection at a time. A new
 * connection drops the old one. Each socket's bytes go to its own MkFakeFrameParser, and every
 * frame becomes a Record whose payload is checked for its command's size. An object count (0x03)
 * begins a mark, each object (0x02) sets the points expected, and point packets (0x01) count them
 * down. When the last object's points arrive, finishMark schedules a mark-done reply after the
 * mark's duration. A work mode (0x11) ends the job's records. Tests can stop or pace reading and
 * inject one fault per mark. The mark state that takePayload, beginMark, firstPointsOfMark and
 * finishMark share is reset when the connection ends.
 */
#include "MkFakeController.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <QtEndian>

namespace {
constexpr int bytesPerPoint = 4;
// Milliseconds that a stall lasts and that a late reply adds.
constexpr int defaultFaultTime = 500;
// While reading is off, Qt takes at most this much from the socket, so that
// the program's bytes back up in the kernel as with a stalled controller.
constexpr qint64 stalledReadBuffer = 1;
// checkPayload rejects point packets with more points than this.
constexpr int maxPointsPerPacket = 255;
// A paced controller reads every this many milliseconds, into a small
// socket buffer.
constexpr int paceInterval = 20;
constexpr int pacedReceiveBuffer = 64 * 1024;
// A pen-parameter payload must hold a whole number of these.
constexpr int bytesPerPen = 36;

// Callers check the data size first; describe and takePayload rely on that, takePayload through
// checkPayload.
quint32 readU32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

quint16 readU16(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}
}

// A markDuration of -1 means the duration is worked out from the mark's points, and faultEvery 1
// means every mark.
MkFakeController::MkFakeController(QObject *parent)
    : QObject(parent)
    , server(new QTcpServer(this))
    , markDuration(-1)
    , answerMarkDone(true)
    , currentWorkMode(0)
    , reading(true)
    , connections(0)
    , readRate(0)
    , pacer(new QTimer(this))
    , fixedFault(NoFault)
    , faultEvery(1)
    , randomPercent(0)
    , faultTime(defaultFaultTime)
    , markFault(NoFault)
    , inMark(false)
    , objectsLeft(0)
    , pointsLeft(0)
    , markPoints(0)
    , pointsSeen(false)
    , begun(0)
    , completed(0)
    , answering(0)
{
    // Arrival times and elapsedUs count from the construction of the controller.
    clock.start();
    connect(server, &QTcpServer::newConnection, this, &MkFakeController::slotNewConnection);
    pacer->setInterval(paceInterval);
    connect(pacer, &QTimer::timeout, this, &MkFakeController::readPaced);
}

MkFakeController::~MkFakeController()
{
    close();
}

bool MkFakeController::listen(quint16 port)
{
    // Binds to localhost only. With port 0 the system picks a free port, which port() then reads
    // back.
    return server->listen(QHostAddress::LocalHost, port);
}

quint16 MkFakeController::port() const
{
    return server->serverPort();
}

void MkFakeController::close()
{
    server->close();
    dropClients();
}

void MkFakeController::dropClients()
{
    // The keys are copied because dropSocket removes entries from parsers.
    const QList<QTcpSocket *> sockets = parsers.keys();
    for (QTcpSocket *socket : sockets)
        dropSocket(socket);
}

void MkFakeController::dropSocket(QTcpSocket *socket)
{
    // Signals are cut first, so the abort below runs none of this object's slots; dropSocket does
    // that cleanup itself.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    parsers.remove(socket);
    // When the connection goes, a job with fewer records than announced counts as stopped, while a
    // surplus is still reported.
    endRecords(true);
    inMark = false;
    // Clearing answering cancels a pending reply, because its timer checks answering against its
    // mark.
    answering = 0;
}

int MkFakeController::clientCount() const
{
    return parsers.size();
}

int MkFakeController::connectionCount() const
{
    return connections;
}

QList<MkFakeController::Record> MkFakeController::records() const
{
    return received;
}

QByteArray MkFakeController::receivedBytes() const
{
    return rawBytes;
}

QList<QByteArray> MkFakeController::payloads() const
{
    QList<QByteArray> list;
    for (const Record &record : received)
        list.append(record.payload);
    return list;
}

QList<QByteArray> MkFakeController::payloadsOfLastConnection() const
{
    QList<QByteArray> list;
    for (const Record &record : received) {
        // connections is the number of the newest connection, and each record holds its socket's
        // number, so this gives the newest connection's payloads.
        if (record.connection == connections)
            list.append(record.payload);
    }
    return list;
}

QStringList MkFakeController::errors() const
{
    return errorList;
}

void MkFakeController::clearRecords()
{
    received.clear();
    rawBytes.clear();
    errorList.clear();
}

void MkFakeController::setMarkDuration(int milliseconds)
{
    markDuration = milliseconds;
}

void MkFakeController::setAnswerMarkDone(bool answer)
{
    answerMarkDone = answer;
}

int MkFakeController::workMode() const
{
    return currentWorkMode;
}

void MkFakeController::setFault(Fault fault, int every)
{
    fixedFault = fault;
    // A value below 1 becomes 1, which means every mark.
    faultEvery = qMax(1, every);
    randomPercent = 0;
}

void MkFakeController::setRandomFaults(int percent, quint32 seed)
{
    // Random faults and a fixed fault exclude each other; setFault likewise clears randomPercent.
    fixedFault = NoFault;
    randomPercent = qBound(0, percent, 100);
    // The same seed gives the same run of faults.
    random.seed(seed);
}

void MkFakeController::setFaultTime(int milliseconds)
{
    faultTime = qMax(0, milliseconds);
}

void MkFakeController::setReading(bool on)
{
    if (reading == on)
        return;
    reading = on;
    const QList<QTcpSocket *> sockets = parsers.keys();
    for (QTcpSocket *socket : sockets) {
        applyReadLimits(socket);
        // Paced reading picks the bytes up on its next timer tick instead.
        if (on && readRate == 0)
            readSoon(socket);
    }
}

void MkFakeController::readSoon(QTcpSocket *socket)
{
    // What waits in the socket announces itself no more.
    QPointer<QTcpSocket> target(socket);
    // A zero-time timer defers the read to the event loop. By then the socket may have been
    // dropped, hence the QPointer and the parsers check.
    QTimer::singleShot(0, this, [this, target]() {
        if (target && parsers.contains(target))
            readSocket(target);
    });
}

bool MkFakeController::isReading() const
{
    return reading;
}

void MkFakeController::setReadRate(qint64 bytesPerSecond)
{
    // Negative rates become 0, and 0 means reading as bytes arrive.
    readRate = qMax<qint64>(0, bytesPerSecond);
    if (readRate > 0)
        pacer->start();
    else
        pacer->stop();
    const QList<QTcpSocket *> sockets = parsers.keys();
    for (QTcpSocket *socket : sockets) {
        applyReadLimits(socket);
        if (reading && readRate == 0)
            readSoon(socket);
    }
}

void MkFakeController::applyReadLimits(QTcpSocket *socket)
{
    if (!reading) {
        socket->setReadBufferSize(stalledReadBuffer);
    } else if (readRate > 0) {
        // One pace's worth at a time; the system keeps little more.
        socket->setReadBufferSize(qMax<qint64>(1, readRate * paceInterval / 1000));
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, pacedReceiveBuffer);
    } else {
        // 0 lifts the limit on Qt's read buffer.
        socket->setReadBufferSize(0);
    }
}

void MkFakeController::readPaced()
{
    if (!reading)
        return;
    const QList<QTcpSocket *> sockets = parsers.keys();
    for (QTcpSocket *socket : sockets) {
        // Reading one socket can drop a socket through DropMidMark, so the socket is checked again
        // before each read.
        if (parsers.contains(socket))
            readSocket(socket);
    }
}

int MkFakeController::marksBegun() const
{
    return begun;
}

int MkFakeController::completedMarks() const
{
    return completed;
}

qint64 MkFakeController::elapsedUs() const
{
    return clock.nsecsElapsed() / 1000;
}

void MkFakeController::sendRaw(const QByteArray &bytes)
{
    for (auto it = parsers.cbegin(); it != parsers.cend(); ++it) {
        it.key()->write(bytes);
        it.key()->flush();
    }
}

QByteArray MkFakeController::markDoneReply(quint32 milliseconds)
{
    // The body is 0x02 followed by the milliseconds as little-endian 32 bits, so 4 ms gives 02 04
    // 00 00 00.
    QByteArray body(1, char(0x02));
    char duration[4];
    qToLittleEndian<quint32>(milliseconds, duration);
    body.append(duration, 4);
    return replyFrame(body);
}

// Unlike the program's frames, a reply has no sequence: its length counts only the body. The sum
// still starts after the header.
QByteArray MkFakeController::replyFrame(const QByteArray &body)
{
    QByteArray reply = QByteArray::fromHex("02AA");
    reply.append(char(body.size() & 0xFF));
    reply.append(char(body.size() >> 8));
    reply.append(body);
    quint8 sum = 0;
    for (int i = 2; i < reply.size(); ++i)
        sum += quint8(reply.at(i));
    reply.append(char(sum));
    reply.append(QByteArray::fromHex("5503"));
    return reply;
}

QByteArray MkFakeController::strayBytes()
{
    return QByteArray::fromHex("FF005503AA");
}

namespace {
// Both lookups use this table. An unknown name gives NoFault, and a fault not in the table gives
// "none".
const struct {
    MkFakeController::Fault fault;
    const char *name;
} faultNames[] = {
    {MkFakeController::DropMidMark, "drop"},
    {MkFakeController::StallMidMark, "stall"},
    {MkFakeController::StrayBytes, "stray"},
    {MkFakeController::DamagedReply, "damaged"},
    {MkFakeController::LateReply, "late"},
    {MkFakeController::NoReply, "never"},
};
}

QString MkFakeController::faultName(Fault fault)
{
    for (const auto &entry : faultNames) {
        if (entry.fault == fault)
            return QString::fromLatin1(entry.name);
    }
    return QStringLiteral("none");
}

MkFakeController::Fault MkFakeController::faultFromName(const QString &name)
{
    for (const auto &entry : faultNames) {
        if (name == QLatin1String(entry.name))
            return entry.fault;
    }
    return NoFault;
}

QString MkFakeController::describe(const QByteArray &payload)
{
    if (payload.size() < 2 || quint8(payload.at(0)) != 0x80)
        return QStringLiteral("raw data, %1 bytes").arg(payload.size());
    const QByteArray data = payload.mid(2);
    switch (quint8(payload.at(1))) {
    case 0x01:
        // Bytes left over beyond whole 4-byte points are not counted.
        return QStringLiteral("points: %1").arg(data.size() / bytesPerPoint);
    case 0x02:
        // An object is 32-bit points then a 16-bit pen, so data 2C010000 0100 reads "object: 300
        // points, pen 1".
        if (data.size() >= 6)
            return QStringLiteral("object: %1 points, pen %2").arg(readU32(data, 0)).arg(readU16(data, 4));
        break;
    case 0x03:
        if (data.size() >= 2)
            return QStringLiteral("object count: %1").arg(readU16(data, 0));
        break;
    case 0x04:
        return QStringLiteral("assembly-line parameters");
    case 0x06:
        return QStringLiteral("laser parameters");
    case 0x07:
        return QStringLiteral("output-port parameters");
    case 0x09:
        return QStringLiteral("pen parameters: %1 pens").arg(data.size() / bytesPerPen);
    case 0x0A:
        return QStringLiteral("lens parameters");
    case 0x11:
        if (data.size() >= 3)
            return QStringLiteral("work mode %1, focus %2").arg(quint8(data.at(0))).arg(readU16(data, 1));
        if (!data.isEmpty())
            return QStringLiteral("work mode %1").arg(quint8(data.at(0)));
        break;
    default:
        break;
    }
    // Anything not described above ends here. For example, payload 8005 gives "command 0x05, 0
    // data bytes".
    return QStringLiteral("command 0x%1, %2 data bytes")
            .arg(quint8(payload.at(1)), 2, 16, QLatin1Char('0')).arg(data.size());
}

QString MkFakeController::checkPayload(const QByteArray &payload)
{
    if (payload.size() < 2 || quint8(payload.at(0)) != 0x80)
        return QStringLiteral("bad payload: no 80 and command byte");
    const int command = quint8(payload.at(1));
    const int size = payload.size() - 2;
    bool ok = true;
    switch (command) {
    // 1 to 255 whole 4-byte points; points(256) is 1024 bytes and fails.
    case 0x01: ok = size > 0 && size % bytesPerPoint == 0 && size / bytesPerPoint <= maxPointsPerPacket; break;
    case 0x02: ok = size == 6; break;
    case 0x03: ok = size == 2; break;
    case 0x04: ok = size == 34; break;
    case 0x06: ok = size == 39; break;
    case 0x07: ok = size == 5; break;
    case 0x09: ok = size > 0 && size % bytesPerPen == 0; break;
    case 0x0A: ok = size == 5; break;
    // Work mode takes a single byte, except mode 7, which must carry a 16-bit focus after it. So
    // 801107 fails and 8011072C01 passes.
    case 0x11: ok = size == 1 ? quint8(payload.at(2)) != 7 : (size == 3 && quint8(payload.at(2)) == 7); break;
    default:
        // An unknown command is reported before any size check.
        return QStringLiteral("unknown command 0x%1").arg(command, 2, 16, QLatin1Char('0'));
    }
    if (ok)
        return QString();
    return QStringLiteral("bad data length %1 for command 0x%2").arg(size).arg(command, 2, 16, QLatin1Char('0'));
}

void MkFakeController::slotNewConnection()
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        // One program at a time: what the old connection did not deliver is gone.
        dropClients();
        // Limits are set before the socket's first read.
        applyReadLimits(socket);
        ++connections;
        // The number stored here is copied into each Record that takePayload makes from this
        // socket.
        socket->setProperty("connection", connections);
        parsers.insert(socket, MkFakeFrameParser());
        connect(socket, &QTcpSocket::readyRead, this, &MkFakeController::slotReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &MkFakeController::slotDisconnected);
        emit clientConnected();
    }
}

void MkFakeController::slotReadyRead()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    // A paced controller reads on its own time.
    if (socket && reading && readRate == 0)
        readSocket(socket);
}

void MkFakeController::readSocket(QTcpSocket *socket)
{
    if (!parsers.contains(socket))
        return;
    const QByteArray bytes = socket->readAll();
    // rawBytes keeps every byte read, including the bytes of rejected frames.
    rawBytes.append(bytes);
    const QList<MkFakeFrame> frames = parsers[socket].feed(bytes);
    // The parser's framing errors are reported before the payload errors from this read.
    const QStringList rejected = parsers[socket].takeErrors();
    for (const QString &reason : rejected)
        addError(reason);
    for (const MkFakeFrame &frame : frames) {
        // A fault may stop reading or drop the connection in the middle.
        if (!parsers.contains(socket))
            return;
        takePayload(socket, frame);
    }
}

void MkFakeController::slotDisconnected()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    // Like dropSocket, minus the abort, since the peer has already gone.
    parsers.remove(socket);
    socket->deleteLater();
    endRecords(true);
    inMark = false;
    answering = 0;
    emit clientDisconnected();
}

void MkFakeController::addError(const QString &reason)
{
    errorList.append(reason);
    emit errorFound(reason);
}

void MkFakeController::takePayload(QTcpSocket *socket, const MkFakeFrame &frame)
{
    Record record;
    record.sequence = frame.sequence;
    record.payload = frame.payload;
    record.arrivalUs = clock.nsecsElapsed() / 1000;
    record.connection = socket->property("connection").toInt();
    // Every framed payload is recorded, even one that checkPayload rejects below.
    received.append(record);
    emit payloadReceived(frame.payload);

    const QString problem = checkPayload(frame.payload);
    if (!problem.isEmpty()) {
        addError(problem);
        // A rejected payload leaves the mark state untouched.
        return;
    }
    const QByteArray data = frame.payload.mid(2);
    switch (quint8(frame.payload.at(1))) {
    case 0x11:
        // The job's records end here: fewer than announced is a stop.
        endRecords(true);
        currentWorkMode = quint8(data.at(0));
        // checkPayload has already made sure at least one data byte is present.
        if (currentWorkMode == 0) {
            // Idle: the mark being received or marked ends here, unanswered.
            inMark = false;
            answering = 0;
        }
        break;
    case 0x03:
        // endRecords(false) returns true only when it has just reported a count mismatch. Only a
        // new count that arrives inside an open mark without such a mismatch gets the second
        // error.
        if (!endRecords(false) && inMark)
            addError(QStringLiteral("object count inside a mark"));
        beginMark();
        objectsLeft = readU16(data, 0);
        announced = objectsLeft;
        recordsCame = 0;
        counting = true;
        // A count of 0 finishes the mark at once.
        if (objectsLeft == 0)
            finishMark(socket);
        break;
    case 0x02:
        if (counting && recordsCame >= announced) {
            // Past the count: its points are its own, the mismatch is told
            // once the job's records end.
            ++recordsCame;
            // Each surplus object sets surplusPoints afresh; it does not add to it.
            surplusPoints = readU32(data, 0);
            break;
        }
        // An object is taken only in an open mark, with objects still due and the previous
        // object's points complete.
        if (!inMark || objectsLeft == 0 || pointsLeft != 0) {
            addError(QStringLiteral("object outside a mark"));
            break;
        }
        ++recordsCame;
        --objectsLeft;
        pointsLeft = readU32(data, 0);
        // A last object of 0 points finishes the mark at once.
        if (pointsLeft == 0 && objectsLeft == 0)
            finishMark(socket);
        break;
    case 0x01: {
        const quint32 points = quint32(data.size() / bytesPerPoint);
        // Surplus points are absorbed only outside a mark. For example, a surplus of 300 takes 255
        // points and then 45.
        if (!inMark && points <= surplusPoints) {
            surplusPoints -= points;
            break;
        }
        // Too many points are rejected whole, and none of them are counted.
        if (!inMark || points > pointsLeft) {
            addError(QStringLiteral("points outside an object"));
            break;
        }
        pointsLeft -= points;
        markPoints += points;
        if (!pointsSeen) {
            pointsSeen = true;
            firstPointsOfMark(socket);
            // A DropMidMark fault has removed the socket by now, so the mark goes no further.
            if (!parsers.contains(socket))
                break;
        }
        if (pointsLeft == 0 && objectsLeft == 0)
            finishMark(socket);
        break;
    }
    default:
        break;
    }
}

bool MkFakeController::endRecords(bool stopped)
{
    // With no job being counted, nothing is reported and false is returned.
    if (!counting)
        return false;
    counting = false;
    surplusPoints = 0;
    // A match, or a shortfall ended by a stop, reports nothing. A surplus, or a shortfall ended by
    // a new count, reports both numbers under the mark number begun.
    if (recordsCame == announced || (stopped && recordsCame < announced))
        return false;
    addError(QStringLiteral("mark %1: counted %2 records, %3 came").arg(begun).arg(announced).arg(recordsCame));
    return true;
}

void MkFakeController::beginMark()
{
    inMark = true;
    pointsLeft = 0;
    markPoints = 0;
    pointsSeen = false;
    ++begun;
    markFault = NoFault;
    // A fixed fault hits every faultEvery-th mark; with every = 3, marks 3, 6, 9 and so on.
    if (fixedFault != NoFault && begun % faultEvery == 0)
        markFault = fixedFault;
    else if (randomPercent > 0 && int(random.bounded(100)) < randomPercent)
        markFault = Fault(DropMidMark + int(random.bounded(NoReply - DropMidMark + 1)));
    if (markFault != NoFault)
        emit faultInjected(markFault, begun);
}

void MkFakeController::firstPointsOfMark(QTcpSocket *socket)
{
    if (markFault == DropMidMark) {
        dropSocket(socket);
        // dropSocket emits nothing itself, so the signal is emitted here.
        emit clientDisconnected();
    } else if (markFault == StallMidMark) {
        setReading(false);
        // Reading resumes after faultTime. setReading(true) also schedules a read of the bytes
        // that piled up.
        QTimer::singleShot(faultTime, this, [this]() { setReading(true); });
    }
}

void MkFakeController::finishMark(QTcpSocket *socket)
{
    inMark = false;
    // With no reply, completed is not increased for this mark.
    if (!answerMarkDone || markFault == NoReply)
        return;
    const quint32 duration = markDuration >= 0
            ? quint32(markDuration)
            : quint32(qMax<quint64>(1, (markPoints * 10 + 999) / 1000));
    // LateReply delays the reply without changing the duration it reports.
    const int delay = int(duration) + (markFault == LateReply ? faultTime : 0);
    const int mark = begun;
    // Only the reply whose mark still matches answering is sent. A later finishMark, idle, a drop
    // or a disconnect replaces that mark or resets answering to 0.
    answering = mark;
    const Fault fault = markFault;
    QPointer<QTcpSocket> target(socket);
    QTimer::singleShot(delay, this, [this, target, mark, duration, fault]() {
        if (target && parsers.contains(target) && answering == mark)
            answer(target, duration, fault);
    });
}

void MkFakeController::answer(QTcpSocket *socket, quint32 duration, Fault fault)
{
    answering = 0;
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    // The stray bytes, or the first 7 bytes of a reply, go out ahead of the full reply.
    if (fault == StrayBytes)
        socket->write(strayBytes());
    else if (fault == DamagedReply)
        socket->write(markDoneReply(duration).left(7));
    socket->write(markDoneReply(duration));
    socket->flush();
    // Replies sent after stray or damaged bytes still count as completed.
    ++completed;
    emit markDoneSent(duration);
}
