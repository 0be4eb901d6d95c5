#include "MkExcelSource.h"

#include "MkLogging.h"
#include "MkRecordsOnlyScope.h"
#include "MkXlsxDocument.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

MK_LOGGING_CATEGORY(MkExcelSource)

namespace {
bool hasXlsxEnding(const QString &name)
{
    return name.right(4).toLower() == QLatin1String("xlsx");
}

// The workbooks in use, by file: read again only once the file changed or
// no source holds its workbook any more.
struct SharedWorkbook
{
    qint64 size = -1;
    QDateTime modified;
    std::weak_ptr<const MkXlsxDocument> workbook;
};

QHash<QString, SharedWorkbook> &s_workbooks()
{
    static QHash<QString, SharedWorkbook> workbooks;
    return workbooks;
}

std::shared_ptr<const MkXlsxDocument> sharedWorkbook(QFile *file)
{
    const QFileInfo info(*file);
    const QString key = info.canonicalFilePath();
    QHash<QString, SharedWorkbook> &workbooks = s_workbooks();
    const auto known = workbooks.constFind(key);
    if (known != workbooks.constEnd() && known->size == info.size() && known->modified == info.lastModified()) {
        if (std::shared_ptr<const MkXlsxDocument> workbook = known->workbook.lock())
            return workbook;
    }
    auto workbook = std::make_shared<const MkXlsxDocument>(file);
    if (!workbook->isLoaded())
        return nullptr;
    qCInfo(lcMk) << "workbook read:" << info.filePath() << workbook->sheetNames().size() << "sheets";
    for (auto it = workbooks.begin(); it != workbooks.end();) {
        if (it->workbook.expired())
            it = workbooks.erase(it);
        else
            ++it;
    }
    workbooks.insert(key, {info.size(), info.lastModified(), workbook});
    return workbook;
}
} // namespace

MkExcelSource::MkExcelSource() = default;

MkExcelSource::MkExcelSource(const QString &name, QIODevice::OpenMode mode)
{
    if (!name.isEmpty())
        MkExcelSource::openFile(name, mode);
}

MkExcelSource::MkExcelSource(const MkExcelSource &other)
    : MkFileSource(other)
    , m_rowCount(other.m_rowCount)
    , m_colCount(other.m_colCount)
    , m_sheetName(other.m_sheetName)
    , m_column(other.m_column)
{
    // The workbook of the source copied, not the file read again.
    if (other.m_workbook && m_file) {
        m_workbook = other.m_workbook;
        initWorkSheet();
    } else {
        initXlsx();
    }
}

MkExcelSource::~MkExcelSource()
{
    closeExcel();
}

MkAbstractDataSource *MkExcelSource::clone()
{
    return new MkExcelSource(*this);
}

void MkExcelSource::save(QDataStream &stream) const
{
    MkFileSource::save(stream);
    stream << m_sheetName << qint32(m_column);
}

bool MkExcelSource::load(QDataStream &stream)
{
    FileRecord record;
    QString sheetName;
    qint32 column = 0;
    if (!readFileRecord(stream, record))
        return false;
    stream >> sheetName >> column;
    if (stream.status() != QDataStream::Ok)
        return false;
    applyFileRecord(record);
    m_sheetName = sheetName;
    m_column = quint32(column);
    // The stored values stay: they are the rows already read.
    if (!MkRecordsOnlyScope::isActive() && !openWorkbook(m_fileName))
        qCWarning(lcMk) << "load file fail";
    return true;
}

bool MkExcelSource::openFile(const QString &name, QIODevice::OpenMode mode)
{
    Q_UNUSED(mode)
    if (!openWorkbook(name))
        return false;
    // Values read from another workbook are not this one's.
    m_vecVar.clear();
    return true;
}

bool MkExcelSource::openWorkbook(const QString &name)
{
    if (!hasXlsxEnding(name))
        return false;
    if (!MkFileSource::openFile(name, QIODevice::ReadOnly))
        return false;
    if (initXlsx())
        return true;
    closeFile();
    m_isOpen = false;
    return false;
}

bool MkExcelSource::initXlsx()
{
    if (!m_file)
        return false;
    closeExcel();
    m_workbook = sharedWorkbook(m_file);
    if (!m_workbook)
        return false;
    initWorkSheet();
    return true;
}

void MkExcelSource::closeExcel()
{
    m_worksheet = nullptr;
    m_workbook.reset();
}

void MkExcelSource::initWorkSheet()
{
    if (!m_workbook)
        return;
    const QStringList names = m_workbook->sheetNames();
    if (!names.contains(m_sheetName) && !names.isEmpty())
        m_sheetName = names.first();
    m_worksheet = m_workbook->sheet(m_sheetName);
    if (!m_worksheet)
        return;
    m_colCount = m_worksheet->lastColumn();
    m_rowCount = m_worksheet->lastRow();
}

QStringList MkExcelSource::getSheetNameList() const
{
    return m_workbook ? m_workbook->sheetNames() : QStringList();
}

QString MkExcelSource::getSheetName() const
{
    return m_sheetName;
}

void MkExcelSource::setSheetName(const QString &name)
{
    if (!m_workbook || !m_workbook->sheetNames().contains(name) || name == m_sheetName)
        return;
    m_sheetName = name;
    m_vecVar.clear();
    initWorkSheet();
}

quint32 MkExcelSource::getColIndex() const
{
    return m_column;
}

void MkExcelSource::setColIndex(quint32 column)
{
    m_column = column;
    m_vecVar.clear();
    readAhead();
}

QStringList MkExcelSource::getColList() const
{
    QStringList headings;
    if (!m_workbook || !m_worksheet)
        return headings;
    for (int column = 1; column <= m_colCount; ++column)
        headings.append(getValue(1, column));
    return headings;
}

int MkExcelSource::getRowCount() const
{
    return m_rowCount;
}

int MkExcelSource::getColCount() const
{
    return m_colCount;
}

QString MkExcelSource::getValue(const int &row, const int &column) const
{
    if (!m_worksheet || row < 1 || row > m_rowCount || column < 1 || column > m_colCount)
        return QString();
    return m_worksheet->text(row, column);
}

void MkExcelSource::readAhead()
{
    if (!m_workbook || !m_worksheet)
        return;
    if (m_column == 0 || m_column > quint32(m_colCount))
        m_column = 1;
    const int count = readAheadCount();
    for (int added = 0; added < count && m_vecVar.size() < m_rowCount; ++added)
        m_vecVar.append(getValue(m_vecVar.size() + 1, int(m_column)));
}

const QString &MkExcelSource::getNext()
{
    m_text.clear();
    if (m_current > quint64(qMax(0, m_rowCount)))
        return m_text;
    if (m_current < 1)
        m_current = 1;
    // Each pass adds rows until the sheet's last; one that adds nothing ends it.
    int size = -1;
    while (m_current > quint64(m_vecVar.size()) && m_vecVar.size() != size) {
        size = m_vecVar.size();
        readAhead();
    }
    if (m_current <= quint64(m_vecVar.size()))
        m_text = m_vecVar.at(int(m_current - 1));
    return m_text;
}

const QString &MkExcelSource::update()
{
    keepTaken();
    getNext();
    m_current += m_increment;
    if (m_isLoop && m_current > quint64(qMax(0, m_rowCount)))
        m_current = 1;
    return m_text;
}

QString MkExcelSource::getType() const
{
    return QStringLiteral("Excel");
}

void MkExcelSource::setCurrent(const quint64 &current)
{
    if (current > quint64(qMax(0, m_rowCount)))
        return;
    if (quint64(m_vecVar.size()) < current)
        readAhead();
    m_current = current;
}

void MkExcelSource::setIsLoop(bool isLoop)
{
    m_isLoop = isLoop;
    if (isLoop && m_current > quint64(qMax(0, m_rowCount))) {
        m_current = 1;
        if (!m_vecVar.isEmpty())
            m_text = m_vecVar.first();
    }
}
