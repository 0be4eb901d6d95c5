/*
 * Builds command 0x02: its header, then the record's point count as unsigned 32 bits and its pen
 * as unsigned 16 bits.
 */
#include "MkSendObjectPointNumber.h"

#include "MkWireWriter.h"

MkSendObjectPointNumber::MkSendObjectPointNumber(quint32 pointCount, quint16 pen)
    : pointCount(pointCount)
    , pen(pen)
{
}

QByteArray MkSendObjectPointNumber::getPackage()
{
    QByteArray payload = header(0x02);
    MkWireWriter out(&payload);
    out.putU32(pointCount, "point count");
    out.putU16(pen, "pen");
    return payload;
}
