#include "MkSystemFile.h"

#include "MkLogging.h"
#include "MkOperatorNotice.h"
#include "MkProgramFolder.h"
#include "MkSafeFile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QXmlStreamReader>
#include <QtEndian>

MK_LOGGING_CATEGORY(MkSystemFile)

namespace {
// The stream form holds only what the users page writes: per function id a
// map from account column to "1" or "0". It is read field by field, every
// length checked against what the file still holds, so that a damaged file
// can neither claim gigabytes nor bring in values of any other type.
class StreamForm
{
public:
    explicit StreamForm(QIODevice &device)
        : device(device)
        , stream(&device)
    {
        stream.setVersion(QDataStream::Qt_5_9);
    }

    bool readTable(QSettings::SettingsMap &map)
    {
        quint32 count = 0;
        if (!readCount(count))
            return false;
        for (quint32 i = 0; i < count; ++i) {
            QString key;
            QVariant value;
            if (!readText(key) || !readValue(value, true))
                return false;
            map.insertMulti(key, value);
        }
        return true;
    }

private:
    bool has(qint64 bytes) const { return bytes <= device.bytesAvailable(); }

    bool readCount(quint32 &count)
    {
        // Every entry takes at least a key length and a type.
        if (!has(4))
            return false;
        stream >> count;
        return stream.status() == QDataStream::Ok && has(qint64(count) * 8);
    }

    bool readText(QString &text)
    {
        const QByteArray head = device.peek(4);
        if (head.size() < 4)
            return false;
        const quint32 bytes = qFromBigEndian<quint32>(head.constData());
        if (bytes != 0xFFFFFFFFu && (bytes % 2 != 0 || !has(4 + qint64(bytes))))
            return false;
        stream >> text;
        return stream.status() == QDataStream::Ok;
    }

    // A text, nothing, or at the top a map of texts.
    bool readValue(QVariant &value, bool top)
    {
        if (!has(5))
            return false;
        quint32 type = 0;
        qint8 null = 0;
        stream >> type >> null;
        switch (type) {
        case QMetaType::UnknownType:
            value = QVariant();
            return true;
        case QMetaType::QString: {
            QString text;
            if (!readText(text))
                return false;
            value = text;
            return true;
        }
        case QMetaType::QVariantMap: {
            quint32 count = 0;
            if (!top || !readCount(count))
                return false;
            QVariantMap entries;
            for (quint32 i = 0; i < count; ++i) {
                QString key;
                QVariant entry;
                if (!readText(key) || !readValue(entry, false))
                    return false;
                entries.insertMulti(key, entry);
            }
            value = entries;
            return true;
        }
        default:
            return false;
        }
    }

    QIODevice &device;
    QDataStream stream;
};
} // namespace

QSettings::Format MkSystemFile::format()
{
    // Qt offers only 16 custom formats: register this one once per process.
    static const QSettings::Format registered =
        QSettings::registerFormat(QStringLiteral("xml"), readSystemFile, writeSystemFile, Qt::CaseSensitive);
    return registered;
}

QString MkSystemFile::path()
{
    return MkProgramFolder::filePath(QStringLiteral("System"));
}

QSettings *MkSystemFile::open(QObject *parent)
{
    setAsideIfDamaged();
    return new QSettings(path(), format(), parent);
}

namespace {
bool s_damageToReport = false;
} // namespace

bool MkSystemFile::setAsideIfDamaged()
{
    QFile file(path());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    QSettings::SettingsMap map;
    const bool read = readSystemFile(file, map);
    file.close();
    if (read && !map.isEmpty())
        return false;

    const QString bad = path() + QStringLiteral(".bad");
    QFile::remove(bad);
    if (!file.rename(bad)) {
        qCWarning(lcMk) << "the System file holds no permission table and cannot be kept as" << bad
                        << file.errorString();
        if (!QFile::remove(path()))
            return false;
    } else {
        qCWarning(lcMk) << "the System file holds no permission table: kept as" << bad
                        << ", the factory permissions apply";
    }
    s_damageToReport = true;
    MkOperatorNotice::post([] {
        return QCoreApplication::translate(
            "MkSystemFile",
            "The permission file was damaged and is kept as \"System.bad\": the factory permissions apply.");
    });
    return true;
}

bool MkSystemFile::takeDamageReport()
{
    const bool report = s_damageToReport;
    s_damageToReport = false;
    return report;
}

bool readSystemFile(QIODevice &device, QSettings::SettingsMap &map)
{
    // The stream form begins with the entry count, whose first byte is 0 for
    // any real table. Anything else goes to the XML reader at once: read as a
    // stream it would only make Qt warn about damaged values.
    if (device.peek(1) == QByteArray(1, '\0')) {
        const bool whole = StreamForm(device).readTable(map);
        if (whole && !map.isEmpty())
            return true;
        if (!whole)
            qCWarning(lcMk) << "System file: not a permission table in stream form, reading it as XML";
    }

    // Not a data stream: read the same file as XML.
    map.clear();
    if (!device.seek(0))
        return false;
    QXmlStreamReader reader(&device);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Invalid:
            qCDebug(lcMk) << "System file:" << reader.errorString();
            break;
        case QXmlStreamReader::StartDocument:
            qCDebug(lcMk) << "System file: XML" << reader.documentVersion() << reader.documentEncoding();
            break;
        case QXmlStreamReader::StartElement:
            if (reader.name() == QLatin1String("Permission"))
                readPermissionElement(reader, map);
            break;
        default:
            break;
        }
    }
    return true;
}

void readPermissionElement(QXmlStreamReader &reader, QSettings::SettingsMap &map)
{
    static const char *const columns[] = {"A", "B", "C", "D"};
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("Permission"))
            return;
        if (!reader.isStartElement() || reader.name() != QLatin1String("string"))
            continue;

        const QXmlStreamAttributes attributes = reader.attributes();
        QVariantMap grants;
        for (const char *column : columns) {
            if (!attributes.hasAttribute(QLatin1String(column)))
                continue;
            bool ok = false;
            const int value = attributes.value(QLatin1String(column)).toInt(&ok, 10);
            grants.insert(QLatin1String(column), ok && value == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        }
        if (!grants.isEmpty())
            map.insert(attributes.value(QLatin1String("id")).toString(), grants);
    }
}

bool writeSystemFile(QIODevice &device, const QSettings::SettingsMap &map)
{
    QDataStream stream(&device);
    stream.setVersion(QDataStream::Qt_5_9);
    stream << map;
    if (stream.status() != QDataStream::Ok || !MkSafeFile::flush(device)) {
        qCWarning(lcMk) << "cannot write the System file";
        return false;
    }
    return true;
}
