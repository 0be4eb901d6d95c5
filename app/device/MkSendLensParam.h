#ifndef MKSENDLENSPARAM_H
#define MKSENDLENSPARAM_H

#include "MkSendCmd.h"

// Command 0x0A: the galvo and lens parameters, from the settings manager's current values.
class MkSendLensParam : public MkSendCmd
{
public:
    QByteArray getPackage() override;
};

#endif // MKSENDLENSPARAM_H
