/*
 * Builds command 0x03: its header, then the object count as one unsigned 16-bit field.
 */
#include "MkSendObjectNumber.h"

#include "MkWireWriter.h"

MkSendObjectNumber::MkSendObjectNumber(quint16 count)
    : count(count)
{
}

QByteArray MkSendObjectNumber::getPackage()
{
    QByteArray payload = header(0x03);
    MkWireWriter out(&payload);
    out.putU16(count, "object count");
    return payload;
}
