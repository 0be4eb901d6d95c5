#ifndef MKSENDASSEMBLYLINEPARAM_H
#define MKSENDASSEMBLYLINEPARAM_H

#include "MkSendCmd.h"

// Command 0x04: the assembly-line (fly) parameters, from the settings manager's current values.
class MkSendAssemblyLineParam : public MkSendCmd
{
public:
    QByteArray getPackage() override;
};

#endif // MKSENDASSEMBLYLINEPARAM_H
