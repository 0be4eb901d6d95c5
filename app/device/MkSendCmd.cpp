/*
 * header is a payload of no data bytes. payload allocates once and sets only the first two bytes;
 * the rest stays uninitialized for the caller to fill.
 */
#include "MkSendCmd.h"

MkSendCmd::~MkSendCmd() = default;

QByteArray MkSendCmd::header(quint8 command)
{
    return payload(command, 0);
}

QByteArray MkSendCmd::payload(quint8 command, int size)
{
    QByteArray bytes(HeaderSize + size, Qt::Uninitialized);
    bytes[0] = char(0x80);
    bytes[1] = char(command);
    return bytes;
}
