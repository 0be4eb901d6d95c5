#include "MkIOSource.h"

#include "MkDataStreamUtil.h"
#include "MkDeviceLoad.h"
#include "MkDeviceQueues.h"
#include "MkLogging.h"
#include "MkQueueCapture.h"
#include "MkRecordsOnlyScope.h"
#include "MkShownValue.h"
#include "MkSlicedQueueReading.h"
#include "MkTextEncoding.h"
#include "MkValueJournal.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <limits>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/ioctl.h>
#endif

MK_LOGGING_CATEGORY(MkIOSource)

namespace {
// Every device source, default or copied, takes the next instance number.
quint64 s_instanceCounter = 0;

QString nextInstanceNo()
{
    return QString::number(s_instanceCounter++);
}

// Sources with drops not yet logged: told when the program quits.
QSet<MkIOSource *> &countingSources()
{
    static QSet<MkIOSource *> sources;
    return sources;
}

// Every device source there is: the journal's drops reach them all.
QSet<MkIOSource *> &allSources()
{
    static QSet<MkIOSource *> sources;
    return sources;
}

// The frame being received: every source of the device queues its field
// under its number (queueFields).
const void *s_incoming = nullptr;

// What a value takes in a stored queue: its length and its UTF-16.
qint64 storedBytes(const QString &value)
{
    return 4 + 2 * qint64(value.size());
}

qint64 storedBytes(const QStringList &values)
{
    qint64 bytes = 0;
    for (const QString &value : values)
        bytes += storedBytes(value);
    return bytes;
}

// Values stepped over at once beyond what a queue keeps.
const int skippedPerStep = 16384;

// The values of a stored queue whose count was read: the oldest, as many as
// bound and maxQueuedBytes take, go into queue; the rest are stepped over
// without being made. In a reader's slices a long queue may pause, to go on
// where it stood when its record is read again (MkSlicedQueueReading).
bool readStoredQueue(QDataStream &stream, int count, int bound, qint64 maxBytes, QStringList &queue)
{
    MkSlicedQueueReading *slices = MkSlicedQueueReading::current();
    QIODevice *device = stream.device();
    const bool resumable = slices && device && !device->isSequential();
    MkSlicedQueueReading::Progress own;
    MkSlicedQueueReading::Progress &read = resumable ? slices->progress(device, device->pos()) : own;
    if (read.resumeAt >= 0 && !device->seek(read.resumeAt)) {
        stream.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    const qint64 sliceFrom = device ? device->pos() : 0;
    int sliceValues = 0;
    QString value;
    while (read.values < count) {
        if (resumable && slices->mustPause(sliceValues, device->pos() - sliceFrom)) {
            read.resumeAt = device->pos();
            slices->pause();
            stream.setStatus(QDataStream::ReadCorruptData);
            return false;
        }
        if (read.full) {
            const int step = qMin(count - read.values, skippedPerStep);
            if (!MkDataStreamUtil::skipStrings(stream, step))
                return false;
            read.values += step;
            sliceValues += step;
            continue;
        }
        // A value beyond the bound is not made at all.
        const qint64 next = MkDataStreamUtil::peekStringBytes(stream);
        if (read.kept.size() >= bound || (next >= 0 && read.keptBytes + next > maxBytes)) {
            read.full = true;
            continue;
        }
        if (!MkDataStreamUtil::readString(stream, value))
            return false;
        ++read.values;
        ++sliceValues;
        if (read.keptBytes + storedBytes(value) > maxBytes) {
            read.full = true;
            continue;
        }
        read.kept.append(value);
        read.keptBytes += storedBytes(value);
    }
    if (resumable)
        read.resumeAt = device->pos();
    queue = read.kept;
    return true;
}
} // namespace

MkIOSource::MkIOSource()
    : m_instanceNo(nextInstanceNo())
    , m_sop(QChar(0x02))
    , m_eop(QChar(0x03))
    , m_separate(QStringLiteral("."))
    , m_replyCmd(QStringLiteral("ok"))
    , m_clearCmd(QStringLiteral("clean"))
{
    allSources().insert(this);
    watchJournal();
}

MkIOSource::MkIOSource(const MkIOSource &other)
    : MkAbstractDataSource(other)
    , m_homologNo(other.m_homologNo)
    , m_instanceNo(nextInstanceNo())
    , m_sop(other.m_sop)
    , m_eop(other.m_eop)
    , m_separate(other.m_separate)
    , m_replyCmd(other.m_replyCmd)
    , m_clearCmd(other.m_clearCmd)
    , m_cacheNum(other.m_cacheNum)
    , m_queue(other.m_queue)
    , m_frames(other.m_frames)
    , m_spentThrough(other.m_spentThrough)
    , m_cutter(other.m_cutter)
    , m_errorString(other.m_errorString)
    , m_queuedBytes(other.m_queuedBytes)
{
    allSources().insert(this);
}

MkIOSource::~MkIOSource()
{
    if (m_load)
        m_load->forget(this);
    tellDrops();
    countingSources().remove(this);
    allSources().remove(this);
}

void MkIOSource::save(QDataStream &stream) const
{
    MkAbstractDataSource::save(stream);
    // A cache limit lowered after the queue filled does not let the stored
    // queue pass the bound.
    // Only values on the disk: one the journal has not kept yet may never
    // be answered. A store writes the values as its job was captured.
    const QStringList values = MkQueueCapture::queueOf(this, takeableValues());
    const int count = qMin(values.size(), queueBound());
    stream << qint32(m_cacheNum) << m_eop << m_separate << m_replyCmd << m_clearCmd
           << qint32(m_homologNo) << qint32(count);
    for (int i = 0; i < count; ++i)
        stream << values.at(i);
}

bool MkIOSource::load(QDataStream &stream)
{
    IoRecord record;
    if (!readIoRecord(stream, record))
        return false;
    applyIoRecord(record);
    return true;
}

bool MkIOSource::readIoRecord(QDataStream &stream, IoRecord &record)
{
    if (!readRecord(stream, record))
        return false;
    qint32 cacheNum = 0;
    qint32 homologNo = 0;
    stream >> cacheNum >> record.eop >> record.separate >> record.replyCmd >> record.clearCmd >> homologNo;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (record.eop.isEmpty()) {
        qCWarning(lcMk) << "device source record with an empty end of frame";
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    // A queue stored before it was bounded is cut: only the oldest values
    // the bound takes are kept, the rest stepped over.
    int count = 0;
    if (!MkDataStreamUtil::readCount(stream, 4, count)
        || !readStoredQueue(stream, count, queueBoundFor(cacheNum), maxQueuedBytes, record.queue))
        return false;
    record.storedValues = count;
    record.cacheNum = cacheNum;
    record.homologNo = qMax(1, int(homologNo));
    return true;
}

void MkIOSource::applyIoRecord(const IoRecord &record)
{
    applyRecord(record);
    m_cacheNum = record.cacheNum;
    m_eop = record.eop;
    m_separate = record.separate;
    m_replyCmd = record.replyCmd;
    m_clearCmd = record.clearCmd;
    m_homologNo = record.homologNo;
    m_queue = record.queue;
    // Numbered as the device's frames once the source joins its device.
    m_frames = QVector<FrameRef>(m_queue.size());
    m_queuedBytes = storedBytes(m_queue);
    // Said once per document: not by the check that reads records only.
    if (record.storedValues > m_queue.size() && !MkRecordsOnlyScope::isActive())
        qCWarning(lcMk).noquote() << QStringLiteral("%1 source: stored queue of %2 values cut to its %3 oldest "
                                                    "(a queue holds at most %4 values, %5 bytes stored)")
                                         .arg(getType()).arg(record.storedValues).arg(m_queue.size())
                                         .arg(queueBound()).arg(maxQueuedBytes);
}

void MkIOSource::setCacheNum(int cacheNum)
{
    m_cacheNum = cacheNum;
}

void MkIOSource::setSeparate(const QString &separate)
{
    m_separate = separate;
}

void MkIOSource::setReplyCmd(const QString &replyCmd)
{
    m_replyCmd = replyCmd;
}

void MkIOSource::setClearCmd(const QString &clearCmd)
{
    m_clearCmd = clearCmd;
}

int MkIOSource::getHomologNo() const
{
    return m_homologNo;
}

void MkIOSource::setHomologNo(const int &homologNo)
{
    qCDebug(lcMk) << "instance" << m_instanceNo;
    m_homologNo = qMax(1, homologNo);
}

int MkIOSource::getDataNum() const
{
    return takeable();
}

int MkIOSource::takeable() const
{
    int count = m_queue.size();
    while (count > 0 && !MkValueJournal::isOnDisk(m_frames.at(count - 1).seq))
        --count;
    return count;
}

QStringList MkIOSource::takeableValues() const
{
    return m_queue.mid(0, takeable());
}

QList<MkIOSource *> MkIOSource::everySource()
{
    return allSources().values();
}

QList<MkValueJournal::Frame> MkIOSource::heldFrames()
{
    QList<MkValueJournal::Frame> frames;
    QSet<const MkIOSource *> done;
    for (MkIOSource *source : allSources()) {
        if (done.contains(source))
            continue;
        const QList<MkIOSource *> group = source->sharing();
        const MkIOSource *longest = source;
        for (const MkIOSource *member : group) {
            done.insert(member);
            if (member->m_queue.size() > longest->m_queue.size())
                longest = member;
        }
        const QString device = source->sourceName();
        for (int i = 0; i < longest->m_queue.size(); ++i) {
            const FrameRef &ref = longest->m_frames.at(i);
            QVector<QString> fields = ref.frame ? ref.frame->fields : QVector<QString>();
            if (fields.size() < longest->m_homologNo)
                fields.resize(longest->m_homologNo);
            fields[longest->m_homologNo - 1] = longest->m_queue.at(i);
            frames.append({device, false, fields});
        }
    }
    return frames;
}

MkIOSource *MkIOSource::deviceSource()
{
    return this;
}

void MkIOSource::attachLoaded()
{
    if (MkRecordsOnlyScope::isActive())
        return;
    if (MkDeviceLoad *load = MkDeviceLoad::current()) {
        load->add(this);
        return;
    }
    attachDevice();
}

qint64 MkIOSource::nextFrame() const
{
    return takeable() > 0 ? m_frames.first().seq : 0;
}

void MkIOSource::appendValue(const QString &value, const FrameRef &frame)
{
    m_queue.append(value);
    m_frames.append(frame);
    m_queuedBytes += storedBytes(value);
}

void MkIOSource::removeValueAt(int index)
{
    m_queuedBytes -= storedBytes(m_queue.at(index));
    m_queue.removeAt(index);
    m_frames.removeAt(index);
}

QString MkIOSource::fieldOf(const Frame &frame) const
{
    const int index = qMax(1, m_homologNo) - 1;
    if (index < frame.fields.size())
        return frame.fields.at(index);
    // A frame received has an empty field beyond its last.
    return frame.complete ? QStringLiteral("") : QString();
}

QStringList MkIOSource::queuedValues() const
{
    return m_queue;
}

QList<MkIOSource *> MkIOSource::sharing()
{
    return {this};
}

void MkIOSource::cleanUp()
{
}

QString MkIOSource::getErrorString() const
{
    return m_errorString;
}

void MkIOSource::setErrorString(const QString &error)
{
    m_errorString = error;
}

int MkIOSource::getCacheNum() const
{
    return m_cacheNum;
}

int MkIOSource::queueBoundFor(int cacheNum)
{
    const qint64 bound = qint64(cacheNum) * queueBoundFactor;
    return int(qBound(qint64(minQueueBound), bound, qint64(std::numeric_limits<int>::max())));
}

int MkIOSource::queueBound() const
{
    return queueBoundFor(m_cacheNum);
}

int MkIOSource::unwaitedBound() const
{
    return queueBound() / 2;
}

QString MkIOSource::getClearCmd() const
{
    return m_clearCmd;
}

QString MkIOSource::getReplyCmd() const
{
    return m_replyCmd;
}

QString MkIOSource::getSeparate() const
{
    return m_separate;
}

QString MkIOSource::getSop() const
{
    return m_sop;
}

QString MkIOSource::getEop() const
{
    return m_eop;
}

void MkIOSource::setSop(const QString &sop)
{
    m_sop = sop;
}

void MkIOSource::setEop(const QString &eop)
{
    m_eop = eop;
}

bool MkIOSource::getIsReadData() const
{
    return m_isReadData;
}

int MkIOSource::indexOfSop(const QString &text, int from) const
{
    return m_sop.isEmpty() ? -1 : text.indexOf(m_sop, from, Qt::CaseSensitive);
}

int MkIOSource::indexOfEop(const QString &text, int from) const
{
    return m_eop.isEmpty() ? -1 : text.indexOf(m_eop, from, Qt::CaseSensitive);
}

QStringList MkIOSource::dealLine(QString text)
{
    syncMarkers(m_cutter);
    const QStringList frames = m_cutter.feed(MkTextEncoding::toLocal8Bit(text));
    countDroppedFrames(m_cutter);
    return frames;
}

void MkIOSource::syncMarkers(MkFrameCutter &cutter) const
{
    cutter.setMarkers(MkTextEncoding::toLocal8Bit(m_sop), MkTextEncoding::toLocal8Bit(m_eop));
}

QVector<QString> MkIOSource::dealBufLine(QString frame)
{
    if (!m_eop.isEmpty())
        frame.remove(m_eop, Qt::CaseSensitive);
    if (!m_sop.isEmpty())
        frame.remove(m_sop, Qt::CaseSensitive);
    if (!m_clearCmd.isEmpty() && frame == m_clearCmd) {
        cleanUp();
        return {};
    }
    if (m_separate.isEmpty())
        return {frame};
    return frame.split(m_separate, Qt::KeepEmptyParts, Qt::CaseSensitive).toVector();
}

int MkIOSource::receive(MkFrameCutter &cutter, const QByteArray &bytes, const QString &host, const Reply &reply)
{
    syncMarkers(cutter);
    const QStringList frames = cutter.feed(bytes);
    countDroppedFrames(cutter);
    if (frames.isEmpty())
        return 0;
    const QByteArray replyBytes = MkTextEncoding::toLocal8Bit(m_replyCmd);
    for (const QString &frame : frames) {
        // The queue as the frame came: below the cache limit and the byte
        // threshold it is answered once its value is kept (the clear command
        // as a value kept); otherwise its host waits for a mark to take one.
        // A value dropped is never answered, nor one the journal did not
        // keep on the disk.
        const QList<MkIOSource *> group = sharing();
        const bool hold = std::any_of(group.cbegin(), group.cend(), [](const MkIOSource *source) {
            return source->holdsReplies();
        });
        const qint64 seq = MkValueJournal::newSeq();
        const QVector<QString> fields = dealBufLine(frame);
        if (fields.isEmpty()) {
            // The clear command spent every frame the device held.
            for (MkIOSource *source : group)
                source->m_spentThrough = seq;
        } else if (!keepFrame(host, fields, seq)) {
            continue;
        }
        if (MkValueJournal *journal = MkValueJournal::instance())
            journal->append(seq, {sourceName(), fields.isEmpty(), fields});
        if (hold)
            holdBack(host, reply, seq);
        else
            replyWhenOnDisk(seq, reply, replyBytes);
    }
    return frames.size();
}

bool MkIOSource::keepFrame(const QString &host, const QVector<QString> &fields, qint64 seq)
{
    const QList<MkIOSource *> group = sharing();
    // A host still owed a reply sent this without waiting for it: the
    // queues' upper halves stay for the hosts that wait, and so does the
    // place of a value a mark holds (the reply it may pay is theirs).
    const bool halfFull = std::any_of(group.cbegin(), group.cend(), [](const MkIOSource *source) {
        const int held = source->m_valueTaken ? 1 : 0;
        const qint64 heldBytes = source->m_valueTaken ? storedBytes(source->m_takenValue) : 0;
        return source->m_queue.size() + held >= source->unwaitedBound()
            || source->m_queuedBytes + heldBytes >= replyHoldBytes;
    });
    if (halfFull && isWaiting(host)) {
        ++m_unwaitedValues;
        // The line names the hosts, so that a host's drops are not read as
        // another's.
        if (m_unwaitedHosts.size() < maxNamedHosts && !m_unwaitedHosts.contains(host))
            m_unwaitedHosts.append(host);
        countingSecond();
        return false;
    }
    // Kept only when every source of the device kept its field: a reply
    // answers a frame kept whole, and a frame is one part: one that a source
    // could not keep goes from the others too.
    for (MkIOSource *source : group)
        source->m_lastKept = false;
    auto frame = std::make_shared<Frame>();
    frame->fields = fields;
    for (QString &field : frame->fields) {
        if (field.isNull())
            field = QStringLiteral("");
    }
    frame->complete = true;
    const FrameRef incoming{seq, frame};
    s_incoming = &incoming;
    insertData(fields);
    s_incoming = nullptr;
    const bool whole =
        std::all_of(group.cbegin(), group.cend(), [](const MkIOSource *source) { return source->m_lastKept; });
    if (!whole) {
        for (MkIOSource *source : group) {
            if (source->m_lastKept && !source->m_frames.isEmpty() && source->m_frames.last().seq == seq)
                source->removeValueAt(source->m_queue.size() - 1);
        }
    }
    return whole;
}

void MkIOSource::replyWhenOnDisk(qint64 seq, const Reply &reply, const QByteArray &bytes)
{
    MkValueJournal *journal = MkValueJournal::instance();
    if (!journal || MkValueJournal::isOnDisk(seq)) {
        reply(bytes);
        return;
    }
    const std::weak_ptr<const bool> life = m_life;
    journal->whenOnDisk(seq, [life, reply, bytes] {
        if (life.lock())
            reply(bytes);
    });
}

void MkIOSource::watchJournal()
{
    // The journal may open after the first source: each new one looks.
    static MkValueJournal *watched = nullptr;
    MkValueJournal *journal = MkValueJournal::instance();
    if (!journal || journal == watched)
        return;
    watched = journal;
    journal->setHeldFrames(&MkIOSource::heldFrames);
    QObject::connect(journal, &MkValueJournal::sigDropped, &MkIOSource::dropNotKept);
    QObject::connect(journal, &MkValueJournal::sigOnDisk, [] { MkDeviceQueues::headChanged(); });
    QObject::connect(journal, &QObject::destroyed, [] { watched = nullptr; });
}

void MkIOSource::dropNotKept(const QSet<qint64> &seqs)
{
    for (MkIOSource *source : allSources()) {
        for (int i = source->m_queue.size() - 1; i >= 0; --i) {
            if (seqs.contains(source->m_frames.at(i).seq))
                source->removeValueAt(i);
        }
        for (int i = source->m_waiting.size() - 1; i >= 0; --i) {
            if (seqs.contains(source->m_waiting.at(i).seq))
                source->m_waiting.removeAt(i);
        }
    }
}

bool MkIOSource::holdsReplies() const
{
    return m_queue.size() >= m_cacheNum || m_queuedBytes >= replyHoldBytes;
}

bool MkIOSource::isWaiting(const QString &host) const
{
    for (const Waiting &waiting : m_waiting) {
        if (waiting.host == host)
            return true;
    }
    return false;
}

bool MkIOSource::receiveSlice(QIODevice *device, MkFrameCutter &cutter, const QString &host, const Reply &reply,
                              int *frames)
{
    if (frames)
        *frames = 0;
    if (!device->isOpen())
        return false;
    const QByteArray bytes = device->read(sliceBytes);
    if (!bytes.isEmpty()) {
        const int received = receive(cutter, bytes, host, reply);
        if (frames)
            *frames = received;
    }
    return device->isOpen() && device->bytesAvailable() > 0;
}

void MkIOSource::holdBack(const QString &host, const Reply &reply, qint64 seq)
{
    if (isWaiting(host))
        return;
    if (m_waiting.size() >= maxWaitingHosts) {
        ++m_unsentReplies;
        countingSecond();
        return;
    }
    m_waiting.append({host, reply, seq});
}

int MkIOSource::waitingHosts() const
{
    return m_waiting.size();
}

void MkIOSource::countDroppedFrames(MkFrameCutter &cutter)
{
    const int dropped = cutter.takeDroppedFrames();
    if (dropped == 0)
        return;
    m_droppedFrames += dropped;
    countingSecond();
}

void MkIOSource::atNextTurn(QObject *context, const std::function<void()> &slice)
{
    const std::weak_ptr<const bool> life = m_life;
    QTimer::singleShot(0, context, [life, slice] {
        if (life.lock())
            slice();
    });
}

void MkIOSource::readOwnConnection(QObject *connection, const std::function<const QObject *()> &current,
                                   const std::function<bool()> &slice)
{
    if (!connection || m_sliceDue || !slice())
        return;
    m_sliceDue = true;
    atNextTurn(connection, [this, connection, current, slice] {
        // A connection dropped since has cleared m_sliceDue for its successor.
        if (current() != connection)
            return;
        m_sliceDue = false;
        readOwnConnection(connection, current, slice);
    });
}

void MkIOSource::writeReply(QIODevice *device, const QByteArray &bytes)
{
    if (device->bytesToWrite() >= maxUnreadReplyBytes) {
        ++m_unsentReplies;
        countingSecond();
        return;
    }
    device->write(bytes);
}

bool MkIOSource::holdsUnread(QAbstractSocket *socket)
{
    if (socket->bytesAvailable() > 0)
        return true;
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor == -1)
        return false;
#ifdef Q_OS_WIN
    u_long waiting = 0;
    if (ioctlsocket(SOCKET(descriptor), FIONREAD, &waiting) != 0)
        return false;
#else
    int waiting = 0;
    if (::ioctl(int(descriptor), FIONREAD, &waiting) != 0)
        return false;
#endif
    return waiting > 0;
}

void MkIOSource::payOwedReplies(QAbstractSocket *socket, int &owed)
{
    if (owed == 0 || !socket)
        return;
    if (socket->state() != QAbstractSocket::ConnectedState) {
        // The host's end is seen: nobody is left to answer.
        owed = 0;
        return;
    }
    if (holdsUnread(socket))
        return;
    const QByteArray bytes = MkTextEncoding::toLocal8Bit(m_replyCmd);
    for (; owed > 0; --owed)
        writeReply(socket, bytes);
}

void MkIOSource::takeValue()
{
    if (m_valueTaken)
        keep();
    keepTaken();
    m_text.clear();
    // A value the journal has not kept on the disk yet is not taken.
    m_valueTaken = takeable() > 0;
    m_takenValue.clear();
    m_takenFrame = FrameRef();
    if (m_valueTaken) {
        m_takenValue = m_queue.first();
        m_takenFrame = m_frames.first();
        removeValueAt(0);
        m_text = m_takenValue;
    } else {
        payHeldReply();
    }
}

void MkIOSource::giveBack()
{
    // The value taken, whatever a preview has put into the text since. Its
    // place was never paid for.
    if (hasTaken() && m_valueTaken) {
        m_queue.prepend(m_takenValue);
        m_frames.prepend(m_takenFrame);
        m_queuedBytes += storedBytes(m_takenValue);
    }
    m_valueTaken = false;
    m_takenValue.clear();
    m_takenFrame = FrameRef();
    MkAbstractDataSource::giveBack();
}

void MkIOSource::keep()
{
    MkAbstractDataSource::keep();
    if (!m_valueTaken)
        return;
    const qint64 seq = m_takenFrame.seq;
    m_valueTaken = false;
    m_takenValue.clear();
    m_takenFrame = FrameRef();
    spendFrame(seq, true);
}

void MkIOSource::spendFrame(qint64 seq, bool paid)
{
    // Once per frame, however many texts of the device it fed.
    const QList<MkIOSource *> group = seq == 0 ? QList<MkIOSource *>{this} : sharing();
    const bool spentAlready = seq != 0 && std::any_of(group.cbegin(), group.cend(), [seq](const MkIOSource *source) {
        return source->m_spentThrough >= seq;
    });
    if (!spentAlready) {
        bool headsChanged = false;
        for (MkIOSource *source : group) {
            QStringList spent;
            while (seq != 0 && !source->m_queue.isEmpty() && source->m_frames.first().seq != 0
                   && source->m_frames.first().seq <= seq) {
                spent.append(MkShownValue::quoted(source->m_queue.first()));
                source->removeValueAt(0);
                headsChanged = true;
            }
            if (!spent.isEmpty())
                qCInfo(lcMk).noquote() << QStringLiteral("%1: %2 spent with the frame a mark used (field %3)")
                                              .arg(source->sourceName(), spent.join(QStringLiteral(", ")))
                                              .arg(source->m_homologNo);
            source->m_spentThrough = qMax(source->m_spentThrough, seq);
            if (paid)
                ++source->m_usedSincePaid;
        }
        if (headsChanged)
            MkDeviceQueues::headChanged();
    }
    if (paid && !spentAlready)
        payHeldReply();
}

bool MkIOSource::hasRoom() const
{
    // Below the byte threshold, as the host may send a longer value than
    // the one used; within the cache limit, or a value used since the last
    // reply: hosts that do not wait may hold the queue above the limit.
    return m_queuedBytes < replyHoldBytes && (m_queue.size() <= m_cacheNum || m_usedSincePaid > 0);
}

void MkIOSource::payHeldReply()
{
    const QList<MkIOSource *> group = sharing();
    const auto reader = std::find_if(group.cbegin(), group.cend(), [](const MkIOSource *source) {
        return source->m_isReadData;
    });
    QList<Waiting> *waiting = reader == group.cend() ? nullptr : &(*reader)->m_waiting;
    if (waiting && !waiting->isEmpty()
        && std::all_of(group.cbegin(), group.cend(), [](const MkIOSource *source) { return source->hasRoom(); })) {
        const QByteArray bytes = MkTextEncoding::toLocal8Bit(m_replyCmd);
        bool paid = false;
        while (!paid && !waiting->isEmpty()) {
            const Waiting host = waiting->takeFirst();
            if (MkValueJournal::isOnDisk(host.seq)) {
                paid = host.reply(bytes);
            } else {
                // Answered once its frame is on the disk.
                replyWhenOnDisk(host.seq, host.reply, bytes);
                paid = true;
            }
        }
        if (paid) {
            for (MkIOSource *source : group)
                source->m_usedSincePaid = qMax(0, source->m_usedSincePaid - 1);
        }
    }
    // The room made counts while a host waits, from the first value used.
    if (!waiting || waiting->isEmpty()) {
        for (MkIOSource *source : group)
            source->m_usedSincePaid = 0;
    }
}

bool MkIOSource::nextDeviceValue(QString *value) const
{
    if (takeable() == 0)
        return false;
    if (value)
        *value = m_queue.first();
    return true;
}

bool MkIOSource::setAsideValue(const QString &value)
{
    if (takeable() == 0 || m_queue.first() != value)
        return false;
    const qint64 seq = m_frames.first().seq;
    removeValueAt(0);
    qCWarning(lcMk).noquote() << QStringLiteral("%1: value %2 set aside by the operator, not marked")
                                     .arg(sourceName(), MkShownValue::quoted(value));
    // The frame goes whole: the sharers' fields of it with it.
    spendFrame(seq, false);
    MkDeviceQueues::headChanged();
    return true;
}

bool MkIOSource::isCounting() const
{
    return true;
}

bool MkIOSource::takePlace(const MkAbstractDataSource &other)
{
    if (!MkAbstractDataSource::takePlace(other))
        return false;
    const auto &device = static_cast<const MkIOSource &>(other);
    const bool sameHead = m_queue.isEmpty() == device.m_queue.isEmpty()
        && (m_queue.isEmpty() || m_queue.first() == device.m_queue.first());
    m_queue = device.m_queue;
    m_frames = device.m_frames;
    m_spentThrough = qMax(m_spentThrough, device.m_spentThrough);
    m_queuedBytes = device.m_queuedBytes;
    if (!sameHead)
        MkDeviceQueues::headChanged();
    return true;
}

const QString &MkIOSource::peekValue()
{
    m_text = takeable() == 0 ? getType() : m_queue.first();
    return m_text;
}

bool MkIOSource::appendField(const QVector<QString> &fields)
{
    const int index = qMax(1, m_homologNo) - 1;
    const QString value = index < fields.size() ? fields.at(index) : QString();
    const FrameRef *incoming = static_cast<const FrameRef *>(s_incoming);
    const qint64 bytes = storedBytes(value);
    m_lastKept = false;
    if (value.size() > maxValueChars) {
        ++m_longValues;
        countingSecond();
        return false;
    }
    if (m_queue.size() >= queueBound() || m_queuedBytes + bytes > maxQueuedBytes) {
        ++m_droppedValues;
        countingSecond();
        return false;
    }
    appendValue(value, incoming ? *incoming : FrameRef());
    m_lastKept = true;
    if (m_queue.size() == 1)
        MkDeviceQueues::headChanged();
    return true;
}

void MkIOSource::countingSecond()
{
    // A flood counts here for every value: what the second needs is set up
    // once.
    if (m_secondTimer && m_secondTimer->isActive())
        return;
    // Named now, while the whole source is there: the last line may come
    // from the destructor.
    m_dropName = sourceName();
    static bool toldAtQuit = false;
    if (!toldAtQuit && QCoreApplication::instance()) {
        toldAtQuit = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &MkIOSource::tellAllDrops);
    }
    countingSources().insert(this);
    if (!m_secondTimer) {
        m_secondTimer.reset(new QTimer);
        m_secondTimer->setInterval(1000);
        QObject::connect(m_secondTimer.get(), &QTimer::timeout, [this] { endSecond(); });
    }
    if (!m_secondTimer->isActive())
        m_secondTimer->start();
}

void MkIOSource::endSecond()
{
    if (m_droppedValues == 0 && m_unwaitedValues == 0 && m_longValues == 0 && m_droppedFrames == 0
        && m_unsentReplies == 0) {
        m_secondTimer->stop();
        countingSources().remove(this);
        return;
    }
    m_dropName = sourceName();
    tellDrops();
}

void MkIOSource::tellDrops()
{
    const QString &name = m_dropName;
    if (m_droppedValues > 0)
        qCWarning(lcMk).noquote() << QStringLiteral("%1 values dropped in the last second by %2: its queue is full "
                                                    "(at most %3 values, %4 bytes stored)")
                                         .arg(m_droppedValues).arg(name).arg(queueBound()).arg(maxQueuedBytes);
    if (m_unwaitedValues > 0)
        qCWarning(lcMk).noquote() << QStringLiteral("%1 values dropped in the last second by %2: their host did "
                                                    "not wait for its reply and the queue is half full (%3 "
                                                    "values or %4 bytes stored); from %5")
                                         .arg(m_unwaitedValues).arg(name).arg(unwaitedBound()).arg(replyHoldBytes)
                                         .arg(m_unwaitedHosts.join(QLatin1String(", ")));
    if (m_longValues > 0)
        qCWarning(lcMk).noquote() << QStringLiteral("%1 values dropped in the last second by %2: longer than "
                                                    "%3 characters")
                                         .arg(m_longValues).arg(name).arg(maxValueChars);
    if (m_droppedFrames > 0)
        qCWarning(lcMk).noquote() << QStringLiteral("%1 frames dropped in the last second by %2: no end marker "
                                                    "after %3 bytes")
                                         .arg(m_droppedFrames).arg(name).arg(MkFrameCutter::maxFrameBytes);
    if (m_unsentReplies > 0)
        qCWarning(lcMk).noquote() << QStringLiteral("%1 replies not sent in the last second by %2: "
                                                    "a peer does not read them")
                                         .arg(m_unsentReplies).arg(name);
    m_droppedValues = 0;
    m_unwaitedValues = 0;
    m_unwaitedHosts.clear();
    m_longValues = 0;
    m_droppedFrames = 0;
    m_unsentReplies = 0;
}

void MkIOSource::tellAllDrops()
{
    const QSet<MkIOSource *> sources = countingSources();
    for (MkIOSource *source : sources)
        source->tellDrops();
}

void MkIOSource::queueFields(const QList<MkIOSource *> &group, const QVector<QString> &fields)
{
    // A frame handed in from outside a reception is numbered here.
    FrameRef own;
    if (!s_incoming) {
        auto frame = std::make_shared<Frame>();
        frame->fields = fields;
        frame->complete = true;
        own = {MkValueJournal::newSeq(), frame};
        s_incoming = &own;
    }
    for (MkIOSource *source : group)
        source->appendField(fields);
    if (s_incoming == &own)
        s_incoming = nullptr;
}

void MkIOSource::joined(const QList<MkIOSource *> &group)
{
    // The source holding most of the device's frames stands for them.
    const MkIOSource *device = nullptr;
    qint64 spent = m_spentThrough;
    for (const MkIOSource *other : group) {
        if (other == this)
            continue;
        spent = qMax(spent, other->m_spentThrough);
        if (!device || other->m_queue.size() > device->m_queue.size())
            device = other;
    }
    const QString headBefore = m_queue.isEmpty() ? QString() : m_queue.first();
    // A stored queue read outside a document's opening (a copy pasted): its
    // newest values stand for the device's newest frames; older ones than
    // the device holds were spent with their frames.
    int unnumbered = 0;
    while (unnumbered < m_frames.size() && m_frames.at(unnumbered).seq == 0)
        ++unnumbered;
    QStringList spentValues;
    if (unnumbered > 0 && !device) {
        // Alone on the device: its values are its frames, in their order.
        for (FrameRef &frame : m_frames)
            frame.seq = MkValueJournal::newSeq();
    } else if (unnumbered > 0) {
        const qint64 before = unnumbered < m_frames.size() ? m_frames.at(unnumbered).seq
                                                           : std::numeric_limits<qint64>::max();
        int from = device->m_frames.size() - 1;
        while (from >= 0 && device->m_frames.at(from).seq >= before)
            --from;
        for (int i = unnumbered - 1; i >= 0; --i, --from) {
            if (from >= 0 && device->m_frames.at(from).seq != 0) {
                m_frames[i].seq = device->m_frames.at(from).seq;
            } else {
                spentValues.prepend(MkShownValue::quoted(m_queue.at(i)));
                removeValueAt(i);
            }
        }
    }
    // Values of frames the device spent meanwhile.
    for (int i = m_queue.size() - 1; i >= 0; --i) {
        if (m_frames.at(i).seq <= spent) {
            spentValues.prepend(MkShownValue::quoted(m_queue.at(i)));
            removeValueAt(i);
        }
    }
    m_spentThrough = spent;
    if (!spentValues.isEmpty())
        qCInfo(lcMk).noquote() << QStringLiteral("%1: %2 not taken: their frames were spent on the device")
                                      .arg(sourceName(), spentValues.join(QStringLiteral(", ")));
    // The frames the device holds that this source lacks, its field known.
    if (device) {
        QSet<qint64> own;
        for (const FrameRef &frame : qAsConst(m_frames))
            own.insert(frame.seq);
        int at = 0;
        for (const FrameRef &frame : device->m_frames) {
            while (at < m_frames.size() && m_frames.at(at).seq < frame.seq)
                ++at;
            if (frame.seq == 0 || own.contains(frame.seq) || !frame.frame)
                continue;
            const QString value = fieldOf(*frame.frame);
            if (value.isNull())
                continue;
            m_queue.insert(at, value);
            m_frames.insert(at, frame);
            m_queuedBytes += storedBytes(value);
            ++at;
        }
    }
    if ((m_queue.isEmpty() ? QString() : m_queue.first()) != headBefore)
        MkDeviceQueues::headChanged();
}

void MkIOSource::clearQueues(const QList<MkIOSource *> &group)
{
    bool emptied = false;
    for (MkIOSource *source : group) {
        emptied = emptied || !source->m_queue.isEmpty();
        for (const FrameRef &frame : qAsConst(source->m_frames))
            source->m_spentThrough = qMax(source->m_spentThrough, frame.seq);
        source->m_queue.clear();
        source->m_frames.clear();
        source->m_queuedBytes = 0;
    }
    if (emptied)
        MkDeviceQueues::headChanged();
}
