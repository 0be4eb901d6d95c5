/*
 * Keeps a file-fed source's name, its read-only QFile and the values read ahead, and stores them
 * in documents. openFile is virtual: constructors call the base version explicitly, while
 * setFileName reaches the derived kind's. Loading is split in two. readFileRecord only reads and
 * can fail without touching the source, and applyFileRecord assigns. A derived load can then read
 * its own fields before anything changes.
 */
#include "MkFileSource.h"

#include "MkDataStreamUtil.h"
#include "MkLogging.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

MK_LOGGING_CATEGORY(MkFileSource)

namespace {
// The batch used when the stored size is below 1.
const int kDefaultBufNum = 256;

QString withoutScheme(QString name)
{
    return name.remove(QStringLiteral("file://"), Qt::CaseSensitive);
}
} // namespace

MkFileSource::MkFileSource() = default;

MkFileSource::MkFileSource(const QString &name, QIODevice::OpenMode mode)
{
    // A constructor reaches only the base version anyway.
    MkFileSource::openFile(name, mode);
}

MkFileSource::MkFileSource(const MkFileSource &other)
    : MkAbstractDataSource(other)
    , m_fileName(other.m_fileName)
    , m_bufNum(other.m_bufNum)
    , m_vecVar(other.m_vecVar)
{
    // The copy opens its own QFile, as the destructor deletes m_file.
    if (!m_fileName.isEmpty())
        MkFileSource::openFile(m_fileName, QIODevice::ReadOnly);
}

MkFileSource::~MkFileSource()
{
    closeFile();
}

void MkFileSource::save(QDataStream &stream) const
{
    MkAbstractDataSource::save(stream);
    // readFileRecord reads these back in this order.
    stream << m_fileName << m_isOpen << m_bufNum << qint32(m_vecVar.size());
    for (const QString &value : m_vecVar)
        stream << value;
}

bool MkFileSource::load(QDataStream &stream)
{
    FileRecord record;
    if (!readFileRecord(stream, record))
        return false;
    applyFileRecord(record);
    return true;
}

bool MkFileSource::readFileRecord(QDataStream &stream, FileRecord &record)
{
    if (!readRecord(stream, record))
        return false;
    stream >> record.fileName >> record.isOpen >> record.bufNum;
    return stream.status() == QDataStream::Ok && MkDataStreamUtil::readStringVector(stream, record.values);
}

void MkFileSource::applyFileRecord(const FileRecord &record)
{
    applyRecord(record);
    m_fileName = record.fileName;
    // Restored from the record without opening the file; a derived load reopens it.
    m_isOpen = record.isOpen;
    m_bufNum = record.bufNum;
    m_vecVar = record.values;
}

bool MkFileSource::isCounting() const
{
    return true;
}

bool MkFileSource::takePlace(const MkAbstractDataSource &other)
{
    if (!MkAbstractDataSource::takePlace(other))
        return false;
    const auto &file = static_cast<const MkFileSource &>(other);
    m_isOpen = file.m_isOpen;
    m_vecVar = file.m_vecVar;
    return true;
}

const QString &MkFileSource::getRule()
{
    m_rule = m_fileName;
    return m_rule;
}

bool MkFileSource::openFile(const QString &name, QIODevice::OpenMode mode)
{
    Q_UNUSED(mode)
    m_fileName = withoutScheme(name);
    closeFile();
    m_isOpen = false;
    // Missing paths and directories are refused; an empty name is refused without a warning.
    if (!QFileInfo(m_fileName).isFile()) {
        if (!m_fileName.isEmpty())
            qCWarning(lcMk) << "not a file:" << m_fileName;
        return false;
    }
    // Names come from documents: files are only ever read.
    m_file = new QFile(m_fileName);
    m_isOpen = m_file->open(QIODevice::ReadOnly);
    if (!m_isOpen) {
        qCWarning(lcMk) << "cannot read" << m_fileName << m_file->errorString();
        // A failed open frees the QFile, so m_file is null whenever no file is open.
        closeFile();
    }
    return m_isOpen;
}

bool MkFileSource::setFileName(QString name)
{
    name = withoutScheme(name);
    // True without reopening, even when the last open of this name failed.
    if (name == m_fileName)
        return true;
    return openFile(name, QIODevice::ReadOnly);
}

QString MkFileSource::getFileName() const
{
    return m_fileName;
}

void MkFileSource::closeFile()
{
    // Deleting null does nothing, so this may be called repeatedly.
    delete m_file;
    m_file = nullptr;
}

bool MkFileSource::isOpen() const
{
    return m_isOpen;
}

bool MkFileSource::getIsOpen() const
{
    return m_isOpen;
}

quint32 MkFileSource::getBufNum() const
{
    return quint32(m_bufNum);
}

void MkFileSource::setBufNum(quint32 bufNum)
{
    m_bufNum = qint32(bufNum);
}

QVector<QString> MkFileSource::getVecVar() const
{
    return m_vecVar;
}

bool MkFileSource::isFileExist(const QString &path)
{
    return QFileInfo::exists(path);
}

int MkFileSource::readAheadCount() const
{
    // 0 or -5 gives 256; 100 gives 100.
    return m_bufNum < 1 ? kDefaultBufNum : m_bufNum;
}
