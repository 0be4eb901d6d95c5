#ifndef MKSETTINGSFUZZCHECK_H
#define MKSETTINGSFUZZCHECK_H

#include "MkPack.h"
#include "MkSendAssemblyLineParam.h"
#include "MkSendIoParam.h"
#include "MkSendLaserParam.h"
#include "MkSendLensParam.h"
#include "MkSendPenParam.h"

#include <cstdlib>

// Builds every parameter payload the controller gets on connect from the
// records now in the settings store.
inline void mkPackEverything()
{
    MkPack pack;
    for (int kind = MkPack::FlyKind; kind < MkPack::PenKind; ++kind) {
        if (pack.pack(kind).isEmpty())
            std::abort();
    }
    for (int pen = 1; pen <= 16; ++pen) {
        if (pack.pack(MkPack::PenKind, pen).isEmpty())
            std::abort();
    }
    MkSendPenParam().getPackage();
    MkSendLaserParam().getPackage();
    MkSendLensParam().getPackage();
    MkSendIoParam().getPackage();
    MkSendAssemblyLineParam().getPackage();
}

#endif // MKSETTINGSFUZZCHECK_H
