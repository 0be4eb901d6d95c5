#ifndef MKSENDWORKMODE_H
#define MKSENDWORKMODE_H

#include "MkSendCmd.h"

// Command 0x11: the work mode (0 idle, 1 marking, 7 focusing, 8 red-light
// preview); focusing also carries the focus value.
class MkSendWorkMode : public MkSendCmd
{
public:
    static constexpr quint8 FocusMode = 7;

    explicit MkSendWorkMode(quint8 mode, quint16 focusValue = 0);

    QByteArray getPackage() override;

private:
    quint8 mode;
    quint16 focusValue;
};

#endif // MKSENDWORKMODE_H
