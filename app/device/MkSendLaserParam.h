#ifndef MKSENDLASERPARAM_H
#define MKSENDLASERPARAM_H

#include "MkSendCmd.h"

// Command 0x06: the laser parameters, from the settings manager's current values.
class MkSendLaserParam : public MkSendCmd
{
public:
    QByteArray getPackage() override;
};

#endif // MKSENDLASERPARAM_H
