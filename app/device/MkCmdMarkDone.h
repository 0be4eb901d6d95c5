#ifndef MKCMDMARKDONE_H
#define MKCMDMARKDONE_H

#include "MkRecvCmd.h"

// Reply 0x02, mark done: the duration of the mark just finished (u32,
// milliseconds, little-endian), then the reply's checksum byte, which the
// link passes along with every reply; a reply whose checksum does not match
// is malformed and dropped. Reports the duration and MarkDone
// through the device "device_z540".
class MkCmdMarkDone : public MkRecvCmd
{
public:
    static constexpr int Command = 0x02;
    // The duration's bytes.
    static constexpr int DataLength = 4;
    // The checksum byte behind them.
    static constexpr int ChecksumLength = 1;

    bool handle(QByteArray &data) override;
    // The whole reply: the duration's four bytes and a checksum byte that
    // matches them. A reply of three duration bytes is no mark done: its
    // checksum byte would be read as part of the duration.
    bool accepts(const QByteArray &data) const override;
    // The last byte is the sum of the reply's length field, its command
    // and the data before it, modulo 256.
    static bool checksumMatches(const QByteArray &data);
};

#endif // MKCMDMARKDONE_H
