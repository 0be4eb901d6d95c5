#ifndef MKSENDOBJECTNUMBER_H
#define MKSENDOBJECTNUMBER_H

#include "MkSendCmd.h"

#include <limits>

// Command 0x03: the number of path records that follow.
class MkSendObjectNumber : public MkSendCmd
{
public:
    // Path records one job may hold at most: the count is 16 bits.
    static constexpr int MaxCount = std::numeric_limits<quint16>::max();

    explicit MkSendObjectNumber(quint16 count);

    QByteArray getPackage() override;

private:
    quint16 count;
};

#endif // MKSENDOBJECTNUMBER_H
