#include "MkJobFile.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDocumentFile.h"
#include "MkJobCheck.h"
#include "MkLogging.h"
#include "MkSystemError.h"

#include <QAbstractItemModel>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

MK_LOGGING_CATEGORY(MkJobFile)

namespace {
QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}
} // namespace

void MkJobFile::setObjectList(QAbstractItemModel *list)
{
    objectList = list;
}

QString MkJobFile::path() const
{
    return filePath;
}

int MkJobFile::job() const
{
    return jobs;
}

void MkJobFile::forget()
{
    filePath.clear();
    known = Known();
    held.clear();
    textKeptLogged.clear();
    ++jobs;
}

void MkJobFile::reading(const QString &path, const QByteArray &bytes)
{
    // Looked at once the bytes are read: a file replaced meanwhile is not as known.
    const QFileInfo info(path);
    readingPath = path;
    readingKnown = Known();
    readingKnown.size = bytes.size();
    readingKnown.modified = info.lastModified();
    readingKnown.digest = digestOf(bytes);
}

void MkJobFile::opened(const QString &path, const QList<MkAbstractGraphicsItem *> &items)
{
    forget();
    filePath = path;
    if (path == readingPath)
        known = readingKnown;
    else
        qCWarning(lcMk) << path << "opened without its bytes: it counts as changed outside the program";
    readingPath.clear();
    known.items = items.size();
    holdItems(items);
}

void MkJobFile::holdItems(const QList<MkAbstractGraphicsItem *> &items)
{
    held.clear();
    held.reserve(items.size());
    for (int i = 0; i < items.size(); ++i)
        held.insert(items.at(i), Held{items.at(i), i});
}

void MkJobFile::knowWritten(const QString &target, const QByteArray &bytes,
                            const QVector<MkCountingPlaces::Record> &records)
{
    const QFileInfo info(target);
    filePath = target;
    known.size = info.size();
    known.modified = info.lastModified();
    known.digest = digestOf(bytes);
    known.records = records;
    known.items = records.size();
}

bool MkJobFile::save(MkShapeManager &manager, const QList<MkAbstractGraphicsItem *> &items, const QString &target,
                     QString *error)
{
    QByteArray bytes;
    QVector<qint64> offsets;
    if (!MkDocumentFile::serialise(manager, items, &bytes, &offsets, error))
        return false;
    if (!MkDocumentFile::write(bytes, target, error))
        return false;
    QVector<MkCountingPlaces::Record> records(offsets.size());
    for (int i = 0; i < offsets.size(); ++i) {
        records[i].begin = offsets.at(i);
        records[i].end = i + 1 < offsets.size() ? offsets.at(i + 1) : bytes.size();
    }
    knowWritten(target, bytes, records);
    holdItems(items);
    return true;
}

MkJobFile::Problem MkJobFile::saveInPlace(MkShapeManager &manager, const QList<MkAbstractGraphicsItem *> &items)
{
    if (filePath.isEmpty())
        return Problem();
    QByteArray file;
    Problem problem;
    if (!readAsKnown(&file, &problem) && problem.kind != Problem::Gone)
        return problem;
    QString error;
    if (!save(manager, items, filePath, &error))
        return fileProblem(Problem::NotWritten, filePath, error);
    return Problem();
}

bool MkJobFile::readAsKnown(QByteArray *bytes, Problem *problem) const
{
    const QFileInfo info(filePath);
    if (!info.exists()) {
        qCWarning(lcMk) << filePath << "is gone";
        *problem = fileProblem(Problem::Gone, filePath);
        return false;
    }
    if (known.size < 0 || !info.isFile() || info.size() != known.size || info.lastModified() != known.modified) {
        qCWarning(lcMk) << filePath << "is not as the program last read or wrote it:" << info.size() << "bytes of"
                        << info.lastModified() << "against" << known.size << "of" << known.modified;
        *problem = fileProblem(Problem::ChangedOutside, filePath);
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = fileProblem(Problem::Unreadable, filePath, MkSystemError::text(file.errorString()));
        return false;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *problem = fileProblem(Problem::Unreadable, filePath, MkSystemError::text(file.errorString()));
        return false;
    }
    if (digestOf(*bytes) != known.digest) {
        qCWarning(lcMk) << filePath << "holds other bytes than the program last read or wrote";
        *problem = fileProblem(Problem::ChangedOutside, filePath);
        return false;
    }
    return true;
}

int MkJobFile::recordOf(MkAbstractGraphicsItem *item) const
{
    const auto found = held.constFind(item);
    // An item gone since, and another made where it was, is not the one held.
    if (found == held.constEnd() || found->item.data() != item)
        return -1;
    return found->record;
}

MkJobFile::Problem MkJobFile::carry(const QList<MkAbstractGraphicsItem *> &items, bool skipUnmatched,
                                    QByteArray *file, MkCountingPlaces::Result *result)
{
    QList<MkCountingPlaces::Place> places;
    for (MkAbstractGraphicsItem *item : items) {
        if (MkCountingPlaces::counts(item))
            places.append({item, recordOf(item)});
    }
    result->outcome = MkCountingPlaces::Result::Carried;
    if (filePath.isEmpty() || places.isEmpty())
        return Problem();
    Problem problem;
    if (!readAsKnown(file, &problem))
        return problem;
    if (known.records.isEmpty() && known.items > 0) {
        QVector<MkCountingPlaces::Record> records;
        QString reason;
        if (!MkCountingPlaces::index(*file, &records, &reason))
            return fileProblem(Problem::Unreadable, filePath, reason);
        if (records.size() != known.items) {
            // The items held cannot be told apart: none is in the file.
            qCWarning(lcMk) << filePath << "holds" << records.size() << "items, the document read" << known.items;
            held.clear();
            for (MkCountingPlaces::Place &place : places)
                place.record = -1;
        }
        known.records = records;
    }
    *result = MkCountingPlaces::carry(*file, known.records, places, skipUnmatched);
    switch (result->outcome) {
    case MkCountingPlaces::Result::Carried:
        break;
    case MkCountingPlaces::Result::NotInFile:
        return itemProblem(Problem::NotInFile, result->item);
    case MkCountingPlaces::Result::Changed:
        return itemProblem(Problem::Changed, result->item);
    case MkCountingPlaces::Result::Unreadable:
        return fileProblem(Problem::Unreadable, filePath, result->reason);
    }
    for (const MkCountingPlaces::Result::Skipped &skipped : qAsConst(result->skipped)) {
        if (skipped.outcome == MkCountingPlaces::Result::Unreadable)
            qCWarning(lcMk).noquote() << QStringLiteral("counts not stored for %1: %2")
                                             .arg(itemName(skipped.item), skipped.reason);
        else
            qCWarning(lcMk).noquote()
                << "counts not stored for"
                << itemProblem(skipped.outcome == MkCountingPlaces::Result::NotInFile ? Problem::NotInFile
                                                                                       : Problem::Changed,
                               skipped.item)
                       .text();
    }
    // Said once while it lasts: stores come before every job.
    QSet<const MkAbstractGraphicsItem *> kept;
    for (MkAbstractGraphicsItem *item : qAsConst(result->textKept)) {
        kept.insert(item);
        if (!textKeptLogged.contains(item))
            qCWarning(lcMk).noquote() << QStringLiteral("the job file keeps the text it showed for %1: its next text "
                                                        "would not open again")
                                             .arg(itemName(item));
    }
    textKeptLogged = kept;
    return Problem();
}

MkJobFile::Problem MkJobFile::countsProblem(const QList<MkAbstractGraphicsItem *> &items)
{
    QByteArray file;
    MkCountingPlaces::Result result;
    return carry(items, false, &file, &result);
}

MkJobFile::Problem MkJobFile::storeCounts(const QList<MkAbstractGraphicsItem *> &items, bool skipUnmatched,
                                          QStringList *notStored)
{
    QByteArray file;
    MkCountingPlaces::Result result;
    Problem problem = carry(items, skipUnmatched, &file, &result);
    if (notStored) {
        notStored->clear();
        for (const MkCountingPlaces::Result::Skipped &skipped : qAsConst(result.skipped))
            notStored->append(itemName(skipped.item));
    }
    if (problem) {
        qCWarning(lcMk) << "counts not stored:" << problem.text();
        return problem;
    }
    if (result.stream.isEmpty() || result.stream == file)
        return Problem();
    QString error;
    if (!MkDocumentFile::write(result.stream, filePath, &error)) {
        qCWarning(lcMk) << "counts not stored in" << filePath;
        return fileProblem(Problem::NotWritten, filePath, error);
    }
    knowWritten(filePath, result.stream, result.records);
    qCInfo(lcMk) << "counts stored in" << filePath;
    return Problem();
}

QString MkJobFile::itemName(QAbstractItemModel *list, MkAbstractGraphicsItem *item)
{
    if (!item)
        return tr("a text of the job");
    const QList<MkAbstractGraphicsItem *> none;
    const QList<QPointer<MkAbstractGraphicsItem>> handedOver;
    return MkJobCheck(none, true, handedOver, false, list).itemName(item);
}

QString MkJobFile::itemName(MkAbstractGraphicsItem *item) const
{
    return itemName(objectList.data(), item);
}

MkJobFile::Problem MkJobFile::itemProblem(Problem::Kind kind, MkAbstractGraphicsItem *item) const
{
    const QPointer<QAbstractItemModel> list(objectList);
    const QPointer<MkAbstractGraphicsItem> named(item);
    const auto name = [list, named]() { return itemName(list.data(), named.data()); };
    Problem problem;
    problem.kind = kind;
    if (kind == Problem::NotInFile)
        problem.words = [name] { return tr("%1 was added after the job's file was last saved").arg(name()); };
    else
        problem.words = [name] { return tr("the counting text of %1 is not as the job's file holds it").arg(name()); };
    return problem;
}

MkJobFile::Problem MkJobFile::fileProblem(Problem::Kind kind, const QString &path, const QString &reason)
{
    const QString name = QDir::toNativeSeparators(path);
    Problem problem;
    problem.kind = kind;
    switch (kind) {
    case Problem::ChangedOutside:
        problem.words = [name] { return tr("the job file %1 was changed outside the program").arg(name); };
        break;
    case Problem::Gone:
        problem.words = [name] { return tr("the job file %1 was removed outside the program").arg(name); };
        break;
    case Problem::Unreadable:
        problem.words = [name, reason] { return tr("the job file %1 cannot take the numbers (%2)").arg(name, reason); };
        break;
    default:
        problem.words = [name, reason] { return tr("the job file %1 could not be written: %2").arg(name, reason); };
        break;
    }
    return problem;
}
