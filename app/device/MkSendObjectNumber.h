#ifndef MKSENDOBJECTNUMBER_H
#define MKSENDOBJECTNUMBER_H

#include "MkSendCmd.h"

// Command 0x03: the number of path records that follow.
class MkSendObjectNumber : public MkSendCmd
{
public:
    explicit MkSendObjectNumber(quint16 count);

    QByteArray getPackage() override;

private:
    quint16 count;
};

#endif // MKSENDOBJECTNUMBER_H
