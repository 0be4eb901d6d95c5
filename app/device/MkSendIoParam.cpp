/*
 * Command 0x07: the header followed by MkPack's output-kind packing.
 */
#include "MkSendIoParam.h"

#include "MkPack.h"

QByteArray MkSendIoParam::getPackage()
{
    MkPack pack;
    return header(0x07) + pack.pack(MkPack::OutputKind);
}
