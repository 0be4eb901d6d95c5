#include "MkFakeFrameParser.h"

namespace {
quint8 byteAt(const QByteArray &bytes, int index)
{
    return quint8(bytes.at(index));
}
}

QList<MkFakeFrame> MkFakeFrameParser::feed(const QByteArray &bytes)
{
    buffer.append(bytes);
    QList<MkFakeFrame> frames;
    // Frames are read at an offset and the bytes taken removed once: a large
    // read costs its own length, not its length times its frames.
    int at = 0;
    for (;;) {
        const int left = buffer.size() - at;
        if (left <= 0)
            break;
        if (byteAt(buffer, at) != 0x02 || (left > 1 && byteAt(buffer, at + 1) != 0xAA)) {
            errors.append(QStringLiteral("bad header"));
            at = nextHeader(at + 1);
            continue;
        }
        if (left < 4)
            break;

        const int length = byteAt(buffer, at + 2) | (byteAt(buffer, at + 3) << 8);
        if (length < 3) {
            // The sequence number and at least one payload byte.
            errors.append(QStringLiteral("bad length %1").arg(length));
            at = nextHeader(at + 2);
            continue;
        }
        const int total = length + 7;
        if (left < total)
            break;

        quint8 sum = 0;
        for (int i = at + 2; i < at + 4 + length; ++i)
            sum += byteAt(buffer, i);
        const bool sumOk = sum == byteAt(buffer, at + 4 + length);
        const bool trailerOk = byteAt(buffer, at + 5 + length) == 0x55 && byteAt(buffer, at + 6 + length) == 0x03;
        if (!trailerOk) {
            // With the sum in place the length was right and the trailer is not.
            errors.append(sumOk ? QStringLiteral("bad trailer") : QStringLiteral("bad length %1").arg(length));
            at = nextHeader(at + 2);
            continue;
        }
        if (!sumOk) {
            errors.append(QStringLiteral("bad checksum"));
            at += total;
            continue;
        }

        MkFakeFrame frame;
        frame.sequence = quint16(byteAt(buffer, at + 4) | (byteAt(buffer, at + 5) << 8));
        frame.payload = buffer.mid(at + 6, length - 2);
        frames.append(frame);
        at += total;
    }
    buffer.remove(0, at);
    return frames;
}

QStringList MkFakeFrameParser::takeErrors()
{
    QStringList taken;
    taken.swap(errors);
    return taken;
}

int MkFakeFrameParser::pendingBytes() const
{
    return buffer.size();
}

void MkFakeFrameParser::clear()
{
    buffer.clear();
    errors.clear();
}

int MkFakeFrameParser::nextHeader(int from) const
{
    const int next = buffer.indexOf(QByteArray::fromHex("02AA"), from);
    if (next >= 0)
        return next;
    // Keep a last 02 that may start the next header.
    return buffer.endsWith(char(0x02)) && buffer.size() - 1 >= from ? buffer.size() - 1 : buffer.size();
}
