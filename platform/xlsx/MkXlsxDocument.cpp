#include "MkXlsxDocument.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <QDir>
#include <QHash>
#include <QSet>
#include <QLoggingCategory>
#include <QXmlStreamReader>

namespace {
Q_LOGGING_CATEGORY(lcXlsx, "Z540.LogMkXlsxDocument")

const int kMaxRow = 1048576;
const int kMaxColumn = 16384;

struct Relationship
{
    QString type;
    QString target;
};

// Reads one part whole, refusing one that unpacks beyond the limit or fails
// its checksum. budget is what the whole workbook may still unpack.
bool readPart(QuaZip &zip, const QString &path, QByteArray &bytes, qint64 &budget, QString &error)
{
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
    }
    file.close();
    if (file.getZipError() != UNZ_OK) {
        error = QStringLiteral("part %1 damaged").arg(path);
        return false;
    }
    budget -= bytes.size();
    return true;
}

// A relationship target is relative to the folder of the part it belongs to,
// or absolute within the package.
QString resolve(const QString &folder, const QString &target)
{
    const QString path = target.startsWith(QLatin1Char('/')) ? target : folder + target;
    QString clean = QDir::cleanPath(path);
    while (clean.startsWith(QLatin1Char('/')))
        clean.remove(0, 1);
    return clean;
}

QString folderOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString relsOf(const QString &path)
{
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
        out.insert(attributes.value(QLatin1String("Id")).toString(),
                   {attributes.value(QLatin1String("Type")).toString(),
                    attributes.value(QLatin1String("Target")).toString()});
    }
    return finish(xml, part, error);
}

// The text of a string item: its <t> elements joined, phonetic runs left out.
QString readStringItem(QXmlStreamReader &xml)
{
    const QString element = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == element)
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("rPh"))
            xml.skipCurrentElement();
        else if (xml.name() == QLatin1String("t"))
            text += xml.readElementText();
    }
    return text;
}

bool readSharedStrings(const QByteArray &bytes, const QString &part, QStringList &strings, QString &error)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(readStringItem(xml));
    }
    return finish(xml, part, error);
}

struct SheetEntry
{
    QString name;
    QString relationId;
};

bool readWorkbook(const QByteArray &bytes, const QString &part, QList<SheetEntry> &sheets, QString &error)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
            continue;
        SheetEntry entry;
        const QXmlStreamAttributes attributes = xml.attributes();
        for (const QXmlStreamAttribute &attribute : attributes) {
            if (attribute.name() == QLatin1String("name") && attribute.namespaceUri().isEmpty())
                entry.name = attribute.value().toString();
            else if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                entry.relationId = attribute.value().toString();
        }
        sheets.append(entry);
    }
    return finish(xml, part, error);
}

// "B12" gives column 2 and row 12.
bool parseReference(const QStringRef &reference, int &row, int &column)
{
    int i = 0;
    column = 0;
    while (i < reference.size() && reference.at(i) >= QLatin1Char('A') && reference.at(i) <= QLatin1Char('Z')
           && i < 3) {
        column = column * 26 + (reference.at(i).unicode() - 'A' + 1);
        ++i;
    }
    if (i == 0 || i == reference.size())
        return false;
    bool ok = false;
    row = reference.mid(i).toInt(&ok);
    return ok && row >= 1 && row <= kMaxRow && column >= 1 && column <= kMaxColumn;
}

bool readSheet(const QByteArray &bytes, const QString &part, const QStringList &shared, MkXlsxWorksheet &sheet,
               QString &error)
{
    QXmlStreamReader xml(bytes);
    int row = 0;
    int column = 0;
    auto fail = [&](const QString &why) {
        error = QStringLiteral("part %1: %2").arg(part, why);
        return false;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            const QStringRef r = xml.attributes().value(QLatin1String("r"));
            bool ok = true;
            row = r.isEmpty() ? row + 1 : r.toInt(&ok);
            if (!ok || row < 1 || row > kMaxRow)
                return fail(QStringLiteral("row number out of range"));
            column = 0;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;

        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringRef reference = attributes.value(QLatin1String("r"));
        if (reference.isEmpty()) {
            // A cell without a reference follows the one before it.
            if (row < 1 || ++column > kMaxColumn)
                return fail(QStringLiteral("cell outside the sheet"));
        } else if (!parseReference(reference, row, column)) {
            return fail(QStringLiteral("cell reference %1 invalid").arg(reference.toString()));
        }
        const QString type = attributes.value(QLatin1String("t")).toString();

        QString value;
        bool hasValue = false;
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
            } else {
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError() || !hasValue)
            continue;

        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            if (!ok || index < 0 || index >= shared.size())
                return fail(QStringLiteral("shared string %1 out of range").arg(value));
            sheet.setCell(row, column, shared.at(index));
        } else if (type == QLatin1String("b")) {
            sheet.setCell(row, column, value.trimmed() == QLatin1String("1"));
        } else if (type.isEmpty() || type == QLatin1String("n")) {
            bool ok = false;
            const double number = value.trimmed().toDouble(&ok);
            if (!ok)
                return fail(QStringLiteral("number %1 invalid").arg(value));
            sheet.setCell(row, column, number);
        } else {
            // Inline and formula strings, errors and dates as written.
            sheet.setCell(row, column, value);
        }
    }
    return finish(xml, part, error);
}
} // namespace

MkXlsxDocument::MkXlsxDocument(QIODevice *device)
{
    m_loaded = load(device);
    if (!m_loaded) {
        m_sheets.clear();
        qCWarning(lcXlsx) << "workbook not opened:" << m_error;
    }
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
    for (const MkXlsxWorksheet &sheet : m_sheets) {
        if (sheet.name() == name)
            return &sheet;
    }
    return nullptr;
}

bool MkXlsxDocument::load(QIODevice *device)
{
    if (!device || !device->isOpen()) {
        m_error = QStringLiteral("no open file");
        return false;
    }
    device->seek(0);
    QuaZip zip(device);
    if (!zip.open(QuaZip::mdUnzip)) {
        m_error = QStringLiteral("not a zip package");
        return false;
    }

    QByteArray bytes;
    qint64 budget = maxWorkbookBytes;
    QHash<QString, Relationship> relationships;
    const QString rootRels = QStringLiteral("_rels/.rels");
    if (!readPart(zip, rootRels, bytes, budget, m_error) || !readRelationships(bytes, rootRels, relationships, m_error))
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
    if (!readPart(zip, workbookPart, bytes, budget, m_error) || !readWorkbook(bytes, workbookPart, entries, m_error))
        return false;
    relationships.clear();
    const QString workbookRels = relsOf(workbookPart);
    if (!readPart(zip, workbookRels, bytes, budget, m_error)
        || !readRelationships(bytes, workbookRels, relationships, m_error))
        return false;

    const QString folder = folderOf(workbookPart);
    QStringList shared;
    for (const Relationship &relationship : qAsConst(relationships)) {
        if (!relationship.type.endsWith(QLatin1String("/sharedStrings")))
            continue;
        const QString part = resolve(folder, relationship.target);
        if (!readPart(zip, part, bytes, budget, m_error) || !readSharedStrings(bytes, part, shared, m_error))
            return false;
    }

    QSet<QString> sheetParts;
    for (const SheetEntry &entry : qAsConst(entries)) {
        const auto relationship = relationships.constFind(entry.relationId);
        if (relationship == relationships.constEnd()) {
            m_error = QStringLiteral("sheet %1 has no part").arg(entry.name);
            return false;
        }
        // Chart sheets and the like hold no cells.
        if (!relationship->type.endsWith(QLatin1String("/worksheet")))
            continue;
        const QString part = resolve(folder, relationship->target);
        if (sheetParts.contains(part)) {
            m_error = QStringLiteral("part %1 named by two sheets").arg(part);
            return false;
        }
        sheetParts.insert(part);
        MkXlsxWorksheet sheet(entry.name);
        if (!readPart(zip, part, bytes, budget, m_error) || !readSheet(bytes, part, shared, sheet, m_error))
            return false;
        m_sheets.append(sheet);
    }
    return true;
}
