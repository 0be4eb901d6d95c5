/*
 * Measures and decodes picture files for image items. Both measure and read go through
 * measureWith, which asks a QImageReader for the size and pixel format in the header and estimates
 * the decoded memory from them. fits compares that estimate with MaxDecodedBytes. read loads the
 * file's bytes once and measures them from a buffer. It decodes only when they fit, then passes
 * the image to MkPixmapPicture::fromImage, along with the bytes when they are PNG.
 */
#include "MkPixmapReader.h"

#include "MkLogging.h"
#include "MkPixmapRaster.h"
#include "MkPixmapShape.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

MK_LOGGING_CATEGORY_NAMED("MkPixmap.LogMkPixmapReader")

namespace {

// Bytes a pixel takes in the format the reader decodes to; four when the
// header does not say.
int bytesPerPixel(QImage::Format format)
{
    // Example: a 32-bit format gives (32+7)/8 = 4 bytes, an 8-bit one gives 1, and a 1-bit one
    // rounds up to 1.
    if (format == QImage::Format_Invalid)
        return 4;
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    return depth > 0 ? (depth + 7) / 8 : 4;
}

MkPixmapReader::Header measureWith(QImageReader &reader)
{
    MkPixmapReader::Header header;
    const QSize size = reader.size();
    // An invalid or empty size means the header could not be read, so the reader's error text is
    // kept.
    if (!size.isValid() || size.isEmpty()) {
        header.error = reader.errorString();
        return header;
    }
    header.readable = true;
    header.size = size;
    // The product is widened to 64 bits before multiplying: 30000 by 30000 pixels at 4 bytes is
    // 3.6e9, beyond what an int holds.
    header.decodedBytes = qint64(size.width()) * size.height() * bytesPerPixel(reader.imageFormat());
    return header;
}

} // namespace

MkPixmapReader::Header MkPixmapReader::measure(const QString &path)
{
    // A directory or a missing path fails here with its own message.
    if (!QFileInfo(path).isFile()) {
        Header header;
        header.error = QStringLiteral("not a file");
        return header;
    }
    QImageReader reader(path);
    return measureWith(reader);
}

bool MkPixmapReader::fits(const Header &header)
{
    return header.readable && header.decodedBytes <= MaxDecodedBytes;
}

MkPixmapPicture MkPixmapReader::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return MkPixmapPicture();
    }
    // Read once: the bytes of a PNG are what documents store.
    QByteArray bytes = file.readAll();
    file.close();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header is measured from the bytes already in memory, and the same reader then decodes
    // them, so the file is read from disk only once.
    const Header header = measureWith(reader);
    if (!fits(header)) {
        *error = header.readable ? QStringLiteral("too large") : header.error;
        return MkPixmapPicture();
    }
    // The format is checked before decoding. Only PNG bytes are passed on to be stored; for any
    // other format no bytes are passed.
    const bool png = reader.format() == "png";
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        *error = reader.errorString();
        qCWarning(lcMk) << path << "not decoded:" << *error;
        return MkPixmapPicture();
    }
    buffer.close();
    // The picture is prepared in Gray, the format a new item starts in. A null result at this
    // point is reported as memory running out.
    const MkPixmapPicture picture = MkPixmapPicture::fromImage(decoded, MkPixmapRaster::Gray,
                                                               png ? bytes : QByteArray());
    if (picture.isNull())
        *error = QStringLiteral("out of memory");
    return picture;
}
