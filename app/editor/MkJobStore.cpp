#include "MkJobStore.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDocumentWriter.h"
#include "MkDrawEngineLib.h"
#include "MkGraphicsDocument.h"
#include "MkJobValues.h"
#include "MkLogging.h"
#include "MkMessageHandler.h"
#include "MkNextStartNotice.h"
#include "MkPermissionTable.h"
#include "MkRights.h"
#include "MkShapeManager.h"
#include "MkWidgetEditor.h"

#include <QtConcurrent>

MK_LOGGING_CATEGORY(MkJobStore)

struct MkJobStore::Store
{
    // The items a whole save writes, in their order.
    QList<QPointer<MkAbstractGraphicsItem>> items;
    Done done;
    // What it takes, as the log names it before the file is written.
    QString line;
    // The job was stopped meanwhile: nothing is said for it.
    bool stopped = false;
};

namespace {
QList<QPointer<MkAbstractGraphicsItem>> guarded(const QList<MkAbstractGraphicsItem *> &items)
{
    QList<QPointer<MkAbstractGraphicsItem>> kept;
    kept.reserve(items.size());
    for (MkAbstractGraphicsItem *item : items)
        kept.append(item);
    return kept;
}

// The items still there; false when one has gone.
bool stillThere(const QList<QPointer<MkAbstractGraphicsItem>> &kept, QList<MkAbstractGraphicsItem *> *items)
{
    items->clear();
    for (const QPointer<MkAbstractGraphicsItem> &item : kept) {
        if (!item)
            return false;
        items->append(item.data());
    }
    return true;
}
} // namespace

MkJobStore::MkJobStore(MkWidgetEditor *editor, Items items, QObject *parent)
    : QObject(parent)
    , editor(editor)
    , jobItems(std::move(items))
{
    slices.setSingleShot(true);
    slices.setInterval(0);
    connect(&slices, &QTimer::timeout, this, &MkJobStore::writeSlice);
    connect(&writing, &QFutureWatcher<MkJobFile::Written>::finished, this, &MkJobStore::written);
}

MkJobStore::~MkJobStore()
{
    writing.waitForFinished();
}

bool MkJobStore::mayStoreEdits()
{
    return MkRights::allows(QLatin1String(MkPermissionTable::SaveFile));
}

QString MkJobStore::whatHelps(MkJobFile::Problem::Kind kind, bool mayStoreEdits)
{
    // Only what the login of the moment may do is offered.
    const bool mayOpen = MkRights::allows(QLatin1String(MkPermissionTable::OpenFile));
    const bool mayUndo = MkRights::allows(QLatin1String(MkPermissionTable::Undo));
    switch (kind) {
    case MkJobFile::Problem::NotInFile:
    case MkJobFile::Problem::Changed:
        if (mayStoreEdits)
            return tr("Save the job.");
        if (mayUndo && mayOpen)
            return tr("Undo the change, open the job again, or have it saved by an account that may save files.");
        if (mayUndo)
            return tr("Undo the change, or have the job saved by an account that may save files.");
        if (mayOpen)
            return tr("Open the job again, or have it saved by an account that may save files.");
        return tr("Have the job saved by an account that may save files.");
    case MkJobFile::Problem::Gone:
        return mayStoreEdits ? tr("Save the job.") : tr("Have the job saved by an account that may save files.");
    case MkJobFile::Problem::ChangedOutside:
    case MkJobFile::Problem::Unreadable:
        if (mayStoreEdits)
            return mayOpen ? tr("Open the job again, or save it.") : tr("Save the job.");
        return mayOpen ? tr("Open the job again, or have it saved by an account that may save files.")
                       : tr("Have the job saved by an account that may save files.");
    case MkJobFile::Problem::NotWritten:
    case MkJobFile::Problem::None:
        break;
    }
    return tr("The next Mark tries again.");
}

void MkJobStore::storeBeforeSend(const QList<MkAbstractGraphicsItem *> &taken, const Done &done)
{
    // The file as the write before this one left it (a job stopped while
    // its numbers were stored gives them back first).
    finishWrites();
    MkJobFile &file = editor->jobFile();
    if (file.path().isEmpty()) {
        done(true, Wording());
        return;
    }
    auto store = std::make_shared<Store>();
    store->done = done;
    store->line = MkJobValues::takenLine(file.path(), taken);
    // A job whose document holds what its file does not is saved whole,
    // with its counts, by a login that may save it; otherwise its counts
    // alone go into the file.
    bool whole = mayStoreEdits() && editor->hasUnsavedChanges();
    if (!whole) {
        MkJobFile::Write write;
        const MkJobFile::Problem problem = file.prepareCounts(taken, false, &write);
        if (problem && mayStoreEdits() && problem.mendedBySave()) {
            qCInfo(lcMk) << "the job is saved whole before it is sent:" << problem.text();
            whole = true;
        } else if (problem || write.isEmpty()) {
            if (!problem && !store->line.isEmpty())
                qCInfo(lcMk).noquote() << store->line;
            finish(store, problem);
            return;
        } else {
            current = store;
            startWrite(write, {}, [this, store](const MkJobFile::Problem &problem) { finish(store, problem); },
                       store->line);
            return;
        }
    }
    const QList<MkAbstractGraphicsItem *> items = jobItems();
    store->items = guarded(items);
    current = store;
    writer.reset(new MkDocumentWriter(*editor->document()->itemMag(), items));
    emit progress(0);
    slices.start();
}

void MkJobStore::writeSlice()
{
    if (!writer)
        return;
    if (writer->step(QDeadlineTimer(SliceMs))) {
        emit progress(writer->progress());
        slices.start();
        return;
    }
    const std::unique_ptr<MkDocumentWriter> done = std::move(writer);
    const std::shared_ptr<Store> store = current;
    if (!store)
        return;
    MkJobFile &file = editor->jobFile();
    QList<MkAbstractGraphicsItem *> items;
    if (done->failed() || !stillThere(store->items, &items)) {
        const QString why = done->failed() ? done->problem() : tr("an item of the job went while it was saved");
        MkJobFile::Problem problem;
        problem.kind = MkJobFile::Problem::NotWritten;
        problem.reason = why;
        const QString path = QDir::toNativeSeparators(file.path());
        problem.words = [path, why] { return tr("the job file %1 could not be written: %2").arg(path, why); };
        finish(store, problem);
        return;
    }
    emit progress(100);
    MkJobFile::Write write;
    if (const MkJobFile::Problem problem = file.prepareSave(done->bytes(), done->offsets(), items, &write)) {
        finish(store, problem);
        return;
    }
    startWrite(write, items, [this, store](const MkJobFile::Problem &problem) {
        // The file holds the document as it stands: nothing is owed.
        if (!problem && editor)
            editor->markSaved();
        finish(store, problem);
    }, store->line);
}

void MkJobStore::startWrite(const MkJobFile::Write &write, const QList<MkAbstractGraphicsItem *> &items,
                            const std::function<void(const MkJobFile::Problem &)> &then, const QString &line)
{
    writeUnderWay = write;
    writtenItems = guarded(items);
    afterWrite = then;
    // A power cut from the write on leaves numbers unmarked: the log names
    // them on the disk before the file takes them, so that every gap can be
    // read back. The line goes there while the file's new bytes do.
    const bool named = !line.isEmpty();
    QFuture<bool> logged;
    if (named)
        logged = QtConcurrent::run([line] { return MkMessageHandler::logOnDisk(lcMk(), line, LineOnDiskWaitMs); });
    writing.setFuture(QtConcurrent::run([write, named, logged] {
        return MkJobFile::perform(write, [named, logged] {
            if (named && !logged.result())
                qCWarning(lcMk) << "the line naming what the job takes is not on the disk yet; its file is written";
        });
    }));
}

void MkJobStore::written()
{
    if (writeUnderWay.isEmpty())
        return;
    const MkJobFile::Write write = writeUnderWay;
    writeUnderWay = MkJobFile::Write();
    QList<MkAbstractGraphicsItem *> items;
    const bool whole = !writtenItems.isEmpty();
    if (whole && !stillThere(writtenItems, &items))
        items.clear();
    writtenItems.clear();
    const MkJobFile::Problem problem = editor ? editor->jobFile().take(write, writing.result(), items)
                                              : writing.result().problem;
    const auto then = std::move(afterWrite);
    afterWrite = nullptr;
    if (then)
        then(problem);
    // Next turn: not from within the watcher's own report.
    if (restoreOwed)
        QMetaObject::invokeMethod(this, [this] {
            if (restoreOwed && writeUnderWay.isEmpty())
                restoreCounts();
        }, Qt::QueuedConnection);
}

void MkJobStore::finish(const std::shared_ptr<Store> &store, const MkJobFile::Problem &problem)
{
    if (current == store)
        current.reset();
    emit progress(-1);
    if (store->stopped)
        return;
    if (!problem) {
        store->done(true, Wording());
        return;
    }
    // What helps is told for the login of the moment.
    const Wording why = [problem] {
        return tr("%1. Nothing was sent and marking has stopped. %2")
            .arg(problem.text(), whatHelps(problem.kind, mayStoreEdits()));
    };
    store->done(false, why);
    emit refused();
}

void MkJobStore::jobNotSent()
{
    if (!current)
        return;
    current->stopped = true;
    current.reset();
    emit progress(-1);
    if (writer) {
        // Nothing written yet: nothing to take back.
        writer.reset();
        slices.stop();
        return;
    }
    // What the write under way stores goes back once it is written.
    restoreOwed = true;
    if (writeUnderWay.isEmpty())
        restoreCounts();
}

void MkJobStore::restoreCounts()
{
    restoreOwed = false;
    if (!editor)
        return;
    MkJobFile::Write write;
    if (editor->jobFile().prepareCounts(jobItems(), true, &write) || write.isEmpty())
        return;
    qCInfo(lcMk) << "the job was not sent: its numbers go back into its file";
    startWrite(write, {}, [](const MkJobFile::Problem &problem) {
        if (problem)
            qCWarning(lcMk) << "the numbers of a job not sent did not go back into its file:" << problem.text();
    });
}

bool MkJobStore::isBusy() const
{
    return current || writer || writing.isRunning() || !writeUnderWay.isEmpty() || restoreOwed;
}

void MkJobStore::finishWrites()
{
    for (;;) {
        if (!writeUnderWay.isEmpty()) {
            writing.waitForFinished();
            written();
        } else if (restoreOwed) {
            restoreCounts();
            if (writeUnderWay.isEmpty())
                break;
        } else {
            break;
        }
    }
}

MkJobStore::Gate MkJobStore::gate(const QList<MkAbstractGraphicsItem *> &markItems)
{
    Gate gate;
    finishWrites();
    if (mayStoreEdits())
        return gate;
    const MkJobFile::Problem problem = editor->jobFile().countsProblem(markItems);
    if (!problem)
        return gate;
    qCWarning(lcMk) << "Mark refused: the counts cannot be kept:" << problem.text();
    // A change the file does not hold is refused for this login's rights
    // alone: one that may save files saves the job whole, and the reason
    // goes with the login. Any other is worded for the login of the moment.
    gate.rightsOnly = problem.mendedBySave();
    gate.words = [problem] {
        if (mayStoreEdits())
            return tr("Not marked: %1. %2").arg(problem.text(), whatHelps(problem.kind, true));
        return tr("Not marked: %1, and this account may not save the job: the next start would mark its "
                  "numbers again. %2")
            .arg(problem.text(), whatHelps(problem.kind, false));
    };
    return gate;
}

void MkJobStore::storeCounts(const char *when, bool closing)
{
    keepCounts(when, closing, false);
}

void MkJobStore::closingSaveFailed()
{
    keepCounts("closing, the save failed", true, true);
}

void MkJobStore::keepCounts(const char *when, bool closing, bool changesLost)
{
    finishWrites();
    // Items the file cannot take leave the others stored.
    MkJobFile &file = editor->jobFile();
    const QList<MkAbstractGraphicsItem *> items = jobItems();
    QList<MkAbstractGraphicsItem *> notStored;
    const MkJobFile::Problem problem = file.storeCounts(items, true, &notStored);
    if (problem)
        qCWarning(lcMk) << when << ": the job's counts were not stored:" << problem.text();
    if (!closing || file.path().isEmpty() || (!changesLost && !problem && notStored.isEmpty()))
        return;
    // Nobody is left to read it now: the next start tells it, worded then.
    MkNextStartNotice::Closing told;
    told.jobFile = file.path();
    told.changesLost = changesLost;
    switch (problem.kind) {
    case MkJobFile::Problem::None:
        break;
    case MkJobFile::Problem::ChangedOutside:
        told.cause = MkNextStartNotice::Cause::ChangedOutside;
        break;
    case MkJobFile::Problem::Gone:
        told.cause = MkNextStartNotice::Cause::Gone;
        break;
    case MkJobFile::Problem::Unreadable:
        told.cause = MkNextStartNotice::Cause::Unreadable;
        break;
    default:
        told.cause = MkNextStartNotice::Cause::NotWritten;
        break;
    }
    told.reason = problem.reason;
    for (const MkJobValues::CountingSource &source : MkJobValues::countingSources(problem ? items : notStored)) {
        // A device with nothing waiting lost nothing.
        if (source.deviceValues == 0)
            continue;
        told.lost << MkNextStartNotice::Lost{file.itemNumber(source.item),
                                             QString::fromLatin1(ShapeType2String(source.item->getShapeType())),
                                             source.sourceName, source.deviceValues};
    }
    MkNextStartNotice::notStoredAtClosing(told);
}
