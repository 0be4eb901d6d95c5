#ifndef MKWORKBOOKREAD_H
#define MKWORKBOOKREAD_H

#include "MkMarkDataManagerGlobal.h"

#include <QObject>
#include <QString>

#include <memory>

class MkXlsxDocument;
class QThread;

// One workbook file read beside the screen, in a thread of its own, and
// shared: while any source holds the read of a file, a source opening the
// unchanged file joins it (running or done) instead of reading it again. A
// read nobody holds any more stops.
//     std::shared_ptr<MkWorkbookRead> read = MkWorkbookRead::start(path);
//     connect(read.get(), &MkWorkbookRead::finished, ...);   // read->workbook()
class MKMARKDATAMANAGER_EXPORT MkWorkbookRead : public QObject
{
    Q_OBJECT

public:
    // The read of the file at path as it is now: the one there is, or a
    // new one started. Call from the GUI thread.
    static std::shared_ptr<MkWorkbookRead> start(const QString &path);
    // The same, done before it returns: read in the caller's thread when
    // there is none to join (a running one is waited for).
    static std::shared_ptr<MkWorkbookRead> readNow(const QString &path);

    // Tests: while held, reads beside the screen wait before they begin.
    static void setHeld(bool held);

    // Stops a read still running; it ends within a step of its reading.
    ~MkWorkbookRead() override;

    QString path() const;
    // Whether the read is over, the workbook read or not; thread-safe.
    bool isDone() const;
    // 0 to 100.
    int percent() const;
    // The workbook once done; null before and when the file is none.
    std::shared_ptr<const MkXlsxDocument> workbook() const;
    // Why the file was not read, once done.
    QString errorString() const;

signals:
    // The read is over (emitted in the GUI thread, once).
    void finished();

private:
    struct State;
    explicit MkWorkbookRead(const QString &path);
    static std::shared_ptr<MkWorkbookRead> find(const QString &path);
    // Reads the file, in whichever thread calls it.
    static void read(const std::shared_ptr<State> &state, bool mayBeHeld);

    std::shared_ptr<State> m_state;
    QThread *m_thread = nullptr;
};

#endif // MKWORKBOOKREAD_H
