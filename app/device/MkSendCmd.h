#ifndef MKSENDCMD_H
#define MKSENDCMD_H

#include <QByteArray>

// A command to the controller. Its payload is 0x80, the command byte and the
// command's data (little-endian); the controller link frames it.
class MkSendCmd
{
public:
    virtual ~MkSendCmd();

    virtual QByteArray getPackage() = 0;

protected:
    // 0x80 and the command byte.
    static QByteArray header(quint8 command);
};

#endif // MKSENDCMD_H
