#include "MkSystemFile.h"

#include "MkLogging.h"
#include "MkProgramFolder.h"

#include <QDataStream>
#include <QXmlStreamReader>

MK_LOGGING_CATEGORY(MkSystemFile)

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
    return new QSettings(path(), format(), parent);
}

bool readSystemFile(QIODevice &device, QSettings::SettingsMap &map)
{
    // The stream form begins with the entry count, whose first byte is 0 for
    // any real table. Anything else goes to the XML reader at once: read as a
    // stream it would only make Qt warn about damaged values.
    if (device.peek(1) == QByteArray(1, '\0')) {
        QDataStream stream(&device);
        stream.setVersion(QDataStream::Qt_5_9);
        stream >> map;
        if (!map.isEmpty())
            return true;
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
    if (stream.status() != QDataStream::Ok) {
        qCWarning(lcMk) << "cannot write the System file";
        return false;
    }
    return true;
}
