/*
 * Builds command 0x09: its header followed by packed pen-kind blocks for pens 1 through PenCount.
 */
#include "MkSendPenParam.h"

#include "MkPack.h"

QByteArray MkSendPenParam::getPackage()
{
    MkPack pack;
    QByteArray payload = header(0x09);
    for (int pen = 1; pen <= PenCount; ++pen)
        payload += pack.pack(MkPack::PenKind, pen);
    return payload;
}
