#ifndef MKJOBSTORE_H
#define MKJOBSTORE_H

#include "MkJobFile.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class MkAbstractGraphicsItem;
class MkDocumentWriter;
class MkWidgetEditor;

// What marking writes of its job, and when, over the job's file (MkJobFile):
// - before a job is sent, what it takes (storeBeforeSend): the counts alone,
//   or, for a login with "Save File" whose document holds what its file
//   does not, the whole job with its counts; one write per mark, made beside
//   the screen's thread (a large document is written in slices first), which
//   the job waits for and the screen does not; the log names what the job
//   takes, on the disk, before the new file replaces the old one;
// - after the job went out: nothing; the file holds the job as it was
//   sent, and a change made since goes with the next mark's store (or the
//   operator's Save, or what closing asks);
// - before a Mark (gate): a login without "Save File" marks only a job
//   whose counting texts its file holds;
// - at closing (MkClosingSave): the job saved whole, or its counts alone
//   (the texts the file cannot take left as it holds them and named to the
//   next start), beside the screen's thread as before a job is sent, once
//   the writes under way are over; no job is stored for meanwhile;
// - once device values are set aside (storeCounts): the counts alone;
// and the words of a refusal, with what helps the login of the moment.
// The main window only wires it to the mark device and the mark page.
class MkJobStore : public QObject
{
    Q_OBJECT

public:
    using Wording = std::function<QString()>;
    // The store's answer: the job may go, or why it may not.
    using Done = std::function<void(bool stored, const Wording &why)>;
    // The job's items as a save writes them (storedItems order of the page
    // that holds them).
    using Items = std::function<QList<MkAbstractGraphicsItem *>()>;

    // Items written in one slice of a whole save.
    static constexpr int SliceMs = 40;
    // The longest a write waits, beside the screen's thread, for the log
    // line naming what its job takes to be on the disk.
    static constexpr int LineOnDiskWaitMs = 5000;

    MkJobStore(MkWidgetEditor *editor, Items items, QObject *parent = nullptr);
    // Waits for a write under way.
    ~MkJobStore() override;

    // Whether the login of the moment may save the job's edits.
    static bool mayStoreEdits();
    // What helps against a problem of the kind, for the login of the moment.
    static QString whatHelps(MkJobFile::Problem::Kind kind, bool mayStoreEdits);

    // Stores what a job takes before it is sent (taken: the items whose
    // texts advanced for it), after the writes under way; done follows once
    // it is written or refused, at once when there is nothing to write (an
    // untitled job, nothing that counts). A refusal also tells refused.
    void storeBeforeSend(const QList<MkAbstractGraphicsItem *> &taken, const Done &done);
    // The job stored for was not sent after all (stopped or refused while
    // or after its store was under way): its texts gave back what they
    // took, and its file takes that back too.
    void jobNotSent();
    // A store or a write under way.
    bool isBusy() const;
    // Waits for the write under way, if any, and takes its outcome.
    void finishWrites();

    // Before a Mark: a login without "Save File" may mark only a job whose
    // counts its file can keep. Empty words: the Mark may go.
    struct Gate
    {
        Wording words;
        // The login's rights alone caused it: another login may lift it.
        bool rightsOnly = false;
    };
    Gate gate(const QList<MkAbstractGraphicsItem *> &markItems);

    // Where the counting sources of the job stand goes into its file,
    // nothing else of it; items the file cannot take are left as it holds
    // them (logged), the others stored.
    void storeCounts(const char *when);

    // Closing: each follows the writes under way, runs beside the screen's
    // thread and calls done once over (at once when nothing is written).
    using Closed = std::function<void(const MkJobFile::Problem &problem)>;
    // The job saved whole, in slices: into its own file as the program
    // knows it (or gone; nothing when untitled) when target is empty, else
    // to target whatever it holds (the operator's Save), which becomes its
    // file.
    void saveAtClosing(const QString &target, const Closed &done);
    // Its counts alone, as storeCounts puts them; the next start tells what
    // was not stored.
    void storeCountsAtClosing(const std::function<void()> &done);
    // The closing save failed (saveProblem): its counts alone, and the next
    // start tells why, and what is lost: the job's changes when its file
    // does not hold them, what of its counts the file does not hold.
    void closingSaveFailed(const MkJobFile::Problem &saveProblem, const std::function<void()> &done);

signals:
    // A job was refused: what it takes could not be stored.
    void refused();
    // A job being saved whole (before it is sent, or at closing): 0 to 100,
    // 100 while its file is written; -1 once its store is over.
    void progress(int percent);

private:
    struct Store;
    struct Whole;
    // A whole save of items: written in slices, made a write by prepare,
    // written beside the screen's thread, then.
    using Prepare = std::function<MkJobFile::Problem(const MkDocumentWriter &, const QList<MkAbstractGraphicsItem *> &,
                                                     MkJobFile::Write *)>;
    void saveWhole(const QList<MkAbstractGraphicsItem *> &items, const QString &path, const Prepare &prepare,
                   const std::function<void(const MkJobFile::Problem &)> &then, const QString &line = QString());
    void writeSlice();
    // line: logged, on the disk before the new file replaces the old one.
    void startWrite(const MkJobFile::Write &write, const QList<MkAbstractGraphicsItem *> &items,
                    const std::function<void(const MkJobFile::Problem &)> &then, const QString &line = QString());
    void written();
    void finish(const std::shared_ptr<Store> &store, const MkJobFile::Problem &problem);
    void restoreCounts();
    // then, once no store or write is under way (now when none is).
    void whenWritten(const std::function<void()> &then);
    void runWhenWritten();
    bool writesUnderWay() const;
    // saveFailed: the closing save's problem; null when closing stores the counts alone.
    void keepCountsAtClosing(const std::shared_ptr<MkJobFile::Problem> &saveFailed,
                             const std::function<void()> &done);
    // What closing lost, judged against the job's file as it stands, for the next start.
    void tellNextStart(const MkJobFile::Problem &problem, const QList<MkAbstractGraphicsItem *> &items,
                       const MkJobFile::Problem *saveFailed);
    // The line naming what a job takes did not reach the disk: said on the screen once a run.
    static void tellLineNotOnDisk();

    QPointer<MkWidgetEditor> editor;
    Items jobItems;
    // The store before sending under way, and the whole save written in slices.
    std::shared_ptr<Store> current;
    std::unique_ptr<MkDocumentWriter> writer;
    std::unique_ptr<Whole> whole;
    QTimer slices;
    // The write beside the screen's thread, and what follows it.
    QFutureWatcher<MkJobFile::Written> writing;
    MkJobFile::Write writeUnderWay;
    // The line the write under way waits for, on the disk or not, when it names
    // one and the log is written to a file.
    QFuture<bool> lineLogged;
    bool lineWatched = false;
    // The items a whole save wrote, which the file's records then hold.
    QList<QPointer<MkAbstractGraphicsItem>> writtenItems;
    std::function<void(const MkJobFile::Problem &)> afterWrite;
    // A job that did not go after its store began: its counts go back once written.
    bool restoreOwed = false;
    // A job's store that follows the writes under way.
    std::function<void()> waitingStore;
    // What closing writes once the writes under way are over.
    std::function<void()> afterWrites;
    bool closing = false;
};

#endif // MKJOBSTORE_H
