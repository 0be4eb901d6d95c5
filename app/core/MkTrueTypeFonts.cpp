/*
 * Keeps one process-wide registry of the TrueType files in the font folders, keyed by absolute
 * path, holding each file's size, modification time, Qt font id, families and any reason it was
 * left out. refresh compares each folder listing with the registry. Unchanged files are skipped.
 * New or changed ones are first checked by damage, which reads only the header and table
 * directories, and then added to Qt's font database. Entries whose files vanished are withdrawn.
 * familiesOf and problemOf only read what the last refresh stored.
 */
#include "MkTrueTypeFonts.h"

#include "MkFactoryDefaults.h"
#include "MkLogging.h"
#include "MkProgramFolder.h"
#include "MkSystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <QtEndian>

MK_LOGGING_CATEGORY(MkTrueTypeFonts)

namespace {
// One registry entry. An id of -1 means the file is not in Qt's database. For an unknown path,
// value() returns a default entry, whose empty families and problem are what familiesOf and
// problemOf give.
struct RegisteredFont
{
    int id = -1;
    qint64 size = -1;
    QDateTime modified;
    QStringList families;
    QString problem;
};

QHash<QString, RegisteredFont> &registeredFonts()
{
    // Created on first use and kept until the program ends.
    static QHash<QString, RegisteredFont> fonts;
    return fonts;
}

// A font's table directory: the tables it names and where they lie.
const quint32 TrueTypeTag = 0x00010000;
const quint32 AppleTag = 0x74727565;        // "true"
const quint32 OpenTypeTag = 0x4F54544F;     // "OTTO"
const quint32 CollectionTag = 0x74746366;   // "ttcf"
// Upper bounds on the counts read from a file, so a damaged header cannot make the checks walk
// through billions of records.
const quint32 MostTables = 1024;
const quint32 MostFaces = 1024;

// Reads a 2- or 4-byte big-endian number at a byte offset. It refuses a negative offset, a range
// past the end of the file, or a short read. A 2-byte value is widened into the 32-bit result.
bool readBigEndian(QFile &file, qint64 at, int bytes, quint32 *value)
{
    if (at < 0 || at + bytes > file.size() || !file.seek(at))
        return false;
    const QByteArray read = file.read(bytes);
    if (read.size() != bytes)
        return false;
    *value = bytes == 4 ? qFromBigEndian<quint32>(read.constData()) : qFromBigEndian<quint16>(read.constData());
    return true;
}

// True when every table the directory at offset names lies inside the file.
bool tablesInside(QFile &file, qint64 offset)
{
    quint32 tag = 0;
    quint32 tables = 0;
    if (!readBigEndian(file, offset, 4, &tag) || !readBigEndian(file, offset + 4, 2, &tables) || tables == 0
        || tables > MostTables)
        return false;
    for (quint32 i = 0; i < tables; ++i) {
        // A directory is a 12-byte header followed by 16-byte table records, with each table's
        // offset and length 8 and 12 bytes into its record. For example, table 2 of a directory at
        // offset 12 has its record at 12 + 12 + 32 = 56.
        const qint64 record = offset + 12 + 16 * qint64(i);
        quint32 start = 0;
        quint32 length = 0;
        if (!readBigEndian(file, record + 8, 4, &start) || !readBigEndian(file, record + 12, 4, &length)
            || qint64(start) + qint64(length) > file.size())
            return false;
    }
    return true;
}

// A font file as the registry knows it: its folder resolved, its own name.
QString registryKey(const QString &path)
{
    const QFileInfo file(path);
    // Only the folder is resolved, so a path given through a link or with ".." still matches the
    // key refresh stored, even when the file itself is gone. A folder that cannot be resolved
    // falls back to the plain absolute path.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + QLatin1Char('/') + file.fileName();
}
} // namespace

QStringList MkTrueTypeFonts::folders()
{
    QStringList found;
    // The program's own folder comes first. Both folders are made canonical, so one folder reached
    // two ways is listed once, and a missing folder, which resolves to empty, is skipped.
    for (const QString &folder : { MkProgramFolder::filePath(QStringLiteral("font")), MkFactoryDefaults::fontFolder() }) {
        const QString resolved = QFileInfo(folder).canonicalFilePath();
        if (!resolved.isEmpty() && QFileInfo(resolved).isDir() && !found.contains(resolved))
            found.append(resolved);
    }
    return found;
}

bool MkTrueTypeFonts::isTrueTypeFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("ttf") || suffix == QLatin1String("ttc");
}

QString MkTrueTypeFonts::damage(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reports the system's reason, in the program's wording.
    if (!file.open(QIODevice::ReadOnly))
        return MkSystemError::text(file.errorString());
    quint32 tag = 0;
    if (!readBigEndian(file, 0, 4, &tag)
        || (tag != TrueTypeTag && tag != AppleTag && tag != OpenTypeTag && tag != CollectionTag))
        return tr("it is not a TrueType font");
    // A single font has its one directory at offset 0. A collection lists one directory offset per
    // face after its 12-byte header, so face 1's offset is read at 12 + 4 = 16.
    QVector<qint64> directories{0};
    if (tag == CollectionTag) {
        quint32 faces = 0;
        if (!readBigEndian(file, 8, 4, &faces) || faces == 0 || faces > MostFaces)
            return tr("it is damaged: its fonts cannot be found in it");
        directories.clear();
        for (quint32 i = 0; i < faces; ++i) {
            quint32 offset = 0;
            if (!readBigEndian(file, 12 + 4 * qint64(i), 4, &offset))
                return tr("it is damaged: its fonts cannot be found in it");
            directories.append(offset);
        }
    }
    // Every face of a collection must hold; the first directory that fails decides the reason.
    for (const qint64 directory : qAsConst(directories)) {
        if (!tablesInside(file, directory))
            return tr("it is damaged: its tables run past its end");
    }
    return QString();
}

void MkTrueTypeFonts::refresh()
{
    QHash<QString, RegisteredFont> &fonts = registeredFonts();
    QSet<QString> present;
    for (const QString &folder : folders()) {
        const QFileInfoList entries =
            QDir(folder).entryInfoList({ QStringLiteral("*.ttf"), QStringLiteral("*.ttc") }, QDir::Files, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString path = entry.absoluteFilePath();
            present.insert(path);
            const auto known = fonts.constFind(path);
            // With the same size and modification time, the earlier outcome, registered or left
            // out, stands and the file is not read again.
            if (known != fonts.constEnd() && known->size == entry.size() && known->modified == entry.lastModified())
                continue;
            // A changed file's old registration is withdrawn before the new one, so its families
            // are not offered twice.
            if (known != fonts.constEnd() && known->id >= 0)
                QFontDatabase::removeApplicationFont(known->id);
            RegisteredFont font;
            font.size = entry.size();
            font.modified = entry.lastModified();
            font.problem = damage(path);
            if (font.problem.isEmpty()) {
                font.id = QFontDatabase::addApplicationFont(path);
                if (font.id >= 0)
                    font.families = QFontDatabase::applicationFontFamilies(font.id);
                // A file Qt accepts but that yields no family counts as unreadable. Its id is
                // released, so no empty registration lingers.
                if (font.families.isEmpty()) {
                    if (font.id >= 0)
                        QFontDatabase::removeApplicationFont(font.id);
                    font.id = -1;
                    font.problem = tr("it cannot be read as a font");
                }
            }
            if (font.problem.isEmpty())
                qCInfo(lcMk).noquote() << "font" << path << "registered:" << font.families.join(QStringLiteral(", "));
            else
                qCWarning(lcMk).noquote() << "font" << path << "left out:" << font.problem;
            // Left-out files are stored too, with id -1, so their reason stays available and they
            // are not checked again until they change.
            fonts.insert(path, font);
        }
    }
    // Second pass: entries whose path no folder listed this time are withdrawn from Qt and
    // dropped. erase returns the next iterator, which is why the loop advances by hand.
    for (auto it = fonts.begin(); it != fonts.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        if (it->id >= 0)
            QFontDatabase::removeApplicationFont(it->id);
        qCInfo(lcMk).noquote() << "font" << it.key() << "is gone";
        it = fonts.erase(it);
    }
}

QStringList MkTrueTypeFonts::familiesOf(const QString &path)
{
    return registeredFonts().value(registryKey(path)).families;
}

QString MkTrueTypeFonts::problemOf(const QString &path)
{
    return registeredFonts().value(registryKey(path)).problem;
}
