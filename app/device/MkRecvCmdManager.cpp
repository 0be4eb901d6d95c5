#include "MkRecvCmdManager.h"

#include "MkLogging.h"
#include "MkRecvCmd.h"

MK_LOGGING_CATEGORY_NAMED("Z540.MkRecvCmdManager")

MkRecvCmdManager::MkRecvCmdManager() = default;

MkRecvCmdManager::~MkRecvCmdManager() = default;

void MkRecvCmdManager::registerCmd(int cmd, MkRecvCmd *handler)
{
    if (!handler || handlers.contains(cmd))
        return;
    handlers.insert(cmd, handler);
}

void MkRecvCmdManager::unregisterCmd(int cmd)
{
    handlers.remove(cmd);
}

MkRecvCmd *MkRecvCmdManager::findCmd(int cmd) const
{
    return handlers.value(cmd, nullptr);
}

void MkRecvCmdManager::handle(QByteArray data)
{
    if (data.isEmpty()) {
        qCWarning(lcMk) << "empty reply dropped";
        return;
    }
    const int cmd = int(static_cast<signed char>(data.at(0)));
    data.remove(0, 1);
    if (MkRecvCmd *handler = findCmd(cmd))
        handler->handle(data);
}
