#ifndef MKRECVCMD_H
#define MKRECVCMD_H

#include <QByteArray>

// Handles one kind of reply from the controller, registered in
// MkRecvCmdManager under its command byte.
class MkRecvCmd
{
public:
    virtual ~MkRecvCmd();

    // data is the reply after its command byte.
    virtual bool handle(QByteArray &data) = 0;
};

#endif // MKRECVCMD_H
