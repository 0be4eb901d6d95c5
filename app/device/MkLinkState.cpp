/*
 * Holds the link state for the whole process in atomics and a file opened on first use: the frame
 * sequence counter, the cached pause, and one text line per written frame when the debug option is
 * on.
 */
#include "MkLinkState.h"

#include "MkDebugOption.h"
#include "MkLogging.h"
#include "MkProgramFolder.h"

#include <QDir>
#include <QFile>

#include <atomic>

MK_LOGGING_CATEGORY(MkLinkState)

namespace {
std::atomic<quint16> s_sequence{0};
std::atomic<int> s_cachedPause{0};
// Opened at the first traced frame, kept open for the rest of the run.
QFile *s_traceFile = nullptr;
}

quint16 MkLinkState::takeSequence()
{
    // fetch_add returns the old value, so the caller gets this frame's number; the quint16 atomic
    // wraps from 65535 to 0.
    return s_sequence.fetch_add(1);
}

quint16 MkLinkState::sequence()
{
    return s_sequence.load();
}

void MkLinkState::setSequence(quint16 sequence)
{
    s_sequence.store(sequence);
}

int MkLinkState::cachedPause()
{
    return s_cachedPause.load();
}

void MkLinkState::setCachedPause(int milliseconds)
{
    s_cachedPause.store(milliseconds);
}

void MkLinkState::traceFrame(qint64 written)
{
    if (!MkDebugOption::isOn())
        return;

    if (!s_traceFile || !s_traceFile->isOpen()) {
        const QString folder = MkProgramFolder::filePath(QStringLiteral("log"));
        QDir().mkpath(folder);
        if (!s_traceFile)
            s_traceFile = new QFile;
        s_traceFile->setFileName(folder + QStringLiteral("/write_record.txt"));
        // Truncate empties the trace at the first open in each process; a failed open leaves the
        // file object closed, so the next frame tries again.
        if (!s_traceFile->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            qCWarning(lcMk) << "cannot open frame trace" << s_traceFile->fileName()
                            << s_traceFile->errorString();
            return;
        }
    }

    const QByteArray line = QByteArray("write: ") + QByteArray::number(0).rightJustified(10, ' ')
            + ' ' + QByteArray::number(written).rightJustified(10, ' ') + " \n";
    s_traceFile->write(line);
    s_traceFile->flush();
}
