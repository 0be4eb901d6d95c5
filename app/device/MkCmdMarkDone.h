#ifndef MKCMDMARKDONE_H
#define MKCMDMARKDONE_H

#include "MkRecvCmd.h"

// Reply 0x02, mark done: the duration of the mark just finished (u32,
// milliseconds, little-endian), then the reply's checksum byte. Reports the
// duration and MarkDone through the device "device_z540".
class MkCmdMarkDone : public MkRecvCmd
{
public:
    static constexpr int Command = 0x02;
    // The duration's bytes.
    static constexpr int DataLength = 4;

    bool handle(QByteArray &data) override;
    // At least the duration's four bytes.
    bool accepts(const QByteArray &data) const override;
};

#endif // MKCMDMARKDONE_H
