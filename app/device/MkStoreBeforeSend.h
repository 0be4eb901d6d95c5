#ifndef MKSTOREBEFORESEND_H
#define MKSTOREBEFORESEND_H

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class MkAbstractGraphicsItem;

// The store of what a real job takes, which its first frame waits for. The
// device asks for it as soon as the job's texts have advanced (begin), so
// that it is written while the job's graph is worked out, checked and
// counted, and sends once both are done (thenSend). A job that ends before
// it went, once its store was asked (stopped, refused on the way), has the
// store give back what it wrote (notSent); a refusal of the store ends the
// job (the refused handler of begin).
class MkStoreBeforeSend
{
public:
    using Wording = std::function<QString()>;
    // The store's answer, once: the job may go, or why it may not.
    using Done = std::function<void(bool stored, const Wording &why)>;
    using Store = std::function<void(const QList<MkAbstractGraphicsItem *> &items, const Done &done)>;

    MkStoreBeforeSend();

    // notSent: the job stored for ended before it went.
    void setStore(const Store &store, const std::function<void()> &notSent);
    // Asks the store for the job whose texts advanced in items; refused
    // follows if it refuses, at once or later. False when it refused at once.
    // Nothing is asked without a store.
    bool begin(const QList<MkAbstractGraphicsItem *> &items, const std::function<void(const Wording &why)> &refused);
    // A store was asked for the job and it has not gone.
    bool isAsked() const;
    // The store asked has not answered yet.
    bool isAwaited() const;
    // Runs send once the store asked has answered that the job may go (at
    // once when it has, or none was asked); the job has gone then.
    void thenSend(const std::function<void()> &send);
    // The job went: what it took stays stored.
    void sent();
    // The job ended before it went: its store gives back what it wrote.
    void notSent();

private:
    enum class Stage { None, Asked, Stored };
    // Shared with the store's answer, which may come after the device is gone.
    struct State
    {
        Stage stage = Stage::None;
        // Tells an answer to an earlier store.
        quint64 asked = 0;
        std::function<void()> send;
    };

    Store store;
    std::function<void()> giveBack;
    std::shared_ptr<State> state;
};

#endif // MKSTOREBEFORESEND_H
