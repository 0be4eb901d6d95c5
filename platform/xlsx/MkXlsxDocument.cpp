/*
 * Reads the cells of an xlsx workbook as text. load opens the zip package and follows the root
 * relationships to the workbook part. It reads the sheet list and date system there, then uses the
 * workbook's relationships to find the shared strings, styles and worksheet parts. Each part is
 * unpacked by readPart against a per-part and a whole-workbook byte limit, then parsed with
 * QXmlStreamReader. Pace counts the bytes unpacked and parsed, reports percentages to the caller's
 * Progress, and stops the reading when that returns false. The constructor runs load once; on
 * failure the sheets are cleared.
 */
#include "MkXlsxDocument.h"

#include "MkXlsxNumberFormats.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <QDir>
#include <QScopeGuard>
#include <QHash>
#include <QSet>
#include <QLoggingCategory>
#include <QXmlStreamReader>

namespace {
Q_LOGGING_CATEGORY(lcXlsx, "Z540.LogMkXlsxDocument")

const int kMaxRow = 1048576;
// With kMaxRow, bounds what parseReference accepts and where cells may be placed.
const int kMaxColumn = 16384;

struct Relationship
{
    QString type;
    QString target;
};

// How far a reading is: each part counts its bytes once unpacked and once
// read. The caller is told as it goes and may stop it.
struct Pace
{
    const MkXlsxDocument::Progress *progress = nullptr;
    // Warnings kept for the caller; null: logged at once.
    QStringList *warnings = nullptr;
    // load sets total to twice the bytes to unpack. Percentages are clamped to 0..99, so a step
    // never reports 100.
    qint64 total = 1;
    qint64 done = 0;
    bool stopped = false;

    // False once the caller stopped the reading.
    bool step(qint64 bytes, QString &error)
    {
        done += bytes;
        if (!stopped && progress && *progress)
            stopped = !(*progress)(int(qBound<qint64>(0, done * 100 / qMax<qint64>(1, total), 99)));
        if (stopped)
            error = QStringLiteral("reading stopped");
        return !stopped;
    }
};

void warn(Pace &pace, const QString &text)
{
    // Warnings are kept for the caller when it gave a progress callback, and logged otherwise.
    if (pace.warnings)
        pace.warnings->append(text);
    else
        qCWarning(lcXlsx).noquote() << text;
}

// Token by token, the reading looks at its pace this often.
const int kTokensBetweenSteps = 4096;

// Reads one part whole, refusing one that unpacks beyond the limit or fails
// its checksum. budget is what the whole workbook may still unpack.
bool readPart(QuaZip &zip, const QString &path, QByteArray &bytes, qint64 &budget, QString &error, Pace &pace)
{
    // The part is refused first on the size its zip entry declares, before unpacking, and then on
    // the bytes actually read. A declared size that is too low still cannot pass either limit.
    if (!zip.setCurrentFile(path)) {
        error = QStringLiteral("part %1 missing").arg(path);
        return false;
    }
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info) || info.uncompressedSize > quint64(MkXlsxDocument::maxPartBytes)) {
        error = QStringLiteral("part %1 too large").arg(path);
        return false;
    }
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("part %1 unreadable").arg(path);
        return false;
    }
    bytes.clear();
    // Reads in 64 KiB chunks, and checks each chunk against both limits before appending it.
    char chunk[65536];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0) {
            error = QStringLiteral("part %1 damaged").arg(path);
            return false;
        }
        if (n == 0)
            break;
        if (bytes.size() + n > MkXlsxDocument::maxPartBytes || bytes.size() + n > budget) {
            error = QStringLiteral("part %1 too large").arg(path);
            return false;
        }
        bytes.append(chunk, int(n));
        if (!pace.step(n, error))
            return false;
    }
    file.close();
    // A zip error after closing, such as a checksum mismatch, refuses the part.
    if (file.getZipError() != UNZ_OK) {
        error = QStringLiteral("part %1 damaged").arg(path);
        return false;
    }
    // Only a part read in full is charged to the workbook's budget.
    budget -= bytes.size();
    return true;
}

// A relationship target is relative to the folder of the part it belongs to,
// or absolute within the package.
QString resolve(const QString &folder, const QString &target)
{
    // Examples: folder xl/ with target worksheets/sheet1.xml gives xl/worksheets/sheet1.xml. From
    // xl/, the target ../x.xml gives x.xml. The target /xl/workbook.xml gives xl/workbook.xml,
    // with leading slashes dropped to match zip entry names.
    const QString path = target.startsWith(QLatin1Char('/')) ? target : folder + target;
    QString clean = QDir::cleanPath(path);
    while (clean.startsWith(QLatin1Char('/')))
        clean.remove(0, 1);
    return clean;
}

QString folderOf(const QString &path)
{
    // Example: xl/workbook.xml gives xl/; a path with no slash gives an empty folder.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString relsOf(const QString &path)
{
    // Example: xl/workbook.xml gives xl/_rels/workbook.xml.rels.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return folderOf(path) + QStringLiteral("_rels/") + path.mid(slash + 1) + QStringLiteral(".rels");
}

bool finish(QXmlStreamReader &xml, const QString &part, QString &error)
{
    if (xml.hasError()) {
        error = QStringLiteral("part %1 malformed: %2").arg(part, xml.errorString());
        return false;
    }
    return true;
}

bool readRelationships(const QByteArray &bytes, const QString &part, QHash<QString, Relationship> &out,
                       QString &error)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // Keyed by Id; when an Id repeats, the last one read replaces the earlier.
        out.insert(attributes.value(QLatin1String("Id")).toString(),
                   {attributes.value(QLatin1String("Type")).toString(),
                    attributes.value(QLatin1String("Target")).toString()});
    }
    return finish(xml, part, error);
}

// A character the XML could not hold is written as _xHHHH_ (_x005F_ for an
// underscore that would otherwise start one); a line end written so reads
// as the line break a spreadsheet shows.
QString decodeEscapes(const QString &text)
{
    int at = text.indexOf(QLatin1String("_x"));
    // Text with neither an escape start nor a carriage return is returned as it is.
    if (at < 0 && !text.contains(QLatin1Char('\r')))
        return text;
    QString decoded;
    int from = 0;
    for (; at >= 0; at = text.indexOf(QLatin1String("_x"), at)) {
        ushort code = 0;
        // An escape is _x, then four hex digits of either case, then _. Example: _x0041_ becomes
        // A. Any other _x is kept as text, and the search resumes two characters later.
        bool escape = at + 7 <= text.size() && text.at(at + 6) == QLatin1Char('_');
        for (int i = at + 2; escape && i < at + 6; ++i) {
            const int digit = QStringLiteral("0123456789abcdef").indexOf(text.at(i).toLower());
            escape = digit >= 0;
            code = ushort(code * 16 + digit);
        }
        if (!escape) {
            at += 2;
            continue;
        }
        decoded += text.midRef(from, at - from);
        decoded += QChar(code);
        at += 7;
        from = at;
    }
    decoded += text.midRef(from);
    // Carriage returns, alone or before a line feed, become single line feeds.
    decoded.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    decoded.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return decoded;
}

// The text of a string item: its <t> elements joined, phonetic runs left
// out, escapes decoded.
QString readStringItem(QXmlStreamReader &xml)
{
    // Stops at the closing tag of the element it was called on, so it serves both si and is.
    const QString element = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == element)
            break;
        if (!xml.isStartElement())
            continue;
        // Phonetic runs are skipped whole, so their t children are not joined in.
        if (xml.name() == QLatin1String("rPh"))
            xml.skipCurrentElement();
        else if (xml.name() == QLatin1String("t"))
            text += xml.readElementText();
    }
    return decodeEscapes(text);
}

// Steps the pace by what the reader read since the last step.
bool stepRead(QXmlStreamReader &xml, qint64 &at, QString &error, Pace &pace)
{
    // The reader's character offset is what is counted, so multibyte text advances the pace by
    // less than its bytes.
    const qint64 offset = xml.characterOffset();
    const bool goOn = pace.step(offset - at, error);
    at = offset;
    return goOn;
}

bool readSharedStrings(const QByteArray &bytes, const QString &part, QStringList &strings, QString &error,
                       Pace &pace)
{
    QXmlStreamReader xml(bytes);
    qint64 at = 0;
    int tokens = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        // Each si adds one string in order, so a cell's shared-string index is a position in this
        // list.
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(readStringItem(xml));
        if (++tokens % kTokensBetweenSteps == 0 && !stepRead(xml, at, error, pace))
            return false;
    }
    // A last step counts whatever was parsed since the previous step.
    return finish(xml, part, error) && stepRead(xml, at, error, pace);
}

struct SheetEntry
{
    QString name;
    QString relationId;
};

bool readWorkbook(const QByteArray &bytes, const QString &part, QList<SheetEntry> &sheets, bool &date1904,
                  QString &error)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("workbookPr")) {
            const QStringRef value = xml.attributes().value(QLatin1String("date1904"));
            // Only 1 or true sets the 1904 system; any other value, or no attribute, leaves it
            // false.
            date1904 = value == QLatin1String("1") || value == QLatin1String("true");
            continue;
        }
        if (xml.name() != QLatin1String("sheet"))
            continue;
        SheetEntry entry;
        const QXmlStreamAttributes attributes = xml.attributes();
        for (const QXmlStreamAttribute &attribute : attributes) {
            // The sheet name is the attribute with no namespace. The relationship id is the
            // namespaced id attribute, so a plain id attribute is not taken for it.
            if (attribute.name() == QLatin1String("name") && attribute.namespaceUri().isEmpty())
                entry.name = attribute.value().toString();
            else if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                entry.relationId = attribute.value().toString();
        }
        sheets.append(entry);
    }
    return finish(xml, part, error);
}

// "B12" gives column 2 and row 12; both stay as they were when the
// reference is not one.
bool parseReference(const QStringRef &reference, int &row, int &column)
{
    // Reads at most three capital letters, reaching column XFD = 24*676 + 6*26 + 4 = 16384.
    // Example: AB7 gives column 1*26 + 2 = 28 and row 7.
    int i = 0;
    int c = 0;
    while (i < reference.size() && reference.at(i) >= QLatin1Char('A') && reference.at(i) <= QLatin1Char('Z')
           && i < 3) {
        c = c * 26 + (reference.at(i).unicode() - 'A' + 1);
        ++i;
    }
    // No letters, or letters with no digits after them, is not a reference; lowercase letters
    // count as no letters.
    if (i == 0 || i == reference.size())
        return false;
    bool ok = false;
    const int r = reference.mid(i).toInt(&ok);
    // A row or column beyond the limits is refused, and row and column are left unchanged.
    if (!ok || r < 1 || r > kMaxRow || c < 1 || c > kMaxColumn)
        return false;
    row = r;
    column = c;
    return true;
}

// Cells that cannot be read: each stays empty, and the sheet reports how
// many there were and the first of them.
struct BadCells
{
    int count = 0;
    QString first;

    void add(int row, int column, const QString &why)
    {
        // Only the first cell's place and reason are kept. A row or column of 0 means the place is
        // unknown and is left out of the text.
        if (count++ == 0)
            first = (row > 0 && column > 0 ? QStringLiteral("row %1, column %2: ").arg(row).arg(column) : QString())
                    + why;
    }
};

// Cells in formats the reader does not follow: each shows its number
// plainly, and the sheet reports how many there were and the first.
struct PlainCells
{
    int count = 0;
    QString first;

    void add(int row, int column, const QString &code)
    {
        if (count++ == 0)
            first = QStringLiteral("row %1, column %2, format \"%3\"").arg(row).arg(column).arg(code);
    }
};

// The text of one cell from its type, style and value as written; known
// false when the cell's format is not followed.
QString cellText(const QString &type, int style, const QString &value, bool isFormula, const QStringList &shared,
                 const MkXlsxNumberFormats &formats, bool &ok, bool &known)
{
    // ok turns false when the value cannot be read for its type. known is set by
    // MkXlsxNumberFormats when it does not follow the style's format.
    ok = true;
    known = true;
    // A formula without a cached value shows nothing yet.
    if (isFormula && value.isEmpty())
        return QString();
    if (type == QLatin1String("s")) {
        bool isIndex = false;
        const int index = value.trimmed().toInt(&isIndex);
        // The index must name an entry of the shared strings, from 0 to size-1.
        ok = isIndex && index >= 0 && index < shared.size();
        return ok ? formats.stringText(shared.at(index), style, &known) : QString();
    }
    if (type == QLatin1String("b"))
        return value.trimmed() == QLatin1String("1") ? QStringLiteral("true") : QStringLiteral("false");
    if (type == QLatin1String("d"))
        return formats.isoDateText(value, style, &known);
    if (type.isEmpty() || type == QLatin1String("n")) {
        // No type, or type n, is a number that formats.text renders with the cell's style.
        const double number = value.trimmed().toDouble(&ok);
        return ok ? formats.text(number, style, &known) : QString();
    }
    if (type == QLatin1String("inlineStr"))
        return formats.stringText(value, style, &known);
    // A str value comes straight from v and may still hold escapes; inline strings were already
    // decoded by readStringItem.
    if (type == QLatin1String("str"))
        return formats.stringText(decodeEscapes(value), style, &known);
    // Errors, as written.
    return value;
}

bool readSheet(const QByteArray &bytes, const QString &part, const QStringList &shared,
               const MkXlsxNumberFormats &formats, MkXlsxWorksheet &sheet, QString &error, Pace &pace)
{
    QXmlStreamReader xml(bytes);
    BadCells bad;
    PlainCells plain;
    int row = 0;
    int column = 0;
    qint64 at = 0;
    int tokens = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        // The pace is checked every kTokensBetweenSteps tokens of this outer loop; tokens read
        // inside a cell are not counted.
        if (++tokens % kTokensBetweenSteps == 0 && !stepRead(xml, at, error, pace))
            return false;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            const QStringRef r = xml.attributes().value(QLatin1String("r"));
            bool ok = true;
            // A row without r follows the one before it. Example: row 3 followed by a row without
            // r gives row 4.
            const int number = r.isEmpty() ? row + 1 : r.toInt(&ok);
            // Cells of a row without a usable number need their own references.
            row = ok && number >= 1 && number <= kMaxRow ? number : 0;
            if (row == 0)
                bad.add(0, 0, QStringLiteral("row number %1 out of range").arg(r.toString()));
            // The column restarts so that cells without references begin at column 1.
            column = 0;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;

        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringRef reference = attributes.value(QLatin1String("r"));
        bool placed = true;
        if (reference.isEmpty()) {
            // A cell without a reference follows the one before it.
            placed = row >= 1 && ++column <= kMaxColumn;
        } else if (!parseReference(reference, row, column)) {
            // A malformed reference leaves row and column at the last good cell; only this cell is
            // dropped.
            placed = false;
        }
        const QString type = attributes.value(QLatin1String("t")).toString();
        bool styleOk = true;
        const QStringRef styleText = attributes.value(QLatin1String("s"));
        // A style that is not a number makes the cell unreadable: it is left empty and counted.
        const int style = styleText.isEmpty() ? 0 : styleText.toInt(&styleOk);

        QString value;
        bool hasValue = false;
        bool isFormula = false;
        // Reads the cell's children up to its end. v and is give the value, f only marks a
        // formula, and anything else is skipped.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == QLatin1String("is")) {
                value = readStringItem(xml);
                hasValue = true;
            } else if (xml.name() == QLatin1String("f")) {
                isFormula = true;
                xml.skipCurrentElement();
            } else {
                xml.skipCurrentElement();
            }
        }
        // A parse error ends the sheet, and finish below reports it.
        if (xml.hasError())
            break;
        // The cell's content is consumed before an unplaced cell is counted, so parsing stays in
        // step with the XML.
        if (!placed) {
            bad.add(0, 0, QStringLiteral("cell reference %1 invalid").arg(reference.toString()));
            continue;
        }
        // A cell with neither a value nor a formula is never set.
        if (!hasValue && !isFormula)
            continue;
        bool ok = styleOk;
        bool known = true;
        QString text = cellText(type, styleOk ? style : 0, value, isFormula, shared, formats, ok, known);
        // The cell keeps the plain text formats gave it; only the first such cell's format code
        // appears in the report.
        if (!known)
            plain.add(row, column, formats.format(style).code());
        if (!ok) {
            bad.add(row, column, QStringLiteral("value \"%1\" of type \"%2\" unreadable").arg(value.left(40), type));
            text.clear();
        }
        sheet.setCell(row, column, text);
    }
    // One warning per sheet sums up every unreadable cell.
    if (bad.count > 0)
        warn(pace, QStringLiteral("sheet \"%1\": %2 cells unreadable, left empty; first: %3")
                       .arg(sheet.name())
                       .arg(bad.count)
                       .arg(bad.first));
    if (plain.count > 0)
        warn(pace, QStringLiteral("sheet \"%1\": %2 cells in number formats not followed, shown plainly; first: %3")
                       .arg(sheet.name())
                       .arg(plain.count)
                       .arg(plain.first));
    return finish(xml, part, error) && stepRead(xml, at, error, pace);
}
} // namespace

MkXlsxDocument::MkXlsxDocument(QIODevice *device, const Progress &progress)
{
    // On failure, no partly read sheets are kept.
    m_loaded = load(device, progress);
    if (!m_loaded) {
        m_sheets.clear();
        // A reading the caller stopped adds no warning; wasStopped reports it instead.
        if (!m_stopped) {
            const QString text = QStringLiteral("workbook not opened: ") + m_error;
            if (progress)
                m_warnings.append(text);
            else
                qCWarning(lcXlsx).noquote() << text;
        }
    }
}

bool MkXlsxDocument::wasStopped() const
{
    return m_stopped;
}

QStringList MkXlsxDocument::warnings() const
{
    return m_warnings;
}

bool MkXlsxDocument::isLoaded() const
{
    return m_loaded;
}

QString MkXlsxDocument::errorString() const
{
    return m_error;
}

QStringList MkXlsxDocument::sheetNames() const
{
    QStringList names;
    for (const MkXlsxWorksheet &sheet : m_sheets)
        names.append(sheet.name());
    return names;
}

const MkXlsxWorksheet *MkXlsxDocument::sheet(const QString &name) const
{
    // Linear search by exact name; when two sheets share a name, the first is found.
    for (const MkXlsxWorksheet &sheet : m_sheets) {
        if (sheet.name() == name)
            return &sheet;
    }
    return nullptr;
}

bool MkXlsxDocument::load(QIODevice *device, const Progress &progress)
{
    if (!device || !device->isOpen()) {
        m_error = QStringLiteral("no open file");
        return false;
    }
    // Reading starts from the beginning of the device, whatever its position.
    device->seek(0);
    QuaZip zip(device);
    if (!zip.open(QuaZip::mdUnzip)) {
        m_error = QStringLiteral("not a zip package");
        return false;
    }

    // Every part is unpacked and read once at most.
    Pace pace;
    pace.progress = &progress;
    if (progress)
        pace.warnings = &m_warnings;
    qint64 total = 0;
    // Each entry counts at most maxPartBytes, since readPart refuses anything larger.
    for (const QuaZipFileInfo64 &info : zip.getFileInfoList64())
        total += qint64(qMin<quint64>(info.uncompressedSize, quint64(maxPartBytes)));
    // Example: parts totalling 10 MB give a total of 20 MB, one count for unpacking and one for
    // parsing.
    pace.total = qMax<qint64>(1, 2 * qMin(total, maxWorkbookBytes));
    // However load returns, the guard copies whether the caller stopped the reading into
    // m_stopped.
    const auto remember = qScopeGuard([this, &pace] { m_stopped = pace.stopped; });

    QByteArray bytes;
    // The unpacked bytes left for the whole workbook, shared by every readPart call below.
    qint64 budget = maxWorkbookBytes;
    QHash<QString, Relationship> relationships;
    const QString rootRels = QStringLiteral("_rels/.rels");
    if (!readPart(zip, rootRels, bytes, budget, m_error, pace) || !readRelationships(bytes, rootRels, relationships, m_error))
        return false;
    QString workbookPart;
    for (const Relationship &relationship : qAsConst(relationships)) {
        if (relationship.type.endsWith(QLatin1String("/officeDocument")))
            workbookPart = resolve(QString(), relationship.target);
    }
    if (workbookPart.isEmpty()) {
        m_error = QStringLiteral("no workbook in the package");
        return false;
    }

    QList<SheetEntry> entries;
    bool date1904 = false;
    if (!readPart(zip, workbookPart, bytes, budget, m_error, pace)
        || !readWorkbook(bytes, workbookPart, entries, date1904, m_error))
        return false;
    // Cleared so that the workbook's relationships replace the root's.
    relationships.clear();
    const QString workbookRels = relsOf(workbookPart);
    if (!readPart(zip, workbookRels, bytes, budget, m_error, pace)
        || !readRelationships(bytes, workbookRels, relationships, m_error))
        return false;

    const QString folder = folderOf(workbookPart);
    QStringList shared;
    MkXlsxNumberFormats formats;
    formats.setDate1904(date1904);
    // Shared strings and styles are read here, before any sheet, because cell text needs both.
    for (const Relationship &relationship : qAsConst(relationships)) {
        const QString part = resolve(folder, relationship.target);
        if (relationship.type.endsWith(QLatin1String("/sharedStrings"))) {
            if (!readPart(zip, part, bytes, budget, m_error, pace) || !readSharedStrings(bytes, part, shared, m_error, pace))
                return false;
        } else if (relationship.type.endsWith(QLatin1String("/styles"))) {
            // Without its styles a workbook still reads: numbers plainly.
            QString why;
            // A styles failure is only a warning, unless the caller stopped the reading.
            if (!readPart(zip, part, bytes, budget, why, pace) || !formats.readStyles(bytes, why)) {
                if (pace.stopped)
                    return false;
                warn(pace, QStringLiteral("cell formats not read, numbers shown plainly: ") + why);
            }
        }
    }

    QSet<QString> sheetParts;
    // Sheets are read in the order the workbook lists them.
    for (const SheetEntry &entry : qAsConst(entries)) {
        const auto relationship = relationships.constFind(entry.relationId);
        // A sheet whose id names no relationship fails the whole load.
        if (relationship == relationships.constEnd()) {
            m_error = QStringLiteral("sheet %1 has no part").arg(entry.name);
            return false;
        }
        // Chart sheets and the like hold no cells.
        if (!relationship->type.endsWith(QLatin1String("/worksheet")))
            continue;
        const QString part = resolve(folder, relationship->target);
        // Two sheets resolving to one part fail the load, so a part is never read twice.
        if (sheetParts.contains(part)) {
            m_error = QStringLiteral("part %1 named by two sheets").arg(part);
            return false;
        }
        sheetParts.insert(part);
        MkXlsxWorksheet sheet(entry.name);
        if (!readPart(zip, part, bytes, budget, m_error, pace) || !readSheet(bytes, part, shared, formats, sheet, m_error, pace))
            return false;
        // Only sheets read in full are kept.
        m_sheets.append(sheet);
    }
    return true;
}
