/*
 * Keeps a command-to-handler map under a read-write lock. The link's thread calls check, which
 * reads the map and calls the handler's accepts under the read lock. handle looks the handler up
 * and passes it the reply without its command byte.
 */
#include "MkRecvCmdManager.h"

#include "MkLogging.h"
#include "MkRecvCmd.h"

MK_LOGGING_CATEGORY_NAMED("Z540.MkRecvCmdManager")

MkRecvCmdManager::MkRecvCmdManager() = default;

MkRecvCmdManager::~MkRecvCmdManager() = default;

void MkRecvCmdManager::registerCmd(int cmd, MkRecvCmd *handler)
{
    QWriteLocker locker(&lock);
    // A null handler, or a command already registered, is ignored; the first handler stays until
    // unregisterCmd.
    if (!handler || handlers.contains(cmd))
        return;
    handlers.insert(cmd, handler);
}

void MkRecvCmdManager::unregisterCmd(int cmd)
{
    QWriteLocker locker(&lock);
    handlers.remove(cmd);
}

MkRecvCmd *MkRecvCmdManager::findCmd(int cmd) const
{
    QReadLocker locker(&lock);
    return handlers.value(cmd, nullptr);
}

int MkRecvCmdManager::commandOf(const QByteArray &reply)
{
    // Read as signed: byte 0x80 gives -128, so such commands register under negative keys.
    return reply.isEmpty() ? 0 : int(static_cast<signed char>(reply.at(0)));
}

MkRecvCmdManager::ReplyCheck MkRecvCmdManager::check(const QByteArray &reply) const
{
    if (reply.isEmpty())
        return MalformedReply;
    QReadLocker locker(&lock);
    const MkRecvCmd *handler = handlers.value(commandOf(reply), nullptr);
    if (!handler)
        return UnknownReply;
    // A view of the bytes after the command, without a copy; it lives only as long as reply, which
    // outlasts this call.
    const QByteArray data = QByteArray::fromRawData(reply.constData() + 1, reply.size() - 1);
    return handler->accepts(data) ? KnownReply : MalformedReply;
}

void MkRecvCmdManager::handle(QByteArray data)
{
    if (data.isEmpty()) {
        qCWarning(lcMk) << "empty reply dropped";
        return;
    }
    const int cmd = commandOf(data);
    // Replies whose command has no handler are dropped here without a log line.
    data.remove(0, 1);
    if (MkRecvCmd *handler = findCmd(cmd))
        handler->handle(data);
}
