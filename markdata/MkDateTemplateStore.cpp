/*
 * Keeps the date templates and names shared by the date sources in one store, and moves them to
 * and from the "date" file. load hands the work to MkTemplateFile, with the bundled resource as
 * the fallback copy. read replaces the store's fields only when both the templates and the map
 * parse and at least one template is present. save writes both in the shared stream version.
 */
#include "MkDateTemplateStore.h"

#include "MkDataStreamUtil.h"
#include "MkLogging.h"
#include "MkProgramFolder.h"
#include "MkTemplateFile.h"

#include <QDataStream>
#include <QFile>

MK_LOGGING_CATEGORY(MkDateTemplateStore)

namespace {
const int kMinTemplateBytes = 8;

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
    // The weak pointer does not keep the store alive. Once the last holder lets go, the next call
    // makes a fresh, empty store, which must be loaded again.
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
    MkTemplateFile::load(fileName(), QStringLiteral(":/Resources/date"),
                         [this](const QString &path) { return read(path); });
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
    // A file that parses but holds no template counts as a failure, like a damaged one.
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
