#include "MkTxtSource.h"

#include "MkLogging.h"
#include "MkRecordsOnlyScope.h"
#include "MkTextEncoding.h"

#include <QDataStream>
#include <QFile>

MK_LOGGING_CATEGORY(MkTxtSource)

namespace {
bool hasTxtEnding(const QString &name)
{
    return name.right(3).toLower() == QLatin1String("txt");
}

// Lines are looked for in pieces of at most this many bytes: a first small
// one, doubled while no line end is in sight.
constexpr int kFirstPiece = 256;
constexpr int kLinePiece = 16 * 1024;
// Enough bytes for maxLineChars characters of UTF-8 or UTF-16 and blanks
// around them.
constexpr int kLineBytesKept = 4 * MkTxtSource::maxLineChars + 64;

// The byte or UTF-16 unit at data.
ushort unitAt(const char *data, int unit, bool bigEndian)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data);
    if (unit == 1)
        return bytes[0];
    return bigEndian ? ushort(bytes[0] << 8 | bytes[1]) : ushort(bytes[1] << 8 | bytes[0]);
}

bool isLineEnd(ushort c)
{
    return c == '\n' || c == '\r';
}

// Reads the rest of a line and its end (CR, LF or CR LF) and keeps at most
// keep bytes of the line; true when more was there. unit is 2 in UTF-16.
bool readBoundedLine(QFile *file, QByteArray &kept, int keep, int unit, bool bigEndian)
{
    bool longer = false;
    kept.clear();
    // Into the stack: a line costs no allocation of a whole piece.
    char piece[kLinePiece];
    int want = kFirstPiece;
    for (;;) {
        const int peeked = int(file->peek(piece, want));
        if (peeked <= 0)
            break;
        // Whole units only, but an odd last byte of the file is the line's.
        const int size = peeked >= unit ? peeked - peeked % unit : peeked;
        int end = -1;
        for (int i = 0; i + unit <= size; i += unit) {
            if (isLineEnd(unitAt(piece + i, unit, bigEndian))) {
                end = i;
                break;
            }
        }
        const int take = end < 0 ? size : end;
        const int room = keep - kept.size();
        if (take > room)
            longer = true;
        if (room > 0)
            kept.append(piece, qMin(room, take));
        if (end < 0) {
            file->skip(take);
            want = qMin(2 * want, kLinePiece);
            continue;
        }
        const bool cr = unitAt(piece + end, unit, bigEndian) == '\r';
        file->skip(end + unit);
        char next[2];
        if (cr && file->peek(next, unit) == unit && unitAt(next, unit, bigEndian) == '\n')
            file->skip(unit);
        break;
    }
    return longer;
}

// A line cut after keep bytes may end in part of a UTF-8 character: that
// part goes, so that the rest still reads as UTF-8.
void dropCutCharacter(QByteArray &bytes)
{
    int start = bytes.size() - 1;
    while (start >= 0 && start > bytes.size() - 4 && (uchar(bytes.at(start)) & 0xC0) == 0x80)
        --start;
    if (start < 0 || uchar(bytes.at(start)) < 0xC0)
        return;
    const uchar lead = uchar(bytes.at(start));
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (bytes.size() - start < length)
        bytes.truncate(start);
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
    if (m_file)
        readForm();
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
    if (!MkFileSource::openFile(m_fileName, QIODevice::ReadOnly))
        return false;
    readForm();
    return true;
}

void MkTxtSource::readForm()
{
    m_file->seek(0);
    m_form = MkTextEncoding::fileForm(m_file->peek(3), &m_markBytes);
    m_file->seek(m_markBytes);
    m_unreadableLogged = false;
}

int MkTxtSource::unitBytes() const
{
    return m_form == MkTextEncoding::FileForm::EightBit ? 1 : 2;
}

void MkTxtSource::standAfterBuffer(qint64 storedPos)
{
    if (!m_file)
        return;
    // The stored read position stands behind the buffered lines of an
    // unchanged file; without one the buffered lines are stepped over.
    if (storedPos > 0 && storedPos <= m_file->size() && m_file->seek(storedPos))
        return;
    m_file->seek(m_markBytes);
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
    readForm();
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
    const bool longer = readBoundedLine(m_file, bytes, kLineBytesKept, unitBytes(), m_form == MkTextEncoding::FileForm::Utf16BE);
    if (longer && m_form == MkTextEncoding::FileForm::EightBit) {
        QByteArray whole = bytes;
        dropCutCharacter(whole);
        if (MkTextEncoding::isUtf8(whole.constData(), whole.size()))
            bytes = whole;
    }
    // All of the line's bytes, a NUL among them too. Unreadable bytes are
    // looked for (a second pass over a GB18030 line) until logged once.
    bool unreadable = false;
    const bool lookForUnreadable = !longer && !m_unreadableLogged;
    QString line = MkTextEncoding::fromTextFileLine(bytes, m_form, lookForUnreadable ? &unreadable : nullptr).trimmed();
    if (unreadable) {
        qCWarning(lcMk) << "bytes that are neither UTF-8 nor GB18030 (nor UTF-16 after its mark) read as"
                        << QChar(QChar::ReplacementCharacter) << "in" << m_fileName;
        m_unreadableLogged = true;
    }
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
        readBoundedLine(m_file, ignored, 0, unitBytes(), m_form == MkTextEncoding::FileForm::Utf16BE);
}
