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
    // A payload of the header and size more bytes (left to the caller to
    // fill, from data() + HeaderSize), in one allocation.
    static QByteArray payload(quint8 command, int size);
    static constexpr int HeaderSize = 2;
};

#endif // MKSENDCMD_H
