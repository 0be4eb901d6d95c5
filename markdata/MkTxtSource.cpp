#include "MkTxtSource.h"

#include "MkLogging.h"
#include "MkRecordsOnlyScope.h"

#include <QDataStream>
#include <QFile>

MK_LOGGING_CATEGORY(MkTxtSource)

namespace {
bool hasTxtEnding(const QString &name)
{
    return name.right(3).toLower() == QLatin1String("txt");
}

// Lines are read and stepped over in pieces of this many bytes.
constexpr qint64 kLinePiece = 16 * 1024;
// Enough bytes for maxLineChars characters of UTF-8 and blanks around them.
constexpr int kLineBytesKept = 4 * MkTxtSource::maxLineChars + 64;

// Reads the rest of a line (line end included) and keeps at most keep bytes
// of it; true when more was there.
bool readBoundedLine(QFile *file, QByteArray &kept, int keep)
{
    bool longer = false;
    kept.clear();
    // Read into the stack: a line costs no allocation of a whole piece.
    char piece[kLinePiece + 2];
    while (!file->atEnd()) {
        const qint64 read = file->readLine(piece, sizeof piece);
        if (read <= 0)
            break;
        const int size = int(read);
        const int room = keep - kept.size();
        if (size > room)
            longer = true;
        if (room > 0)
            kept.append(piece, qMin(room, size));
        if (piece[size - 1] == '\n')
            break;
    }
    return longer;
}
} // namespace

MkTxtSource::MkTxtSource() = default;

MkTxtSource::MkTxtSource(const QString &name, QIODevice::OpenMode mode)
{
    if (!name.isEmpty())
        MkTxtSource::openFile(name, mode);
}

MkTxtSource::MkTxtSource(const MkTxtSource &other)
    : MkFileSource(other)
    , m_pos(other.m_pos)
{
    standAfterBuffer(0);
}

MkTxtSource::~MkTxtSource() = default;

MkAbstractDataSource *MkTxtSource::clone()
{
    return new MkTxtSource(*this);
}

void MkTxtSource::save(QDataStream &stream) const
{
    MkFileSource::save(stream);
    stream << qint64(m_file ? m_file->pos() : m_pos);
}

bool MkTxtSource::load(QDataStream &stream)
{
    FileRecord record;
    qint64 pos = 0;
    if (!readFileRecord(stream, record))
        return false;
    stream >> pos;
    if (stream.status() != QDataStream::Ok)
        return false;
    applyFileRecord(record);
    m_pos = pos;
    if (MkRecordsOnlyScope::isActive())
        return true;
    if (!loadFile())
        qCWarning(lcMk) << "load file fail";
    else
        standAfterBuffer(pos);
    return true;
}

bool MkTxtSource::takePlace(const MkAbstractDataSource &other)
{
    if (!MkFileSource::takePlace(other))
        return false;
    const auto &txt = static_cast<const MkTxtSource &>(other);
    m_pos = txt.m_file ? txt.m_file->pos() : txt.m_pos;
    return true;
}

bool MkTxtSource::loadFile()
{
    if (!hasTxtEnding(m_fileName))
        return false;
    return MkFileSource::openFile(m_fileName, QIODevice::ReadOnly);
}

void MkTxtSource::standAfterBuffer(qint64 storedPos)
{
    if (!m_file)
        return;
    // The stored read position stands behind the buffered lines of an
    // unchanged file; without one the buffered lines are stepped over.
    if (storedPos > 0 && storedPos <= m_file->size() && m_file->seek(storedPos))
        return;
    m_file->seek(0);
    move2Line(m_vecVar.size());
}

const QString &MkTxtSource::getNext()
{
    m_text.clear();
    if (qint64(m_increment) < 0)
        m_increment = 1;
    if (m_current < 1)
        m_current = 1;
    if (m_file && m_current <= quint64(m_vecVar.size()))
        m_text = m_vecVar.at(int(m_current - 1));
    return m_text;
}

const QString &MkTxtSource::update()
{
    keepTaken();
    getNext();
    m_current += m_increment;
    if (m_current + 1 > quint64(m_vecVar.size())) {
        int size = -1;
        while (m_current + 1 > quint64(m_vecVar.size()) && m_vecVar.size() != size) {
            size = m_vecVar.size();
            readAhead();
        }
    }
    if (m_current > quint64(m_vecVar.size()) && m_isLoop)
        m_current = 1;
    return m_text;
}

QString MkTxtSource::getType() const
{
    return QStringLiteral("Txt");
}

void MkTxtSource::setCurrent(const quint64 &current)
{
    m_current = current;
    int size = -1;
    while (m_current > quint64(m_vecVar.size()) && m_vecVar.size() != size) {
        size = m_vecVar.size();
        readAhead();
    }
}

bool MkTxtSource::openFile(const QString &name, QIODevice::OpenMode mode)
{
    if (!hasTxtEnding(name))
        return false;
    if (!MkFileSource::openFile(name, mode))
        return false;
    m_lineCutLogged = false;
    m_vecVar.clear();
    m_current = 1;
    m_increment = 1;
    m_pos = 0;
    readAhead();
    return true;
}

void MkTxtSource::readAhead()
{
    if (!m_file || m_file->atEnd())
        return;
    const int count = readAheadCount();
    for (int i = 0; i < count && !m_file->atEnd(); ++i)
        m_vecVar.append(readLine());
}

QString MkTxtSource::readLine()
{
    QByteArray bytes;
    const bool longer = readBoundedLine(m_file, bytes, kLineBytesKept);
    // All of the line's bytes, a NUL among them too.
    QString line = QString::fromUtf8(bytes.constData(), bytes.size()).trimmed();
    if (longer || line.size() > maxLineChars) {
        int cut = qMin(line.size(), maxLineChars);
        if (cut > 0 && line.at(cut - 1).isHighSurrogate())
            --cut;
        line.truncate(cut);
        if (!m_lineCutLogged) {
            qCWarning(lcMk) << "lines longer than" << maxLineChars << "characters cut in" << m_fileName;
            m_lineCutLogged = true;
        }
    }
    return line;
}

void MkTxtSource::move2Line(qint64 count) const
{
    QByteArray ignored;
    for (qint64 i = 0; i < count && m_file && !m_file->atEnd(); ++i)
        readBoundedLine(m_file, ignored, 0);
}
