#include "MkJobStore.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDocumentWriter.h"
#include "MkDrawEngineLib.h"
#include "MkGraphicsDocument.h"
#include "MkJobValues.h"
#include "MkLogMag.h"
#include "MkLogging.h"
#include "MkMessageHandler.h"
#include "MkNextStartNotice.h"
#include "MkOperatorNotice.h"
#include "MkPermissionTable.h"
#include "MkQueueCapture.h"
#include "MkRights.h"
#include "MkShapeManager.h"
#include "MkSystemError.h"
#include "MkWidgetEditor.h"

#include <QtConcurrent>

MK_LOGGING_CATEGORY(MkJobStore)

struct MkJobStore::Store
{
    Done done;
    // What it takes, as the log names it before the file is written.
    QString line;
    // The job was stopped meanwhile: nothing is said for it.
    bool stopped = false;
};

struct MkJobStore::Whole
{
    // The items written, in their order.
    QList<QPointer<MkAbstractGraphicsItem>> items;
    // The file it goes to, as its problems name it.
    QString path;
    Prepare prepare;
    std::function<void(const MkJobFile::Problem &)> then;
    QString line;
    // The device values as the save began: every slice writes them so.
    MkQueueCapture capture;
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

// The items still there.
QList<MkAbstractGraphicsItem *> present(const QList<QPointer<MkAbstractGraphicsItem>> &kept)
{
    QList<MkAbstractGraphicsItem *> items;
    for (const QPointer<MkAbstractGraphicsItem> &item : kept) {
        if (item)
            items.append(item.data());
    }
    return items;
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
    // What closing writes is the last: no job goes out meanwhile.
    if (closing) {
        done(false, [] { return tr("the program is closing"); });
        return;
    }
    // The file as the writes under way leave it (a job that did not go gives
    // its numbers back first): the store follows them, the screen waits for
    // none of them.
    if (writesUnderWay()) {
        const QList<QPointer<MkAbstractGraphicsItem>> items = guarded(taken);
        waitingStore = [this, items, done] { storeBeforeSend(present(items), done); };
        return;
    }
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
    current = store;
    const auto prepare = [this](const MkDocumentWriter &written, const QList<MkAbstractGraphicsItem *> &items,
                                MkJobFile::Write *write) {
        return editor->jobFile().prepareSave(written.bytes(), written.offsets(), items, write);
    };
    saveWhole(jobItems(), file.path(), prepare, [this, store](const MkJobFile::Problem &problem) {
        // The file holds the document as it stands: nothing is owed.
        if (!problem && editor)
            editor->markSaved();
        finish(store, problem);
    }, store->line);
}

void MkJobStore::saveWhole(const QList<MkAbstractGraphicsItem *> &items, const QString &path, const Prepare &prepare,
                           const std::function<void(const MkJobFile::Problem &)> &then, const QString &line)
{
    whole.reset(new Whole{guarded(items), path, prepare, then, line});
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
    const std::unique_ptr<Whole> save = std::move(whole);
    QList<MkAbstractGraphicsItem *> items;
    if (done->failed() || !stillThere(save->items, &items) || !editor) {
        const QString why = done->failed() ? done->problem() : tr("an item of the job went while it was saved");
        save->then(MkJobFile::notWritten(save->path, why));
        runWhenWritten();
        return;
    }
    emit progress(100);
    MkJobFile::Write write;
    const MkJobFile::Problem problem = save->prepare(*done, items, &write);
    if (problem || write.isEmpty()) {
        save->then(problem);
        runWhenWritten();
        return;
    }
    startWrite(write, items, save->then, save->line);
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
    // Without a log manager no line goes to a file: nothing to tell.
    lineWatched = named && MkLogMag::current();
    lineLogged = logged;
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
    // The write waited for the line before its file replaced the old one.
    if (lineWatched && lineLogged.isFinished() && !lineLogged.result())
        tellLineNotOnDisk();
    lineWatched = false;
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
            runWhenWritten();
        }, Qt::QueuedConnection);
    else
        runWhenWritten();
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
    if (waitingStore) {
        // Its store did not begin: nothing of it was written.
        waitingStore = nullptr;
        return;
    }
    if (current) {
        current->stopped = true;
        current.reset();
        emit progress(-1);
        if (writer) {
            // Nothing written yet: nothing to take back.
            writer.reset();
            whole.reset();
            slices.stop();
            runWhenWritten();
            return;
        }
    }
    // What the store wrote (or writes now) goes back once written.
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
    if (editor->jobFile().prepareCounts(jobItems(), true, &write) || write.isEmpty()) {
        runWhenWritten();
        return;
    }
    qCInfo(lcMk) << "the job was not sent: its numbers go back into its file";
    startWrite(write, {}, [](const MkJobFile::Problem &problem) {
        if (problem)
            qCWarning(lcMk) << "the numbers of a job not sent did not go back into its file:" << problem.text();
    });
}

bool MkJobStore::isBusy() const
{
    return current || waitingStore || writesUnderWay() || writing.isRunning();
}

bool MkJobStore::writesUnderWay() const
{
    return writer || !writeUnderWay.isEmpty() || restoreOwed;
}

void MkJobStore::whenWritten(const std::function<void()> &then)
{
    if (writesUnderWay()) {
        afterWrites = then;
        return;
    }
    then();
}

void MkJobStore::runWhenWritten()
{
    if ((!afterWrites && !waitingStore) || writesUnderWay())
        return;
    // Next turn: not from within the write's own report.
    QMetaObject::invokeMethod(this, [this] {
        if (writesUnderWay())
            return;
        // A job's store first: what closing writes comes last.
        if (waitingStore) {
            const std::function<void()> store = std::move(waitingStore);
            waitingStore = nullptr;
            store();
        }
        if (!afterWrites || writesUnderWay())
            return;
        const std::function<void()> then = std::move(afterWrites);
        afterWrites = nullptr;
        then();
    }, Qt::QueuedConnection);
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
    if (mayStoreEdits())
        return gate;
    finishWrites();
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

void MkJobStore::storeCounts(const char *when)
{
    finishWrites();
    // Items the file cannot take leave the others stored.
    const MkJobFile::Problem problem = editor->jobFile().storeCounts(jobItems(), true);
    if (problem)
        qCWarning(lcMk) << when << ": the job's counts were not stored:" << problem.text();
}

void MkJobStore::saveAtClosing(const QString &target, const Closed &done)
{
    closing = true;
    const auto over = [this, target, done](const MkJobFile::Problem &problem) {
        if (!problem && editor) {
            if (target.isEmpty())
                editor->markSaved();
            else
                editor->savedTo(target);
        }
        closing = false;
        emit progress(-1);
        done(problem);
    };
    whenWritten([this, target, over] {
        const QString path = target.isEmpty() && editor ? editor->jobFile().path() : target;
        if (path.isEmpty()) {
            // Untitled: nothing to save in place.
            over(MkJobFile::Problem());
            return;
        }
        const auto prepare = [this, target](const MkDocumentWriter &written, const QList<MkAbstractGraphicsItem *> &,
                                            MkJobFile::Write *write) {
            MkJobFile &file = editor->jobFile();
            if (target.isEmpty())
                return file.prepareSave(written.bytes(), written.offsets(), {}, write);
            file.prepareSaveAs(target, written.bytes(), written.offsets(), write);
            return MkJobFile::Problem();
        };
        saveWhole(jobItems(), path, prepare, over);
    });
}

void MkJobStore::storeCountsAtClosing(const std::function<void()> &done)
{
    keepCountsAtClosing(nullptr, done);
}

void MkJobStore::closingSaveFailed(const MkJobFile::Problem &saveProblem, const std::function<void()> &done)
{
    keepCountsAtClosing(std::make_shared<MkJobFile::Problem>(saveProblem), done);
}

void MkJobStore::keepCountsAtClosing(const std::shared_ptr<MkJobFile::Problem> &saveFailed,
                                     const std::function<void()> &done)
{
    closing = true;
    whenWritten([this, saveFailed, done] {
        if (!editor) {
            closing = false;
            done();
            return;
        }
        // Items the file cannot take leave the others stored.
        const QList<MkAbstractGraphicsItem *> items = jobItems();
        MkJobFile::Write write;
        const MkJobFile::Problem prepared = editor->jobFile().prepareCounts(items, true, &write);
        const QList<QPointer<MkAbstractGraphicsItem>> all = guarded(items);
        const auto over = [this, saveFailed, done, all](const MkJobFile::Problem &problem) {
            if (problem)
                qCWarning(lcMk) << (saveFailed ? "closing, the save failed" : "closing")
                                << ": the job's counts were not stored:" << problem.text();
            if (editor)
                tellNextStart(problem, present(all), saveFailed.get());
            closing = false;
            emit progress(-1);
            done();
        };
        if (prepared || write.isEmpty()) {
            over(prepared);
            return;
        }
        emit progress(100);
        startWrite(write, {}, over);
    });
}

void MkJobStore::tellNextStart(const MkJobFile::Problem &problem, const QList<MkAbstractGraphicsItem *> &items,
                               const MkJobFile::Problem *saveFailed)
{
    MkJobFile &file = editor->jobFile();
    if (file.path().isEmpty())
        return;
    // Only what the file on the disk does not hold is lost.
    QList<MkNextStartNotice::Lost> lost;
    for (const MkJobValues::CountingSource &source : file.notHeld(items)) {
        if (source.deviceValues == 0)
            continue;
        lost << MkNextStartNotice::Lost{file.itemNumber(source.item),
                                        QString::fromLatin1(ShapeType2String(source.item->getShapeType())),
                                        source.sourceName, source.deviceValues};
    }
    if (!saveFailed && lost.isEmpty())
        return;
    // Nobody is left to read it now: the next start tells it, worded then.
    MkNextStartNotice::Closing told;
    told.jobFile = file.path();
    told.saveFailed = saveFailed != nullptr;
    told.changesLost = saveFailed && editor->hasUnsavedChanges();
    switch (problem.kind) {
    case MkJobFile::Problem::None:
    case MkJobFile::Problem::NotInFile:
    case MkJobFile::Problem::Changed:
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
    case MkJobFile::Problem::NotWritten:
        told.cause = MkNextStartNotice::Cause::NotWritten;
        break;
    }
    told.reason = saveFailed && !saveFailed->reason.isEmpty() ? saveFailed->reason : problem.reason;
    told.systemError = MkSystemError::number(told.reason);
    told.lost = lost;
    MkNextStartNotice::notStoredAtClosing(told);
}

void MkJobStore::tellLineNotOnDisk()
{
    static bool told = false;
    if (told)
        return;
    told = true;
    MkOperatorNotice::postToRead([] {
        return tr("The log line naming the numbers and values a job takes did not reach the disk before the job's "
                  "file was written: after a power cut, the log may not name all that was marked. The disk of the "
                  "program folder may be full or failing.");
    });
}
