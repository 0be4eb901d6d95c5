/*
 * Builds command 0x06: its header followed by the packed laser-kind parameters.
 */
#include "MkSendLaserParam.h"

#include "MkPack.h"

QByteArray MkSendLaserParam::getPackage()
{
    MkPack pack;
    return header(0x06) + pack.pack(MkPack::LaserKind);
}
