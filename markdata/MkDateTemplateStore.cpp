#include "MkDateTemplateStore.h"

#include "MkDataStreamUtil.h"
#include "MkLogging.h"
#include "MkProgramFolder.h"
#include "MkTemplateFile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>

MK_LOGGING_CATEGORY(MkDateTemplateStore)

namespace {
const int kMinTemplateBytes = 8;

// The month keys of the field map and the factory's names for them.
const char *const kMonths[12][2] = {
    {"JanEN", QT_TRANSLATE_NOOP("MkDateSource", "January")},   {"FebEN", QT_TRANSLATE_NOOP("MkDateSource", "February")},
    {"MarEN", QT_TRANSLATE_NOOP("MkDateSource", "March")},     {"AprEN", QT_TRANSLATE_NOOP("MkDateSource", "April")},
    {"MayEN", QT_TRANSLATE_NOOP("MkDateSource", "May")},       {"JunEN", QT_TRANSLATE_NOOP("MkDateSource", "June")},
    {"JulyEN", QT_TRANSLATE_NOOP("MkDateSource", "July")},     {"AugtEN", QT_TRANSLATE_NOOP("MkDateSource", "August")},
    {"SeptEN", QT_TRANSLATE_NOOP("MkDateSource", "September")}, {"OctEN", QT_TRANSLATE_NOOP("MkDateSource", "October")},
    {"NovEN", QT_TRANSLATE_NOOP("MkDateSource", "November")},  {"DecEN", QT_TRANSLATE_NOOP("MkDateSource", "December")}};

bool readTemplates(QDataStream &stream, QVector<MkDateSource::DateTemplate> &templates)
{
    int count = 0;
    if (!MkDataStreamUtil::readCount(stream, kMinTemplateBytes, count))
        return false;
    QVector<MkDateSource::DateTemplate> read;
    for (int i = 0; i < count; ++i) {
        MkDateSource::DateTemplate dateTemplate;
        stream >> dateTemplate;
        if (stream.status() != QDataStream::Ok)
            return false;
        read.append(dateTemplate);
    }
    templates = read;
    return true;
}
} // namespace

QSharedPointer<MkDateTemplateStore> MkDateTemplateStore::instance()
{
    static QWeakPointer<MkDateTemplateStore> shared;
    QSharedPointer<MkDateTemplateStore> store = shared.toStrongRef();
    if (!store) {
        store.reset(new MkDateTemplateStore);
        shared = store;
    }
    return store;
}

QString MkDateTemplateStore::fileName()
{
    return QStringLiteral("date");
}

void MkDateTemplateStore::load()
{
    const QString path = MkProgramFolder::filePath(fileName());
    const bool made = !QFile::exists(path);
    MkTemplateFile::load(fileName(), QStringLiteral(":/Resources/date"),
                         [this](const QString &path) { return read(path); });
    if (made && QFile::exists(path) && nameMonths() && !save())
        qCWarning(lcMk) << "the month names could not be written to" << path;
}

bool MkDateTemplateStore::nameMonths()
{
    bool named = false;
    for (const auto &month : kMonths) {
        const QString key = QLatin1String(month[0]);
        const QString name = QCoreApplication::translate("MkDateSource", month[1]);
        if (fieldMap.value(key) == QLatin1String(month[1]) && name != fieldMap.value(key)) {
            fieldMap[key] = name;
            named = true;
        }
    }
    return named;
}

bool MkDateTemplateStore::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    MkDataStreamUtil::setStreamVersion(in);
    QVector<MkDateSource::DateTemplate> readTemplatesList;
    QMap<QString, QString> readMap;
    if (!readTemplates(in, readTemplatesList) || !MkDataStreamUtil::readStringMap(in, readMap)
        || readTemplatesList.isEmpty())
        return false;
    templates = readTemplatesList;
    fieldMap = readMap;
    return true;
}

bool MkDateTemplateStore::save(QString *error) const
{
    QByteArray content;
    QDataStream out(&content, QIODevice::WriteOnly);
    MkDataStreamUtil::setStreamVersion(out);
    out << templates << fieldMap;
    return MkTemplateFile::write(MkProgramFolder::filePath(fileName()), content, error);
}
