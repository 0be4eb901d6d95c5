#ifndef PICTUREFILES_H
#define PICTUREFILES_H

// Picture files as operators bring them, made for the tests: a PNG whose
// header claims any size (its pixels never follow), and the peak memory of
// the test process, to show what reading them costs.

#include <QByteArray>
#include <QtEndian>

#include <sys/resource.h>

namespace PictureFiles {

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    const QByteArray body = type + data;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(body), crc.data());
    return chunk + body + crc;
}

// An RGBA PNG of width by height pixels whose image data is a few bytes.
inline QByteArray pngClaiming(int width, int height)
{
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8;   // bits per sample
    header[9] = 6;   // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
            + pngChunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8))
            + pngChunk("IEND", QByteArray());
}

// The largest resident memory the process has had, in megabytes.
inline double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace PictureFiles

#endif // PICTUREFILES_H
