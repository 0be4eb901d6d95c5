#ifndef MKSENDOBJECTPOINTNUMBER_H
#define MKSENDOBJECTPOINTNUMBER_H

#include "MkSendCmd.h"

// Command 0x02: the point count of one path record and its pen.
class MkSendObjectPointNumber : public MkSendCmd
{
public:
    MkSendObjectPointNumber(quint32 pointCount, quint16 pen);

    QByteArray getPackage() override;

private:
    quint32 pointCount;
    quint16 pen;
};

#endif // MKSENDOBJECTPOINTNUMBER_H
