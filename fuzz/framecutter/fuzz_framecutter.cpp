// Cuts the input, after its first byte, into device frames. The first byte
// picks the markers, how line ends count and how the stream is cut into
// reads. However the reads split it, the frames are those of the stream fed
// at once; each is within the frame limit, and without line ends when they
// are joined. Afterwards a good frame reads exactly, blanks and tabs
// included: at once after reset(), and, with the usual markers, even after
// whatever came before, its line ends dropped or kept as the cutter says.
#include "MkAppFuzzSetup.h"
#include "MkFrameCutter.h"
#include "MkFuzzReads.h"


#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
struct Markers
{
    const char *start;
    const char *end;
};
// What devices use, and markers that overlap or are missing.
const Markers kMarkers[] = {
    {"\x02", "\x03"}, {"[", "]"}, {"$$", "\r\n"}, {"BEGIN", "END"},
    {"", "\x03"},     {"\x02", ""}, {"##", "##"}, {"ab", "ba"},
};

}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    mkQuietFuzzApplication("fuzz_framecutter");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const Markers &markers = kMarkers[data[0] & 7];
    const QByteArray start(markers.start);
    const QByteArray end(markers.end);
    const auto lineEnds = (data[0] & 8) ? MkFrameCutter::KeepLines : MkFrameCutter::JoinLines;
    // Reads of up to 8 bytes to 256 KB.
    MkFuzzReads reads(data[0], 8 << ((data[0] >> 4) & 0xF));
    const QByteArray stream = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), int(size - 1));

    MkFrameCutter whole(start, end, lineEnds);
    const QStringList expected = whole.feed(stream);

    MkFrameCutter cutter(start, end, lineEnds);
    QStringList frames;
    for (int at = 0; at < stream.size();) {
        const int length = reads.next(stream.size() - at);
        frames += cutter.feed(QByteArray::fromRawData(stream.constData() + at, length));
        at += length;
    }
    if (frames != expected || cutter.inFrame() != whole.inFrame())
        std::abort();
    for (const QString &frame : frames) {
        if (frame.size() > MkFrameCutter::maxFrameBytes
            || (lineEnds == MkFrameCutter::JoinLines && frame.contains(QLatin1Char('\n'))))
            std::abort();
    }

    const QString sent = QStringLiteral(" LOT\t12  ");
    const QByteArray good = start + sent.toLatin1() + end;
    if (start == "\x02" && end == "\x03") {
        const QStringList after = cutter.feed(good + start + " A \r\n B " + end);
        const QString lines = lineEnds == MkFrameCutter::JoinLines ? QStringLiteral(" A  B ")
                                                                   : QStringLiteral(" A \r\n B ");
        if (after.size() < 2 || after.at(after.size() - 2) != sent || after.last() != lines || cutter.inFrame())
            std::abort();
    }
    cutter.reset();
    if (cutter.inFrame())
        std::abort();
    if (!start.isEmpty() && !end.isEmpty() && cutter.feed(good) != QStringList{sent})
        std::abort();
    return 0;
}
