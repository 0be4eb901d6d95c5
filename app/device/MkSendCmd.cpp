#include "MkSendCmd.h"

MkSendCmd::~MkSendCmd() = default;

QByteArray MkSendCmd::header(quint8 command)
{
    QByteArray bytes(1, char(0x80));
    bytes.append(char(command));
    return bytes;
}
