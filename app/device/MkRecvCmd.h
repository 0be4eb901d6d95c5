#ifndef MKRECVCMD_H
#define MKRECVCMD_H

#include <QByteArray>

// Handles one kind of reply from the controller, registered in
// MkRecvCmdManager under its command byte.
class MkRecvCmd
{
public:
    virtual ~MkRecvCmd();

    // data is the reply after its command byte: its body, then the
    // checksum byte that the link passes along with every reply.
    virtual bool handle(QByteArray &data) = 0;

    // Whether data (the reply after its command byte) is a whole reply of
    // this kind. The link asks in its own thread, before the reply crosses
    // to the handler: it must read nothing but data. Any data by default.
    virtual bool accepts(const QByteArray &data) const;
};

#endif // MKRECVCMD_H
