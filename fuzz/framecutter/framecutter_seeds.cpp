// Writes device streams as seeds for fuzz_framecutter into the folder given
// as argument, each behind a first byte that picks its markers, how line
// ends count and how the stream is cut into reads: frames between STX and
// ETX with stray bytes, a frame begun again and a line split over lines,
// bracketed and scanner frames, Chinese text in the local encoding and one
// frame longer than the limit.
#include "MkFrameCutter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // First byte: markers (bits 0 to 2, the target's table), kept line ends
    // (bit 3), the largest read (bits 4 to 7).
    const QByteArray chinese = QString::fromUtf8("批号 中文").toLocal8Bit();
    const QList<QPair<char, QByteArray>> streams = {
        {'\x10', "\x02LOT 12\x03"},
        {'\x20', "noise\x02" "A1\x03\x03\x02 B2 \x03\x02half\x02" "C3\x03tail"},
        {'\x38', "\x02line one\r\n  line two\n\x03\x02" + chinese + "\x03"},
        {'\x21', "[12345][67890]x[]"},
        {'\x32', "$$0123456789\r\n$$ABC\r\n$$"},
        {'\x43', "BEGINfirstENDBEGINsecondEN"},
        {'\x06', "##a####b##"},
        {'\x07', "abxbaababa"},
        {'\xB0', "\x02" + QByteArray(MkFrameCutter::maxFrameBytes + 10, 'x') + "\x03\x02" "after\x03"},
    };
    int n = 0;
    for (const auto &stream : streams) {
        QFile file(out.filePath(QStringLiteral("seed-framecutter-%1").arg(++n)));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(1, stream.first) + stream.second) < 0)
            return 1;
    }
    return 0;
}
