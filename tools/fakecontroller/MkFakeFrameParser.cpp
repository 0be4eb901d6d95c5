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
    for (;;) {
        if (buffer.isEmpty())
            break;
        if (byteAt(buffer, 0) != 0x02 || (buffer.size() > 1 && byteAt(buffer, 1) != 0xAA)) {
            errors.append(QStringLiteral("bad header"));
            skipToNextHeader(1);
            continue;
        }
        if (buffer.size() < 4)
            break;

        const int length = byteAt(buffer, 2) | (byteAt(buffer, 3) << 8);
        if (length < 3) {
            // The sequence number and at least one payload byte.
            errors.append(QStringLiteral("bad length %1").arg(length));
            skipToNextHeader(2);
            continue;
        }
        const int total = length + 7;
        if (buffer.size() < total)
            break;

        quint8 sum = 0;
        for (int i = 2; i < 4 + length; ++i)
            sum += byteAt(buffer, i);
        const bool sumOk = sum == byteAt(buffer, 4 + length);
        const bool trailerOk = byteAt(buffer, 5 + length) == 0x55 && byteAt(buffer, 6 + length) == 0x03;
        if (!trailerOk) {
            // With the sum in place the length was right and the trailer is not.
            errors.append(sumOk ? QStringLiteral("bad trailer") : QStringLiteral("bad length %1").arg(length));
            skipToNextHeader(2);
            continue;
        }
        if (!sumOk) {
            errors.append(QStringLiteral("bad checksum"));
            buffer.remove(0, total);
            continue;
        }

        MkFakeFrame frame;
        frame.sequence = quint16(byteAt(buffer, 4) | (byteAt(buffer, 5) << 8));
        frame.payload = buffer.mid(6, length - 2);
        frames.append(frame);
        buffer.remove(0, total);
    }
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

void MkFakeFrameParser::skipToNextHeader(int from)
{
    int next = buffer.indexOf(QByteArray::fromHex("02AA"), from);
    if (next < 0) {
        // Keep a last 02 that may start the next header.
        next = buffer.endsWith(char(0x02)) ? buffer.size() - 1 : buffer.size();
    }
    buffer.remove(0, next);
}
