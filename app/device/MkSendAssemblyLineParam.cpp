/*
 * Command 0x04: the header followed by MkPack's fly-kind packing.
 */
#include "MkSendAssemblyLineParam.h"

#include "MkPack.h"

QByteArray MkSendAssemblyLineParam::getPackage()
{
    MkPack pack;
    return header(0x04) + pack.pack(MkPack::FlyKind);
}
