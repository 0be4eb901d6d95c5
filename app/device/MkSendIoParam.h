#ifndef MKSENDIOPARAM_H
#define MKSENDIOPARAM_H

#include "MkSendCmd.h"

// Command 0x07: the mark port's output parameters, from the settings manager's current values.
class MkSendIoParam : public MkSendCmd
{
public:
    QByteArray getPackage() override;
};

#endif // MKSENDIOPARAM_H
