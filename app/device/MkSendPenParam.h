#ifndef MKSENDPENPARAM_H
#define MKSENDPENPARAM_H

#include "MkSendCmd.h"

// Command 0x09: pens 1 to 16, 36 bytes each, from the settings manager's
// current pens. A missing pen is left out.
class MkSendPenParam : public MkSendCmd
{
public:
    static constexpr int PenCount = 16;

    QByteArray getPackage() override;
};

#endif // MKSENDPENPARAM_H
