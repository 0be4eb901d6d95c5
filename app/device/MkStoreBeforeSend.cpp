/*
 * Runs a job's store request and its first send in either order, keeping both in one shared State.
 * begin asks the store and stamps the request with a counter; the store's answer reaches the State
 * through a weak pointer and moves the stage from Asked to Stored or back to None. thenSend either
 * parks the send until the answer comes or runs it at once. sent and notSent close the job, and
 * only notSent calls the give-back handler, and only while a store was asked.
 */
#include "MkStoreBeforeSend.h"

MkStoreBeforeSend::MkStoreBeforeSend()
    : state(std::make_shared<State>())
{
}

void MkStoreBeforeSend::setStore(const Store &value, const std::function<void()> &notSent)
{
    store = value;
    giveBack = notSent;
}

bool MkStoreBeforeSend::begin(const QList<MkAbstractGraphicsItem *> &items,
                              const std::function<void(const Wording &why)> &refused)
{
    // A send parked by an earlier job must not run for this one.
    state->send = nullptr;
    if (!store) {
        state->stage = Stage::None;
        return true;
    }
    // Each request gets a new number, so an answer carrying an older number fails the check below
    // and is dropped.
    const quint64 asked = ++state->asked;
    state->stage = Stage::Asked;
    // The answer may come after this object is gone; the weak pointer then fails to lock and the
    // answer does nothing.
    const std::weak_ptr<State> weak(state);
    store(items, [weak, asked, refused](bool stored, const Wording &why) {
        const std::shared_ptr<State> now = weak.lock();
        // A job that ended meanwhile, or another since, hears nothing.
        if (!now || now->asked != asked || now->stage != Stage::Asked)
            return;
        if (!stored) {
            // Nothing was written: nothing goes back.
            now->stage = Stage::None;
            now->send = nullptr;
            refused(why);
            return;
        }
        // If no send is parked yet, the stage stays Stored and a later thenSend runs its send at
        // once.
        now->stage = Stage::Stored;
        if (now->send) {
            const std::function<void()> send = std::move(now->send);
            now->send = nullptr;
            now->stage = Stage::None;
            send();
        }
    });
    // An answer given inside store() has already moved the stage: a refusal leaves None (false), a
    // grant leaves Stored (true); no answer yet leaves Asked (true).
    return state->stage != Stage::None;
}

bool MkStoreBeforeSend::isAsked() const
{
    return state->stage != Stage::None;
}

bool MkStoreBeforeSend::isAwaited() const
{
    return state->stage == Stage::Asked;
}

void MkStoreBeforeSend::thenSend(const std::function<void()> &send)
{
    if (state->stage == Stage::Asked) {
        state->send = send;
        return;
    }
    // Stage None or Stored: nothing is awaited.
    state->stage = Stage::None;
    send();
}

void MkStoreBeforeSend::sent()
{
    state->stage = Stage::None;
    state->send = nullptr;
}

void MkStoreBeforeSend::notSent()
{
    // No store was asked, or the job already went or was refused, so nothing was written to give
    // back.
    if (state->stage == Stage::None)
        return;
    state->stage = Stage::None;
    state->send = nullptr;
    // An answer arriving after this finds stage None and is ignored.
    if (giveBack)
        giveBack();
}
