#ifndef MKVALUEJOURNAL_H
#define MKVALUEJOURNAL_H

#include "MkMarkDataManagerGlobal.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class MkValueJournalWriter;

// Where the frames device sources receive are kept before they are answered:
// one small file per job in the program folder's "journal" folder, appended
// and synced in groups on a thread of its own. A frame is queued for marks,
// and its "ok" sent, only once it is on the disk; one the disk does not take
// is dropped and never answered (the device sends it again).
//
// A store of the job captures how far the journal is on the disk; before its
// file replaces the job's, a marker naming that file (MkFileStamp::identity)
// and how far it holds goes into the journal. Opening the job reads back the
// frames after the latest marker naming the file opened: what the file does
// not hold. A file changed outside the program matches no marker: nothing
// is read back, and the journal is kept aside and named.
//     MkValueJournal::open(folder);                    // at start
//     journal->setJob(path, identity, replayed);       // a job opened
//     const qint64 seq = MkValueJournal::newSeq();     // a frame came
//     journal->append(seq, frame);
//     journal->whenOnDisk(seq, reply);
//     const auto capture = journal->capture();         // a store begins
//     journal->markReplacement(capture, temp);         // before its rename
//     journal->landed(capture, path);                  // after it
class MKMARKDATAMANAGER_EXPORT MkValueJournal : public QObject
{
    Q_OBJECT

public:
    // One frame as kept: the device it came from (as sources name it,
    // "Udp 127.0.0.1:6002") and its fields, or the clear command.
    struct Frame
    {
        QString device;
        bool clear = false;
        QVector<QString> fields;
    };
    // How far a store holds the journal: the frames on the disk when its
    // job was captured.
    struct Capture
    {
        quint64 file = 0;
        quint64 through = 0;
        bool isValid() const { return file != 0; }
    };
    // The frames a job's file does not hold.
    struct Replay
    {
        QList<Frame> frames;
        // Frames kept for another state of the file (changed outside the
        // program): not read back; the journal holding them.
        int unmatched = 0;
        QString keptAside;
    };

    // A journal past this size is rewritten without what the job's file holds.
    static constexpr qint64 compactBytes = 256 * 1024;

    // The program's journal, in folder; every device value is kept in it
    // from now on. Untitled jobs are kept in "untitled.values"; what an
    // earlier run left there is kept aside (leftFromUntitled).
    static MkValueJournal *open(const QString &folder);
    // The journal opened; null when none was (values are then answered at once).
    static MkValueJournal *instance();
    // Writes what is queued and ends the journal.
    static void close();

    // Every frame a device source takes gets the next number, journal or not.
    static qint64 newSeq();
    // Whether frame seq is on the disk (or needs not be: no journal).
    static bool isOnDisk(qint64 seq);

    // The job whose frames are kept: the document read from path (identity:
    // its MkFileStamp::identity as read), holding replayed, the frames read
    // back into it. An empty path: an untitled document.
    void setJob(const QString &path, const QByteArray &identity, const QList<Frame> &replayed);
    QString jobPath() const;

    // Keeps a frame numbered seq (newSeq).
    void append(qint64 seq, const Frame &frame);
    // An untitled job is never stored: its journal is begun again from
    // what the devices hold (held) every untitledFrames frames.
    static constexpr int untitledFrames = 4096;
    void setHeldFrames(const std::function<QList<Frame>()> &held);
    // then, on the GUI thread once frame seq is on the disk (at once when it
    // is); never when the disk did not take it.
    void whenOnDisk(qint64 seq, const std::function<void()> &then);

    // How far the journal is on the disk: what a store now holds.
    Capture capture() const;
    // On the store's writing thread, once the file that replaces the job's
    // is written (temporary): the marker naming it, on the disk before the
    // rename. False, with the reason, when it could not be kept.
    bool markReplacement(const Capture &capture, const QString &temporary, QString *error = nullptr);
    // The store's file replaced the one at path (it became the job's, a
    // name saved to included): the frames it holds are dropped when the
    // journal has grown.
    void landed(const Capture &capture, const QString &path);

    // readFor in the journal's folder.
    Replay readBack(const QString &path, const QByteArray &identity) const;
    // The frames the file at path (identity as read) does not hold, from its
    // journal in folder (or, after a save to a new name that ended before
    // its journal followed it, any journal naming the file).
    static Replay readFor(const QString &folder, const QString &path, const QByteArray &identity);
    // The journal file of a job (an empty path: the untitled one).
    static QString fileFor(const QString &folder, const QString &path);
    // What an earlier run left of an untitled job, kept aside at open: its
    // file and how many frames; empty when nothing.
    static QString leftFromUntitled(int *frames = nullptr);

    // Test seam: each write of the journal's file fails with this reason
    // while it is set.
    static void failWrites(const QString &reason);

signals:
    // Frames of a device the disk did not take: dropped, not answered.
    void sigNotKept(const QString &device, int frames, const QString &reason);
    // The frames of these numbers are not kept: whoever holds them drops them.
    void sigDropped(const QSet<qint64> &seqs);
    // Frames went on the disk: values may be marked now.
    void sigOnDisk();

private:
    friend class MkValueJournalWriter;
    explicit MkValueJournal(const QString &folder);
    ~MkValueJournal() override;

    void synced(quint64 file, quint64 index, qint64 lastSeq);
    void failed(const QList<qint64> &seqs, const QStringList &devices, const QString &reason);
    void switchTo(const QString &path, const QByteArray &identity, const QList<Frame> &frames);

    QString folder;
    QString job;
    std::unique_ptr<MkValueJournalWriter> writer;
    // The file being appended to (a new number with each switch), the
    // index of its last frame queued, and of its last frame on the disk.
    quint64 file = 0;
    quint64 lastIndex = 0;
    quint64 syncedIndex = 0;
    QSet<qint64> pending;
    std::function<QList<Frame>()> heldFrames;
    int untitledAppends = 0;
    struct Waiter
    {
        qint64 seq;
        std::function<void()> then;
    };
    QList<Waiter> waiters;
};

#endif // MKVALUEJOURNAL_H
