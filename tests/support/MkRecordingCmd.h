#ifndef MKRECORDINGCMD_H
#define MKRECORDINGCMD_H

#include "MkRecvCmd.h"

#include <QByteArray>
#include <QList>

// A reply handler that keeps every reply handed to it.
class MkRecordingCmd : public MkRecvCmd
{
public:
    bool handle(QByteArray &data) override
    {
        received.append(data);
        return true;
    }
    QList<QByteArray> received;
};

#endif // MKRECORDINGCMD_H
