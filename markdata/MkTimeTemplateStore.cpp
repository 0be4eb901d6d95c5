/*
 * Holds one shared set of time templates with their AM and PM texts, read from and written to the
 * "time" file in the program folder. instance hands out the same store while any holder lives;
 * once all drop it, the next call makes a new, empty one. load passes read to
 * MkTemplateFile::load, which restores or sets aside the file; save builds the whole content in
 * memory and hands it to MkTemplateFile::write.
 */
#include "MkTimeTemplateStore.h"

#include "MkDataStreamUtil.h"
#include "MkLogging.h"
#include "MkProgramFolder.h"
#include "MkTemplateFile.h"

#include <QDataStream>
#include <QFile>

MK_LOGGING_CATEGORY(MkTimeTemplateStore)

namespace {
const int kMinTemplateBytes = 8;

// Fills templates only when every template is read; on failure they stay as they were.
bool readTemplates(QDataStream &stream, QVector<MkTimeSource::TimeTemplate> &templates)
{
    int count = 0;
    if (!MkDataStreamUtil::readCount(stream, kMinTemplateBytes, count))
        return false;
    QVector<MkTimeSource::TimeTemplate> read;
    for (int i = 0; i < count; ++i) {
        MkTimeSource::TimeTemplate timeTemplate;
        stream >> timeTemplate;
        if (stream.status() != QDataStream::Ok)
            return false;
        read.append(timeTemplate);
    }
    templates = read;
    return true;
}
} // namespace

QSharedPointer<MkTimeTemplateStore> MkTimeTemplateStore::instance()
{
    // A weak pointer, so this static never keeps the store alive by itself.
    static QWeakPointer<MkTimeTemplateStore> shared;
    QSharedPointer<MkTimeTemplateStore> store = shared.toStrongRef();
    if (!store) {
        store.reset(new MkTimeTemplateStore);
        shared = store;
    }
    return store;
}

QString MkTimeTemplateStore::fileName()
{
    return QStringLiteral("time");
}

void MkTimeTemplateStore::load()
{
    MkTemplateFile::load(fileName(), QStringLiteral(":/Resources/time"),
                         [this](const QString &path) { return read(path); });
}

bool MkTimeTemplateStore::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    MkDataStreamUtil::setStreamVersion(in);
    QVector<MkTimeSource::TimeTemplate> readList;
    QString readAm;
    QString readPm;
    // AM and PM are read only after the templates; a failed template read already leaves the
    // stream status bad.
    if (readTemplates(in, readList))
        in >> readAm >> readPm;
    // An empty list counts as a failure, so a file with no templates is handled as damaged.
    if (in.status() != QDataStream::Ok || readList.isEmpty())
        return false;
    templates = readList;
    am = readAm;
    pm = readPm;
    return true;
}

bool MkTimeTemplateStore::save(QString *error) const
{
    QByteArray content;
    QDataStream out(&content, QIODevice::WriteOnly);
    MkDataStreamUtil::setStreamVersion(out);
    // Same layout read expects: the template list with its count, then AM and PM.
    out << templates << (am.isEmpty() ? QStringLiteral("AM") : am)
        << (pm.isEmpty() ? QStringLiteral("PM") : pm);
    return MkTemplateFile::write(MkProgramFolder::filePath(fileName()), content, error);
}
