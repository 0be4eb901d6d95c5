#ifndef MKPACK_H
#define MKPACK_H

#include "MkFlyParam.h"
#include "MkGalvoParam.h"
#include "MkLaserParam.h"
#include "MkPenParam.h"
#include "MkRedParam.h"

#include <QByteArray>

class MkSettingsManager;

// The machine parameters in the controller's byte layout. It takes a
// snapshot of the settings manager's records when made, and copies the
// record of a kind again each time that kind is packed.
class MkPack
{
public:
    enum Kind {
        FlyKind = 0,
        LaserKind = 1,
        GalvoKind = 2,
        OutputKind = 3,
        PenKind = 4
    };

    MkPack();

    // The data of one kind, without 0x80 and the command byte: fly (34
    // bytes), laser (39), galvo (5), output port (5) or the given pen (36).
    // Empty for any other kind, a pen below 1 or a pen that does not exist.
    QByteArray pack(int kind, int pen = 0);

private:
    QByteArray packFly() const;
    QByteArray packLaser() const;
    QByteArray packGalvo() const;
    QByteArray packOutput() const;
    QByteArray packPen(const MkPenParam &pen) const;

    MkPenMap pens;
    MkFlyParam fly;
    MkGalvoParam galvo;
    MkLaserParam laser;
    MkRedParam red;
    MkSettingsManager *settings;
};

#endif // MKPACK_H
