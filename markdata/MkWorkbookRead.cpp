/*
 * Shares workbook reads between sources through a static table keyed by canonical path, holding
 * each read's file size, modification time and a weak pointer, so a read lives only as long as
 * some caller's shared pointer. start and readNow first look for a live read of the unchanged
 * file; otherwise they make one, run read() on a low-priority thread or in the caller, and record
 * it. The reading thread and the object share State: the thread writes workbook and error and then
 * sets done, and the accessors return them only once done is seen. The destructor sets stop and
 * waits for the thread.
 */
#include "MkWorkbookRead.h"

#include "MkLogging.h"
#include "MkXlsxDocument.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <atomic>

MK_LOGGING_CATEGORY(MkWorkbookRead)

// What the reading thread and the read share.
struct MkWorkbookRead::State
{
    QString path;
    // Set by the destructor; the progress callback returns false once it is set, which ends the
    // parse.
    std::atomic_bool stop{false};
    std::atomic_int percent{0};
    std::atomic_bool done{false};
    // Written before done is set, read after.
    std::shared_ptr<const MkXlsxDocument> workbook;
    QString error;
};

namespace {
// Read by reading threads while the GUI thread sets it, hence atomic.
std::atomic_bool s_held{false};

// The reads there are, by file: a file read again only once it changed or
// nobody holds its read any more.
struct Known
{
    qint64 size = -1;
    QDateTime modified;
    std::weak_ptr<MkWorkbookRead> read;
};

QHash<QString, Known> &s_known()
{
    static QHash<QString, Known> known;
    return known;
}

// What a read found, in the log: once it is done, in the GUI thread.
void logOutcome(const QString &path, const std::shared_ptr<const MkXlsxDocument> &workbook, const QString &error)
{
    if (workbook) {
        qCInfo(lcMk) << "workbook read:" << path << workbook->sheetNames().size() << "sheets";
        for (const QString &warning : workbook->warnings())
            qCWarning(lcMk).noquote() << warning;
    } else if (!error.isEmpty()) {
        qCWarning(lcMk).noquote() << "workbook not opened:" << path << error;
    }
}

// canonicalFilePath is empty for a file that does not exist, so the absolute path is used then;
// two spellings of an existing file share one key.
QString keyOf(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}
} // namespace

MkWorkbookRead::MkWorkbookRead(const QString &path)
    : m_state(std::make_shared<State>())
{
    m_state->path = path;
    const QFileInfo info(path);
    QHash<QString, Known> &known = s_known();
    // Entries whose read nobody holds are dropped on each new read; the insert below replaces any
    // older entry for the same key, such as one for the file before it changed.
    for (auto it = known.begin(); it != known.end();) {
        if (it->read.expired())
            it = known.erase(it);
        else
            ++it;
    }
    // Not yet held: the caller makes the pointer that holds it.
    known.insert(keyOf(path), {info.size(), info.lastModified(), {}});
}

MkWorkbookRead::~MkWorkbookRead()
{
    // Set before the wait so the reading thread's next progress check stops it.
    m_state->stop = true;
    if (!m_thread)
        return;
    // The reading looks at the stop every few thousand cells or 64 KiB
    // unpacked: its thread, and the file it holds open, are gone at once.
    m_thread->wait();
    delete m_thread;
}

std::shared_ptr<MkWorkbookRead> MkWorkbookRead::find(const QString &path)
{
    const QFileInfo info(path);
    const auto known = s_known().constFind(keyOf(path));
    // A size or modification time unlike the recorded ones means the file changed, so no read is
    // joined; lock() gives null once nobody holds the read.
    if (known == s_known().constEnd() || known->size != info.size() || known->modified != info.lastModified())
        return nullptr;
    return known->read.lock();
}

std::shared_ptr<MkWorkbookRead> MkWorkbookRead::start(const QString &path)
{
    if (std::shared_ptr<MkWorkbookRead> known = find(path))
        return known;
    std::shared_ptr<MkWorkbookRead> made(new MkWorkbookRead(path));
    s_known()[keyOf(path)].read = made;
    const std::shared_ptr<State> state = made->m_state;
    // The thread captures only the State, which its shared pointer keeps alive for the thread.
    made->m_thread = QThread::create([state] { read(state, true); });
    MkWorkbookRead *self = made.get();
    // With self as context the slot runs in self's thread, the GUI one, after the reading thread
    // ends; it logs the outcome and emits finished there.
    connect(made->m_thread, &QThread::finished, self, [self] {
        logOutcome(self->m_state->path, self->m_state->workbook, self->m_state->error);
        emit self->finished();
    });
    made->m_thread->start(QThread::LowPriority);
    return made;
}

std::shared_ptr<MkWorkbookRead> MkWorkbookRead::readNow(const QString &path)
{
    if (std::shared_ptr<MkWorkbookRead> known = find(path)) {
        // A read begun by start is waited for, so it is done when returned.
        if (known->m_thread)
            known->m_thread->wait();
        return known;
    }
    std::shared_ptr<MkWorkbookRead> made(new MkWorkbookRead(path));
    s_known()[keyOf(path)].read = made;
    // With mayBeHeld false a read in the caller's thread never waits on setHeld.
    read(made->m_state, false);
    logOutcome(path, made->m_state->workbook, made->m_state->error);
    return made;
}

void MkWorkbookRead::setHeld(bool held)
{
    s_held = held;
}

void MkWorkbookRead::read(const std::shared_ptr<State> &state, bool mayBeHeld)
{
    // A 2 ms poll; stop ends the wait too, so a read dropped while held never opens the file.
    while (mayBeHeld && s_held && !state->stop)
        QThread::msleep(2);
    QFile file(state->path);
    if (!file.open(QIODevice::ReadOnly)) {
        state->error = file.errorString();
    } else {
        const MkXlsxDocument::Progress progress = [state](int percent) {
            state->percent = percent;
            return !state->stop;
        };
        auto workbook = std::make_shared<const MkXlsxDocument>(&file, progress);
        if (workbook->isLoaded()) {
            state->workbook = workbook;
        } else if (!workbook->wasStopped()) {
            state->error = workbook->errorString();
            if (state->error.isEmpty())
                state->error = QStringLiteral("not a workbook");
        }
    }
    // percent reaches 100 and done is set on every path, read or not; done comes last, after
    // workbook and error are written.
    state->percent = 100;
    state->done = true;
}

QString MkWorkbookRead::path() const
{
    return m_state->path;
}

bool MkWorkbookRead::isDone() const
{
    return m_state->done;
}

int MkWorkbookRead::percent() const
{
    return m_state->percent;
}

std::shared_ptr<const MkXlsxDocument> MkWorkbookRead::workbook() const
{
    // done is checked first so the workbook is handed out only after the reading thread has
    // finished writing it.
    return isDone() ? m_state->workbook : nullptr;
}

QString MkWorkbookRead::errorString() const
{
    return isDone() ? m_state->error : QString();
}
