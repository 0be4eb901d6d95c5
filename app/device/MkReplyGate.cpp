/*
 * Sorts each reply with the manager's check. Malformed replies and stray runs are counted in the
 * current second. Known replies are queued at most one per command, a newer reply overwriting the
 * one waiting. take returns true only for the first reply queued after takeWaiting clears told, so
 * the GUI thread is woken once per batch. waiting and told are guarded by the mutex; current and
 * floodRun are left unlocked and used only by the link's thread.
 */
#include "MkReplyGate.h"

#include "MkRecvCmdManager.h"

#include <QMutexLocker>

namespace {
// Bytes of a reply or of stray bytes shown in the log.
constexpr int exampleBytes = 16;
} // namespace

bool MkReplyGate::take(const QByteArray &reply)
{
    switch (MkRecvCmdManager::getInstance()->check(reply)) {
    case MkRecvCmdManager::UnknownReply:
        return false;
    case MkRecvCmdManager::MalformedReply:
        // Only the second's first malformed reply or stray run keeps its example.
        if (current.malformed == 0)
            current.example = QStringLiteral("reply %1 too short for its command or with a wrong checksum").arg(hexExample(reply));
        ++current.malformed;
        return false;
    case MkRecvCmdManager::KnownReply:
        break;
    }

    const char command = reply.at(0);
    QMutexLocker locker(&mutex);
    // A linear scan, bounded by the distinct command bytes, since each command holds one slot.
    for (Reply &waits : waiting) {
        if (waits.data.at(0) == command) {
            // The latest is the one that counts; the count keeps the rest.
            waits.data = reply;
            ++waits.count;
            ++current.merged;
            return false;
        }
    }
    waiting.append(Reply{reply, 1});
    // told stays set until takeWaiting, so later replies in the same batch wake no one.
    if (told)
        return false;
    told = true;
    return true;
}

void MkReplyGate::takeStray(int runs, const QByteArray &example)
{
    if (runs <= 0)
        return;
    // Each run counts as one malformed reply: three runs add 3.
    if (current.malformed == 0)
        current.example = QStringLiteral("bytes %1 that start no reply").arg(hexExample(example));
    current.malformed += runs;
}

MkReplyGate::Second MkReplyGate::endSecond()
{
    Second second = current;
    current = Second();
    // A second with more than FloodLimit extends the run; any quieter second resets it. The
    // FloodSeconds-th in a row sets flood and starts counting afresh.
    floodRun = second.malformed > FloodLimit ? floodRun + 1 : 0;
    if (floodRun >= FloodSeconds) {
        second.flood = true;
        floodRun = 0;
    }
    return second;
}

void MkReplyGate::resetFlood()
{
    floodRun = 0;
}

QList<MkReplyGate::Reply> MkReplyGate::takeWaiting()
{
    QMutexLocker locker(&mutex);
    told = false;
    QList<Reply> taken;
    // Swapping empties waiting under the lock; the next take starts a new batch and reports true
    // again.
    taken.swap(waiting);
    return taken;
}

int MkReplyGate::waitingCount() const
{
    QMutexLocker locker(&mutex);
    return waiting.size();
}

QString MkReplyGate::hexExample(const QByteArray &bytes)
{
    // e.g. 20 bytes show the first 16 in hex followed by " ...".
    QString text = QString::fromLatin1(bytes.left(exampleBytes).toHex(' '));
    if (bytes.size() > exampleBytes)
        text += QStringLiteral(" ...");
    return text;
}
