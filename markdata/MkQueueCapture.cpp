/*
 * Freezes the takeable values of every device source, together with the journal's capture, when
 * the first capture is made. Captures made while that one lives share its state through a weak
 * pointer, and queueOf answers from that state until the last capture sharing it is gone.
 */
#include "MkQueueCapture.h"

#include "MkIOSource.h"

#include <QHash>

struct MkQueueCapture::State
{
    MkValueJournal::Capture journal;
    QHash<const MkIOSource *, QStringList> queues;
};

namespace {
std::weak_ptr<MkQueueCapture::State> s_current;
} // namespace

MkQueueCapture::MkQueueCapture()
{
    // Reuses the state of a capture that is still alive, so nested stores see one snapshot.
    state = s_current.lock();
    if (state)
        return;
    state = std::make_shared<State>();
    if (MkValueJournal *journal = MkValueJournal::instance())
        state->journal = journal->capture();
    for (const MkIOSource *source : MkIOSource::everySource())
        state->queues.insert(source, source->takeableValues());
    s_current = state;
}

MkQueueCapture::~MkQueueCapture() = default;
MkQueueCapture::MkQueueCapture(const MkQueueCapture &other) = default;
MkQueueCapture &MkQueueCapture::operator=(const MkQueueCapture &other) = default;

MkValueJournal::Capture MkQueueCapture::journal() const
{
    return state->journal;
}

QStringList MkQueueCapture::queueOf(const MkIOSource *source, const QStringList &live)
{
    // With no live capture, or for a source made after the snapshot, the caller's live values are
    // returned unchanged.
    const std::shared_ptr<State> current = s_current.lock();
    if (!current)
        return live;
    const auto it = current->queues.constFind(source);
    return it == current->queues.cend() ? live : it.value();
}
