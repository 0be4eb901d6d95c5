/*
 * Keeps what the program knows of the job's file: its path, stamp, bytes and item records, and
 * which held item stands at which record. It writes either a whole document or just the counting
 * texts the items carry back into those bytes. A write has three steps. First a prepare method
 * builds a Write from the known state. Then perform checks the file's stamp again and writes
 * through MkDocumentFile, joining pieces on another thread. Last, take adopts the result only when
 * the job counter and path still match. reading and opened carry an opened file's bytes and
 * journal replay into known.
 */
#include "MkJobFile.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDocumentFile.h"
#include "MkJobCheck.h"
#include "MkLogging.h"
#include "MkQueueCapture.h"
#include "MkSafeFile.h"
#include "MkSystemError.h"
#include "MkTextRecord.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

#include <cstring>

MK_LOGGING_CATEGORY(MkJobFile)

namespace {
// The pieces one after the other, in the buffer of into when it has one
// (its pages already in use: a large file takes no fresh memory); a buffer
// still shared elsewhere is copied first, as QByteArray does.
QByteArray joinPieces(const QByteArrayList &pieces, QByteArray *into)
{
    QByteArray joined = into ? std::move(*into) : QByteArray();
    qint64 size = 0;
    for (const QByteArray &piece : pieces)
        size += piece.size();
    joined.resize(int(size));
    char *at = joined.data();
    for (const QByteArray &piece : pieces) {
        std::memcpy(at, piece.constData(), size_t(piece.size()));
        at += piece.size();
    }
    return joined;
}

// What a check knowing only the object list says of an item.
template <typename Ask>
auto askObjectList(QAbstractItemModel *list, Ask ask)
{
    const QList<MkAbstractGraphicsItem *> none;
    const QList<QPointer<MkAbstractGraphicsItem>> handedOver;
    // With an empty item list and an empty hand-over list, the check's answer rests on the object
    // list alone.
    return ask(MkJobCheck(none, true, handedOver, false, list));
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
    // The journal is cleared only when a file was the job, so forgetting an untitled job leaves it
    // alone.
    if (MkValueJournal *journal = MkValueJournal::instance(); journal && !filePath.isEmpty())
        journal->setJob(QString(), QByteArray(), {});
    filePath.clear();
    known = Known();
    spare.clear();
    held.clear();
    textKeptLogged.clear();
    // jobs rises on every forget; take ignores any Write stamped with an older number.
    ++jobs;
}

void MkJobFile::reading(const QString &path, const QByteArray &bytes)
{
    // Looked at once the bytes are read: a file replaced meanwhile is not as
    // known (a size that is not the bytes' tells it).
    readingPath = path;
    readingKnown = Known();
    readingKnown.stamp = MkFileStamp::of(path);
    readingKnown.bytes = bytes;
    // A stamp whose size disagrees with the bytes read is dropped. An invalid known stamp never
    // matches the disk, so isAsKnown then reports the file as changed outside.
    if (readingKnown.stamp.size() != bytes.size())
        readingKnown.stamp = MkFileStamp();
    readingReplay = MkValueJournal::Replay();
    if (MkValueJournal *journal = MkValueJournal::instance()) {
        // Frames the journal kept for this path come back only for the same file identity; the
        // unmatched ones are logged with where they were put aside.
        readingReplay = journal->readBack(path, readingKnown.stamp.identity());
        if (readingReplay.unmatched > 0)
            qCWarning(lcMk).noquote() << QStringLiteral("%1 was changed outside the program: the %2 device values "
                                                        "kept for it are not read back (kept in %3)")
                                             .arg(QDir::toNativeSeparators(path))
                                             .arg(readingReplay.unmatched)
                                             .arg(QDir::toNativeSeparators(readingReplay.keptAside));
    }
}

QList<MkValueJournal::Frame> MkJobFile::framesToReadBack() const
{
    return readingReplay.frames;
}

void MkJobFile::opened(const QString &path, const QList<MkAbstractGraphicsItem *> &items,
                       const QVector<MkCountingPlaces::Record> &records, const QList<MkValueJournal::Frame> &readBack)
{
    // filePath is cleared before forget so that forget does not reset the journal's job; setJob
    // below replaces it anyway.
    filePath.clear();
    forget();
    filePath = path;
    // The reading's bytes are adopted only for the same path. Otherwise known stays empty with an
    // invalid stamp, so the first counts store reports a change outside.
    if (path == readingPath)
        known = readingKnown;
    else
        qCWarning(lcMk) << path << "opened without its bytes: it counts as changed outside the program";
    // The job's journal now holds what its file does not: the frames read back.
    if (MkValueJournal *journal = MkValueJournal::instance())
        journal->setJob(path, known.stamp.identity(), readBack);
    readingReplay = MkValueJournal::Replay();
    readingPath.clear();
    readingKnown = Known();
    known.items = items.size();
    // Records are kept only when they match the items one for one; otherwise carry indexes the
    // known bytes again when it needs them.
    if (records.size() == items.size())
        known.records = records;
    holdItems(items);
}

void MkJobFile::holdItems(const QList<MkAbstractGraphicsItem *> &items)
{
    held.clear();
    held.reserve(items.size());
    // Each item maps to its index in the list, the record it stands at in the file.
    for (int i = 0; i < items.size(); ++i)
        held.insert(items.at(i), Held{items.at(i), i});
}

bool MkJobFile::save(MkShapeManager &manager, const QList<MkAbstractGraphicsItem *> &items, const QString &target,
                     QString *error)
{
    QByteArray bytes;
    QVector<qint64> offsets;
    const MkQueueCapture capture;
    if (!MkDocumentFile::serialise(manager, items, &bytes, &offsets, error))
        return false;
    Write write;
    // prepareSaveAs is used even when target is the job's own path. The file is written whatever
    // it holds now, and becomesJobFile makes take adopt it.
    prepareSaveAs(target, bytes, offsets, &write);
    const Written written = perform(write);
    if (written.problem) {
        if (error)
            *error = written.problem.reason;
        return false;
    }
    take(write, written, items);
    return true;
}

void MkJobFile::prepareSaveAs(const QString &target, const QByteArray &bytes, const QVector<qint64> &offsets,
                              Write *write) const
{
    // Another file, or this one under the operator's own Save: written whatever it holds.
    *write = Write();
    write->path = target;
    write->pieces = QByteArrayList{bytes};
    // A target that does not exist yet is fine. expected is its stamp now, so a change before
    // perform still stops the write.
    write->mayBeGone = true;
    write->expected = MkFileStamp::of(target);
    write->job = jobs;
    write->records = MkCountingPlaces::recordsAt(offsets, bytes.size());
    write->becomesJobFile = true;
    write->journal = MkQueueCapture().journal();
}

MkJobFile::Problem MkJobFile::saveInPlace(MkShapeManager &manager, const QList<MkAbstractGraphicsItem *> &items)
{
    if (filePath.isEmpty())
        return Problem();
    Problem problem;
    // mayBeGone: a job file removed outside is written again, while one changed outside stops the
    // save.
    if (!isAsKnown(&problem, true))
        return problem;
    QByteArray bytes;
    QVector<qint64> offsets;
    QString error;
    const MkQueueCapture capture;
    if (!MkDocumentFile::serialise(manager, items, &bytes, &offsets, &error))
        return fileProblem(Problem::NotWritten, filePath, error);
    Write write;
    // The empty item list makes prepareSave stop before carrying counts, so the serialised bytes
    // are written as they are; take then holds items.
    if (Problem prepared = prepareSave(bytes, offsets, {}, &write))
        return prepared;
    return take(write, perform(write), items);
}

bool MkJobFile::isAsKnown(Problem *problem, bool mayBeGone) const
{
    const MkFileStamp now = MkFileStamp::of(filePath);
    // An invalid stamp alone is not gone: the file must also be missing. An existing file without
    // a valid stamp falls to the change test.
    if (!now.isValid() && !QFileInfo::exists(filePath)) {
        if (mayBeGone)
            return true;
        qCWarning(lcMk) << filePath << "is gone";
        *problem = fileProblem(Problem::Gone, filePath);
        return false;
    }
    // A known stamp that was never valid always counts as changed outside.
    if (!known.stamp.isValid() || now != known.stamp) {
        qCWarning(lcMk) << filePath << "is not as the program last read or wrote it";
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

MkJobFile::Problem MkJobFile::carry(const QList<MkAbstractGraphicsItem *> &items, bool skipUnmatched, bool checkOnly,
                                    MkCountingPlaces::Result *result)
{
    QList<MkCountingPlaces::Place> places;
    for (MkAbstractGraphicsItem *item : items) {
        // Only counting items become places; each carries the record it was held at, or -1.
        if (MkCountingPlaces::counts(item))
            places.append({item, recordOf(item)});
    }
    result->outcome = MkCountingPlaces::Result::Carried;
    // With no job file, or nothing counting, there is nothing to carry, and that is success.
    if (filePath.isEmpty() || places.isEmpty())
        return Problem();
    Problem problem;
    if (!isAsKnown(&problem))
        return problem;
    // Records are rebuilt from the known bytes the first time they are needed, e.g. after opened
    // got a record list of the wrong size.
    if (known.records.isEmpty() && known.items > 0) {
        QVector<MkCountingPlaces::Record> records;
        QString reason;
        if (!MkCountingPlaces::index(known.bytes, &records, &reason))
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
    *result = MkCountingPlaces::carry(known.bytes, known.records, places, skipUnmatched, checkOnly);
    // Any outcome other than Carried stops the store, naming the item or reason the carry gave.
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
    // Skipped items are only logged: an unreadable one with its own reason, the others as not in
    // the file or changed.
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
    // The set is replaced, not merged, so an item that stops keeping its text is logged again if
    // it keeps it later.
    textKeptLogged = kept;
    return Problem();
}

MkJobFile::Problem MkJobFile::countsProblem(const QList<MkAbstractGraphicsItem *> &items)
{
    MkCountingPlaces::Result result;
    // checkOnly: the same checks as a store, with nothing prepared to write.
    return carry(items, false, true, &result);
}

MkJobFile::Problem MkJobFile::prepareCounts(const QList<MkAbstractGraphicsItem *> &items, bool skipUnmatched,
                                            Write *write, QList<MkAbstractGraphicsItem *> *notStored)
{
    *write = Write();
    MkCountingPlaces::Result result;
    // The device values as they stand now, on the disk.
    const MkQueueCapture capture;
    const Problem problem = carry(items, skipUnmatched, false, &result);
    // notStored lists every skipped item and is filled even when the carry then fails.
    if (notStored) {
        notStored->clear();
        for (const MkCountingPlaces::Result::Skipped &skipped : qAsConst(result.skipped))
            notStored->append(skipped.item);
    }
    if (problem) {
        qCWarning(lcMk) << "counts not stored:" << problem.text();
        return problem;
    }
    // No text changed: the Write stays empty, and perform and take pass over it.
    if (!result.changed)
        return Problem();
    write->path = filePath;
    write->pieces = result.pieces;
    write->base = known.bytes;
    // The spare buffer of the last pieced write moves into this one and is left empty, so a second
    // prepare before take joins into fresh memory.
    write->joinInto = std::make_shared<QByteArray>(std::move(spare));
    spare = QByteArray();
    write->records = result.records;
    // perform writes only over the file exactly as last read or written.
    write->expected = known.stamp;
    write->job = jobs;
    write->journal = capture.journal();
    return Problem();
}

MkJobFile::Problem MkJobFile::prepareSave(const QByteArray &bytes, const QVector<qint64> &offsets,
                                          const QList<MkAbstractGraphicsItem *> &items, Write *write)
{
    *write = Write();
    if (filePath.isEmpty())
        return Problem();
    Problem problem;
    if (!isAsKnown(&problem, true))
        return problem;
    write->path = filePath;
    write->pieces = QByteArrayList{bytes};
    // Records are placed from the serialiser's offsets, one per item, the last ending at the byte
    // count.
    write->records = MkCountingPlaces::recordsAt(offsets, bytes.size());
    write->expected = known.stamp;
    write->mayBeGone = true;
    write->job = jobs;
    // A document written in slices took its capture when it began.
    write->journal = MkQueueCapture().journal();
    // The counts the items carry (their texts showing the next values).
    QList<MkCountingPlaces::Place> places;
    // Here an item's record is its index in items, the order it was serialised in.
    for (int i = 0; i < items.size(); ++i) {
        if (MkCountingPlaces::counts(items.at(i)))
            places.append({items.at(i), i});
    }
    if (places.isEmpty())
        return Problem();
    // The counts are carried into the bytes just serialised, whose records stand in the order of
    // items.
    const MkCountingPlaces::Result result = MkCountingPlaces::carry(bytes, write->records, places);
    if (result.outcome != MkCountingPlaces::Result::Carried) {
        // What the writer just wrote of the items does not take their counts.
        qCWarning(lcMk) << "the saved document does not take its counts:" << result.reason;
        return fileProblem(Problem::Unreadable, filePath, result.reason);
    }
    // A carry that succeeds replaces the single piece with the carry's pieces, using the
    // serialised bytes as the base.
    write->pieces = result.pieces;
    write->base = bytes;
    write->joinInto = std::make_shared<QByteArray>(std::move(spare));
    spare = QByteArray();
    write->records = result.records;
    return Problem();
}

MkJobFile::Written MkJobFile::perform(const Write &write, const std::function<void()> &beforeReplace)
{
    Written written;
    // An empty Write writes nothing: no problem and no stamp.
    if (write.isEmpty())
        return written;
    // Looked at again just before it is written: a file changed meanwhile takes nothing.
    const MkFileStamp now = MkFileStamp::of(write.path);
    const bool gone = !now.isValid() && !QFileInfo::exists(write.path);
    // A missing file passes only with mayBeGone; an existing one must match expected exactly. A
    // counts store over a file edited outside fails as ChangedOutside before any byte is written.
    if (gone ? !write.mayBeGone : now != write.expected) {
        written.problem = fileProblem(gone ? Problem::Gone : Problem::ChangedOutside, write.path);
        return written;
    }
    // The file as known once written is joined while it is written: a large
    // file is not copied before its write begins.
    QFuture<QByteArray> joined;
    // Only several pieces need joining; the join runs alongside the write, and its result is
    // awaited after the write.
    if (write.pieces.size() > 1)
        joined = QtConcurrent::run([pieces = write.pieces, base = write.base, into = write.joinInto] {
            return joinPieces(pieces, into.get());
        });
    QString error;
    // Before the file changes: what must be on the disk first, and the
    // journal's marker naming the file that holds its frames so far.
    const auto beforeRename = [&write, &beforeReplace] {
        if (beforeReplace)
            beforeReplace();
        MkValueJournal *journal = MkValueJournal::instance();
        QString why;
        // When the marker cannot be made, its reason goes to MkSafeFile::refuseReplacement inside
        // the write.
        if (journal && write.journal.isValid()
            && !journal->markReplacement(write.journal, MkSafeFile::replacement(), &why))
            MkSafeFile::refuseReplacement(why);
    };
    const bool ok = MkDocumentFile::write(write.pieces, write.path, &error, beforeRename);
    // bytes are filled even when the write failed, from the join or from the single piece.
    written.bytes = write.pieces.size() > 1 ? joined.result() : write.pieces.value(0);
    if (!ok) {
        written.problem = fileProblem(Problem::NotWritten, write.path, error);
        return written;
    }
    // The stamp is taken after writing, so known matches the disk as this write left it.
    written.stamp = MkFileStamp::of(write.path);
    return written;
}

MkJobFile::Problem MkJobFile::take(const Write &write, const Written &written,
                                   const QList<MkAbstractGraphicsItem *> &items)
{
    if (write.isEmpty())
        return Problem();
    if (written.problem) {
        qCWarning(lcMk) << "not written:" << written.problem.text();
        return written.problem;
    }
    // Another job since: the file it wrote is not this job's to know.
    if (write.job != jobs || (write.path != filePath && !write.becomesJobFile))
        return Problem();
    // A save under another name makes that name the job's file and restarts the text-kept log.
    if (write.path != filePath) {
        filePath = write.path;
        textKeptLogged.clear();
    }
    known.stamp = written.stamp;
    // A file written in pieces leaves the bytes it was known by for the next to join into.
    if (write.pieces.size() > 1 && written.bytes.constData() != known.bytes.constData())
        spare = known.bytes;
    known.bytes = written.bytes;
    known.records = write.records;
    // The item count follows the records written, not the items list.
    known.items = write.records.size();
    // An empty list keeps the held map as it was; storeCounts passes none.
    if (!items.isEmpty())
        holdItems(items);
    // The journal is told of the write, with its capture and the file's path.
    if (MkValueJournal *journal = MkValueJournal::instance())
        journal->landed(write.journal, filePath);
    qCInfo(lcMk) << "written:" << filePath;
    return Problem();
}

MkJobFile::Problem MkJobFile::storeCounts(const QList<MkAbstractGraphicsItem *> &items, bool skipUnmatched,
                                          QList<MkAbstractGraphicsItem *> *notStored)
{
    Write write;
    if (Problem problem = prepareCounts(items, skipUnmatched, &write, notStored))
        return problem;
    return take(write, perform(write));
}

QString MkJobFile::itemName(QAbstractItemModel *list, MkAbstractGraphicsItem *item)
{
    // A null item is named as a text of the job in general.
    if (!item)
        return tr("a text of the job");
    return askObjectList(list, [item](const MkJobCheck &check) { return check.itemName(item); });
}

QString MkJobFile::itemName(MkAbstractGraphicsItem *item) const
{
    return itemName(objectList.data(), item);
}

QList<MkJobValues::CountingSource> MkJobFile::notHeld(const QList<MkAbstractGraphicsItem *> &items)
{
    QList<MkAbstractGraphicsItem *> counting;
    for (MkAbstractGraphicsItem *item : items) {
        if (MkCountingPlaces::counts(item))
            counting.append(item);
    }
    QList<MkJobValues::CountingSource> lost;
    // An empty path gives an invalid stamp, as does a file that cannot be stamped.
    const MkFileStamp now = filePath.isEmpty() ? MkFileStamp() : MkFileStamp::of(filePath);
    // The journal keeps every device value answered for the file as the
    // program knows it: opened again, the job takes them back.
    const bool journalHolds = MkValueJournal::instance() && now.isValid() && now == known.stamp;
    const auto heldBy = [&lost, journalHolds](MkAbstractGraphicsItem *item, MkVariantText *stored) {
        for (const MkJobValues::CountingSource &source : MkJobValues::notHeld(item, stored)) {
            // A source with device values is not counted as lost while the journal holds them for
            // the file as known.
            if (!(journalHolds && source.deviceValues >= 0))
                lost.append(source);
        }
    };
    // With no file to compare against, every counting item is weighed with no stored text.
    if (counting.isEmpty() || filePath.isEmpty() || (!now.isValid() && !QFileInfo::exists(filePath))) {
        for (MkAbstractGraphicsItem *item : qAsConst(counting))
            heldBy(item, nullptr);
        return lost;
    }
    QByteArray bytes = known.bytes;
    QVector<MkCountingPlaces::Record> records = known.records;
    bool told = true;
    if (!known.stamp.isValid() || now != known.stamp) {
        // Read again: its records are the items' only where as many stand.
        QString reason;
        told = MkDocumentFile::readAll(filePath, &bytes, &reason) && MkCountingPlaces::index(bytes, &records)
            && records.size() == known.items;
        if (!told)
            qCWarning(lcMk).noquote() << QStringLiteral("%1 cannot be told apart from the job: %2")
                                             .arg(QDir::toNativeSeparators(filePath),
                                                  reason.isEmpty() ? QStringLiteral("its items differ") : reason);
    } else if (records.isEmpty() && known.items > 0) {
        // The file is known and unchanged but was never indexed: its known bytes are indexed for
        // this question, and the count must match.
        told = MkCountingPlaces::index(bytes, &records) && records.size() == known.items;
    }
    // The items cannot be matched to the file, so every counting source of theirs is returned.
    if (!told)
        return MkJobValues::countingSources(counting);
    for (MkAbstractGraphicsItem *item : qAsConst(counting)) {
        // recordOf gives -1 for an item not held, and storedText receives it as is.
        const std::unique_ptr<MkTextRecord> stored = MkCountingPlaces::storedText(bytes, records, recordOf(item), item);
        heldBy(item, stored ? stored->variantText() : nullptr);
    }
    return lost;
}

int MkJobFile::itemNumber(MkAbstractGraphicsItem *item) const
{
    return askObjectList(objectList.data(), [item](const MkJobCheck &check) { return check.number(item); });
}

MkJobFile::Problem MkJobFile::itemProblem(Problem::Kind kind, MkAbstractGraphicsItem *item) const
{
    // The words hold the list and item by QPointer. Text made later names the item only while both
    // still exist, and otherwise falls back to a text of the job.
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

MkJobFile::Problem MkJobFile::notWritten(const QString &path, const QString &reason)
{
    return fileProblem(Problem::NotWritten, path, reason);
}

MkJobFile::Problem MkJobFile::fileProblem(Problem::Kind kind, const QString &path, const QString &reason)
{
    const QString name = QDir::toNativeSeparators(path);
    Problem problem;
    problem.kind = kind;
    problem.reason = reason;
    // NotWritten and any other kind get the could-not-be-written text with the reason.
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
