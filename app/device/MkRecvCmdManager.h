#ifndef MKRECVCMDMANAGER_H
#define MKRECVCMDMANAGER_H

#include "MkSingletonTemplate.h"

#include <QByteArray>
#include <QMap>
#include <QReadWriteLock>

class MkRecvCmd;

// Dispatches the controller's replies by their command byte. Handlers are
// not owned; the first one registered under a command stays. Replies are
// handled in the GUI thread; the link checks them in its own (check), so the
// table is guarded.
class MkRecvCmdManager : public MkSingletonTemplate<MkRecvCmdManager>
{
    friend class MkSingletonTemplate<MkRecvCmdManager>;

public:
    enum ReplyCheck {
        KnownReply,     // a whole reply of a command that has a handler
        UnknownReply,   // a command without a handler: dropped without a word
        MalformedReply  // empty, or too short for its command
    };

    void registerCmd(int cmd, MkRecvCmd *handler);
    void unregisterCmd(int cmd);
    MkRecvCmd *findCmd(int cmd) const;

    // What one reply (command byte, then its data) is; any thread.
    ReplyCheck check(const QByteArray &reply) const;
    // The command of a reply: its first byte, read as a signed character.
    static int commandOf(const QByteArray &reply);

    // Hands one reply (command byte, then its data) to its handler.
    void handle(QByteArray data);

private:
    MkRecvCmdManager();
    ~MkRecvCmdManager();

    mutable QReadWriteLock lock;
    QMap<int, MkRecvCmd *> handlers;
};

#endif // MKRECVCMDMANAGER_H
