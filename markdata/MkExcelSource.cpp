/*
 * Feeds marks from one column of an .xlsx worksheet. The file is opened through the file source,
 * and the workbook is parsed by MkWorkbookRead: at once for openFile, or started and taken in
 * later for load, copies and openFileBeside. settle is the one place a finished read is taken in.
 * It picks the sheet, sets the counts and arms a pending loop, or closes the file when no workbook
 * came, and every getter calls it first. Cells of the chosen column are read ahead in batches into
 * m_vecVar, and getNext and update index them by m_current from 1.
 */
#include "MkExcelSource.h"

#include "MkLogging.h"
#include "MkRecordsOnlyScope.h"
#include "MkWorkbookRead.h"
#include "MkXlsxDocument.h"

#include <QDataStream>
#include <QFile>

MK_LOGGING_CATEGORY(MkExcelSource)

namespace {
bool hasXlsxEnding(const QString &name)
{
    // Compares the last four characters case-insensitively, so "Book.XLSX" passes.
    return name.right(4).toLower() == QLatin1String("xlsx");
}
} // namespace

MkExcelSource::MkExcelSource() = default;

MkExcelSource::MkExcelSource(const QString &name, QIODevice::OpenMode mode)
{
    // An empty name leaves the source closed.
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
    // The read of the source copied, running or done, unless the file
    // changed since.
    if (m_file) {
        // The base copy constructor has already reopened the file, and a read starts only when
        // that succeeded; settle takes the read in at once if it has already finished.
        m_read = MkWorkbookRead::start(m_fileName);
        m_settled = false;
        settle();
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
    // Written after the file record, in the order load reads it back.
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
    // The stored values stay: they are the rows already read, and the
    // marks go on with them while the workbook is read.
    if (!MkRecordsOnlyScope::isActive()) {
        // Failure here is only known later, in settle, so a loaded source asks settle to warn.
        m_warnIfUnread = true;
        if (!openWorkbook(m_fileName, true))
            qCWarning(lcMk) << "load file fail";
    }
    return true;
}

bool MkExcelSource::openFile(const QString &name, QIODevice::OpenMode mode)
{
    // openWorkbook always opens read-only, whatever mode is asked.
    Q_UNUSED(mode)
    m_warnIfUnread = false;
    if (!openWorkbook(name, false))
        return false;
    // Values read from another workbook are not this one's.
    m_vecVar.clear();
    return true;
}

bool MkExcelSource::openFileBeside(const QString &name)
{
    m_warnIfUnread = false;
    if (!openWorkbook(name, true))
        return false;
    m_vecVar.clear();
    // Restarts at row 1, the headings.
    m_current = 1;
    return true;
}

bool MkExcelSource::openWorkbook(const QString &name, bool beside)
{
    // Checked before closeExcel, so a refused ending leaves the open workbook untouched.
    if (!hasXlsxEnding(name))
        return false;
    // Held until the new read is taken: the same unchanged file is not read again.
    const std::shared_ptr<MkWorkbookRead> before = m_read;
    closeExcel();
    if (!MkFileSource::openFile(name, QIODevice::ReadOnly))
        return false;
    // readNow finishes before it returns, so the settle below takes the result in at once.
    m_read = beside ? MkWorkbookRead::start(m_fileName) : MkWorkbookRead::readNow(m_fileName);
    m_settled = false;
    settle();
    // A background read reports success now even if the workbook later proves unreadable; an
    // immediate one returns the m_isOpen that settle may just have cleared.
    return beside || m_isOpen;
}

void MkExcelSource::settle()
{
    // Returns early once settled, without a read, or while the read runs, so callers may call it
    // freely.
    if (m_settled || !m_read || !m_read->isDone())
        return;
    // Set before anything else, so that a failed read is also handled only once.
    m_settled = true;
    m_workbook = m_read->workbook();
    if (m_workbook) {
        initWorkSheet();
        // getNext wraps m_current once, now that the row count is known.
        m_loopPending = true;
        return;
    }
    closeFile();
    m_isOpen = false;
    if (m_warnIfUnread)
        qCWarning(lcMk) << "load file fail";
}

bool MkExcelSource::isReading()
{
    settle();
    return !m_settled;
}

bool MkExcelSource::isWaiting()
{
    // A current of 0 counts as row 1. For example, a source still reading at current 5 that holds
    // 4 values is waiting.
    return isReading() && qMax<quint64>(1, m_current) > quint64(m_vecVar.size());
}

MkWorkbookRead *MkExcelSource::workbookRead() const
{
    return m_read.get();
}

void MkExcelSource::closeExcel()
{
    m_worksheet = nullptr;
    m_workbook.reset();
    m_read.reset();
    // With no read left, nothing is pending, so isReading is false.
    m_settled = true;
}

void MkExcelSource::initWorkSheet()
{
    if (!m_workbook)
        return;
    const QStringList names = m_workbook->sheetNames();
    // With no sheets at all the name stays, and the lookup result below is checked for null.
    if (!names.contains(m_sheetName) && !names.isEmpty())
        m_sheetName = names.first();
    m_worksheet = m_workbook->sheet(m_sheetName);
    if (!m_worksheet)
        return;
    // Used as the 1-based upper bounds in getValue.
    m_colCount = m_worksheet->lastColumn();
    m_rowCount = m_worksheet->lastRow();
}

QStringList MkExcelSource::getSheetNameList() const
{
    const_cast<MkExcelSource *>(this)->settle();
    return m_workbook ? m_workbook->sheetNames() : QStringList();
}

QString MkExcelSource::getSheetName() const
{
    const_cast<MkExcelSource *>(this)->settle();
    return m_sheetName;
}

void MkExcelSource::setSheetName(const QString &name)
{
    settle();
    // Reselecting the current sheet keeps the values already read.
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
    // readAhead may reset an out-of-range column to 1.
    m_vecVar.clear();
    readAhead();
}

QStringList MkExcelSource::getColList() const
{
    const_cast<MkExcelSource *>(this)->settle();
    QStringList headings;
    if (!m_workbook || !m_worksheet)
        return headings;
    for (int column = 1; column <= m_colCount; ++column)
        headings.append(getValue(1, column));
    return headings;
}

int MkExcelSource::getRowCount() const
{
    const_cast<MkExcelSource *>(this)->settle();
    return m_rowCount;
}

int MkExcelSource::getColCount() const
{
    const_cast<MkExcelSource *>(this)->settle();
    return m_colCount;
}

QString MkExcelSource::getValue(const int &row, const int &column) const
{
    const_cast<MkExcelSource *>(this)->settle();
    // Rows and columns count from 1; anything outside gives a null string.
    if (!m_worksheet || row < 1 || row > m_rowCount || column < 1 || column > m_colCount)
        return QString();
    return m_worksheet->text(row, column);
}

void MkExcelSource::readAhead()
{
    settle();
    if (!m_workbook || !m_worksheet)
        return;
    // Column 0 or one past the last is stored back as column 1.
    if (m_column == 0 || m_column > quint32(m_colCount))
        m_column = 1;
    const int count = readAheadCount();
    // Entry i holds row i+1. With 256 per batch and 600 rows, three calls hold 256, 512, then 600
    // values.
    for (int added = 0; added < count && m_vecVar.size() < m_rowCount; ++added)
        m_vecVar.append(getValue(m_vecVar.size() + 1, int(m_column)));
}

const QString &MkExcelSource::getNext()
{
    // Cleared first, so an empty text is returned when there is no value.
    m_text.clear();
    settle();
    if (!m_settled) {
        // Read beside the screen: the rows read ahead before.
        if (m_current < 1)
            m_current = 1;
        if (m_current <= quint64(m_vecVar.size()))
            m_text = m_vecVar.at(int(m_current - 1));
        return m_text;
    }
    // Marks made while the workbook was read may have passed its end.
    if (m_loopPending) {
        m_loopPending = false;
        // Runs once per read taken in.
        if (m_isLoop && m_current > quint64(qMax(0, m_rowCount)))
            m_current = 1;
    }
    // Past the last row the text stays empty; no wrap happens here.
    if (m_current > quint64(qMax(0, m_rowCount)))
        return m_text;
    if (m_current < 1)
        m_current = 1;
    // Each pass adds rows until the sheet's last; one that adds nothing ends it.
    int size = -1;
    // For example, current 300 with nothing held and 256 per batch takes two passes, to 256 and
    // then 512.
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
    // Wraps only once settled: 10 rows, current 10 and increment 1 give 11, then 1. While still
    // reading, the pending loop wraps later.
    if (m_settled && m_isLoop && m_current > quint64(qMax(0, m_rowCount)))
        m_current = 1;
    return m_text;
}

QString MkExcelSource::getType() const
{
    return QStringLiteral("Excel");
}

void MkExcelSource::setCurrent(const quint64 &current)
{
    settle();
    // m_rowCount is what the last settled read gave.
    if (current > quint64(qMax(0, m_rowCount)))
        return;
    // One batch only; getNext reads further when needed.
    if (quint64(m_vecVar.size()) < current)
        readAhead();
    m_current = current;
}

void MkExcelSource::setIsLoop(bool isLoop)
{
    settle();
    m_isLoop = isLoop;
    // Once settled the wrap happens now, and the text shows row 1's held value.
    if (isLoop && m_settled && m_current > quint64(qMax(0, m_rowCount))) {
        m_current = 1;
        if (!m_vecVar.isEmpty())
            m_text = m_vecVar.first();
    }
}
