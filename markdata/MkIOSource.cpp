#include "MkIOSource.h"

#include "MkDataStreamUtil.h"
#include "MkLogging.h"
#include "MkTextEncoding.h"

#include <QDataStream>

MK_LOGGING_CATEGORY(MkIOSource)

namespace {
// Every device source, default or copied, takes the next instance number.
quint64 s_instanceCounter = 0;

QString nextInstanceNo()
{
    return QString::number(s_instanceCounter++);
}

qint64 charsOf(const QStringList &values)
{
    qint64 chars = 0;
    for (const QString &value : values)
        chars += value.size();
    return chars;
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
    , m_cutter(other.m_cutter)
    , m_errorString(other.m_errorString)
    , m_queuedChars(other.m_queuedChars)
{
}

MkIOSource::~MkIOSource() = default;

void MkIOSource::save(QDataStream &stream) const
{
    MkAbstractDataSource::save(stream);
    stream << qint32(m_cacheNum) << m_eop << m_separate << m_replyCmd << m_clearCmd
           << qint32(m_homologNo) << qint32(m_queue.size());
    for (const QString &value : m_queue)
        stream << value;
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
    if (!MkDataStreamUtil::readStringList(stream, record.queue))
        return false;
    if (record.queue.size() > maxQueuedValues || charsOf(record.queue) > maxQueuedChars) {
        qCWarning(lcMk) << "device source record queues more than a source holds";
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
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
    m_queuedChars = charsOf(m_queue);
    m_queueOverflow = false;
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
    return m_queue.size();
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
    return m_cutter.feed(MkTextEncoding::toLocal8Bit(text));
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

void MkIOSource::receive(MkFrameCutter &cutter, const QByteArray &bytes,
                         const std::function<void(const QString &)> &reply)
{
    syncMarkers(cutter);
    const QStringList frames = cutter.feed(bytes);
    for (const QString &frame : frames) {
        if (m_queue.size() < m_cacheNum)
            reply(m_replyCmd);
        else
            m_isHeldBack = true;
        const QVector<QString> fields = dealBufLine(frame);
        if (!fields.isEmpty())
            insertData(fields);
    }
}

bool MkIOSource::takeValue()
{
    keepTaken();
    m_text.clear();
    m_valueTaken = !m_queue.isEmpty();
    if (m_valueTaken) {
        m_text = m_queue.takeFirst();
        m_queuedChars -= m_text.size();
    }
    const bool replyDue = m_isHeldBack;
    m_isHeldBack = false;
    return replyDue;
}

void MkIOSource::giveBack()
{
    if (hasTaken() && m_valueTaken) {
        m_queue.prepend(m_text);
        m_queuedChars += m_text.size();
    }
    m_valueTaken = false;
    MkAbstractDataSource::giveBack();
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
    m_queue = device.m_queue;
    m_queuedChars = device.m_queuedChars;
    return true;
}

const QString &MkIOSource::peekValue()
{
    m_text = m_queue.isEmpty() ? getType() : m_queue.first();
    return m_text;
}

void MkIOSource::appendField(const QVector<QString> &fields)
{
    const int index = qMax(1, m_homologNo) - 1;
    const QString value = index < fields.size() ? fields.at(index) : QString();
    if (m_queue.size() >= maxQueuedValues || m_queuedChars + value.size() > maxQueuedChars) {
        if (!m_queueOverflow)
            qCWarning(lcMk) << "queue of instance" << m_instanceNo << "full: values dropped";
        m_queueOverflow = true;
        return;
    }
    m_queueOverflow = false;
    m_queue.append(value);
    m_queuedChars += value.size();
}

void MkIOSource::queueFields(const QList<MkIOSource *> &group, const QVector<QString> &fields)
{
    for (MkIOSource *source : group)
        source->appendField(fields);
}

void MkIOSource::clearQueues(const QList<MkIOSource *> &group)
{
    for (MkIOSource *source : group) {
        source->m_queue.clear();
        source->m_queuedChars = 0;
    }
}
