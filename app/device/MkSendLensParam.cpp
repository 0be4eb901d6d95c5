/*
 * Builds command 0x0A: its header followed by the packed galvo-kind parameters.
 */
#include "MkSendLensParam.h"

#include "MkPack.h"

QByteArray MkSendLensParam::getPackage()
{
    MkPack pack;
    return header(0x0A) + pack.pack(MkPack::GalvoKind);
}
