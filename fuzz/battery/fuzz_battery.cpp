// Feeds the input, after its first byte, to the battery reading in reads
// whose sizes the first byte draws, as the serial port delivers them. A read
// of fewer than 2 bytes leaves the value; any other gives the number between
// its first and last byte, or 0. A good reply after the input reads exactly.
#include "MkFuzzReads.h"
#include "MkPowerShow.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    MkFuzzReads reads(data[0], 1 + (data[0] & 0x1F));
    const QByteArray stream = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), int(size - 1));

    int power = 0;
    for (int at = 0; at < stream.size();) {
        const int length = reads.next(stream.size() - at);
        const QByteArray read = stream.mid(at, length);
        at += length;
        const int before = power;
        if (!MkPowerShow::parseReply(read, power)) {
            if (read.size() >= 2 || power != before)
                std::abort();
        } else if (read.size() < 2) {
            std::abort();
        }
    }

    const int value = int(reads.last() % 1000);
    if (!MkPowerShow::parseReply("\x02" + QByteArray::number(value) + "\x03", power) || power != value)
        std::abort();
    return 0;
}
