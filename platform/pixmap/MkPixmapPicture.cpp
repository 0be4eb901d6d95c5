/*
 * Builds pictures from decoded images or stored PNG bytes. Each picture keeps PNG bytes within
 * MkPixmapShape::MaxBytes, a flag for whether the image had colour, and flattened pixels that stay
 * in colour only for the Source format of a coloured picture. inFormat switches between grey and
 * colour pixels, going back to the PNG bytes for colour, since grey pixels cannot give it back.
 */
#include "MkPixmapPicture.h"

#include "MkLogging.h"
#include "MkPixmapRaster.h"
#include "MkPixmapShape.h"

#include <QBuffer>
#include <QImageReader>
#include <QtMath>

MK_LOGGING_CATEGORY_NAMED("MkPixmap.LogMkPixmapPicture")

namespace {

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

// Colour is kept only for the Source format of a coloured picture.
bool wantsColour(int format, bool colour)
{
    return format == MkPixmapRaster::Source && colour;
}

} // namespace

MkPixmapPicture MkPixmapPicture::fromImage(const QImage &decoded, int format, const QByteArray &png)
{
    if (decoded.isNull())
        return MkPixmapPicture();
    QImage image = decoded;
    QByteArray bytes = png;
    const int maxSide = MkPixmapShape::MaxSide;
    if (image.width() > maxSide || image.height() > maxSide) {
        qCWarning(lcMk) << "picture of" << image.size() << "scaled down to" << maxSide << "pixels a side";
        // Scaled pixels no longer match the given PNG, so the bytes are dropped and encoded again
        // below.
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        bytes.clear();
    }
    if (bytes.isEmpty() || bytes.size() > MkPixmapShape::MaxBytes) {
        bytes = encodePng(image);
        // Each pass scales both sides by 1/√2, halving the area, until the PNG fits or a side is
        // down to 1 pixel.
        while (bytes.size() > MkPixmapShape::MaxBytes && image.width() > 1 && image.height() > 1) {
            qCWarning(lcMk) << "picture of" << image.size() << "too large to store: scaled down";
            image = image.scaled(image.size() * M_SQRT1_2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            bytes = encodePng(image);
        }
    }
    MkPixmapPicture picture;
    picture.colour = MkPixmapRaster::hasColour(image);
    picture.pixels = MkPixmapRaster::flattened(image, wantsColour(format, picture.colour));
    // An empty encoding or a failed flattening leaves a null picture rather than one without
    // stored bytes.
    if (bytes.isEmpty() || picture.pixels.isNull()) {
        qCWarning(lcMk) << "picture could not be stored: left out";
        return MkPixmapPicture();
    }
    picture.png = bytes;
    return picture;
}

MkPixmapPicture MkPixmapPicture::fromPng(const QByteArray &png, int format)
{
    QByteArray bytes = png;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // The bytes are decoded as PNG whatever their content claims.
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull())
        return MkPixmapPicture();
    MkPixmapPicture picture;
    picture.colour = MkPixmapRaster::hasColour(image);
    picture.pixels = MkPixmapRaster::flattened(image, wantsColour(format, picture.colour));
    if (picture.pixels.isNull())
        return MkPixmapPicture();
    // The given bytes are kept as they are, not encoded again.
    picture.png = png;
    return picture;
}

MkPixmapPicture MkPixmapPicture::inFormat(int format) const
{
    const bool colourKept = pixels.format() == QImage::Format_RGB32;
    // A null picture, or pixels already in the wanted form, come back unchanged.
    if (isNull() || wantsColour(format, colour) == colourKept)
        return *this;
    if (colourKept) {
        MkPixmapPicture gray = *this;
        gray.pixels = MkPixmapRaster::flattened(pixels, false);
        return gray;
    }
    // Grey pixels cannot give colours back, so the PNG is decoded again.
    const MkPixmapPicture coloured = fromPng(png, format);
    if (coloured.isNull()) {
        qCWarning(lcMk) << "the colours of the picture cannot be read again: shown in grey";
        return *this;
    }
    return coloured;
}
