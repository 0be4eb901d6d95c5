#ifndef MKRECVCMDMANAGER_H
#define MKRECVCMDMANAGER_H

#include "MkSingletonTemplate.h"

#include <QByteArray>
#include <QMap>

class MkRecvCmd;

// Dispatches the controller's replies by their command byte. Handlers are
// not owned; the first one registered under a command stays.
class MkRecvCmdManager : public MkSingletonTemplate<MkRecvCmdManager>
{
    friend class MkSingletonTemplate<MkRecvCmdManager>;

public:
    void registerCmd(int cmd, MkRecvCmd *handler);
    void unregisterCmd(int cmd);
    MkRecvCmd *findCmd(int cmd) const;

    // Hands one reply (command byte, then its data) to its handler.
    void handle(QByteArray data);

private:
    MkRecvCmdManager();
    ~MkRecvCmdManager();

    QMap<int, MkRecvCmd *> handlers;
};

#endif // MKRECVCMDMANAGER_H
