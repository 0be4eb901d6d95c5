/*
 * Implements the image item's shape: a rectangular frame with no fill or border that holds an
 * MkPixmapPicture and its display format. setPicture and setFormat keep the picture in the form
 * the current format needs. paint rebuilds only the frame's outline. save writes the base record,
 * then the format, then the PNG bytes. load reads them back in that order, checks each step and
 * fails the stream on bad data.
 */
#include "MkPixmapShape.h"

#include "MkLogging.h"
#include "MkPixmapRaster.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageReader>

MK_LOGGING_CATEGORY_NAMED("MkPixmap.LogMkPixmapShape")

namespace {

// No fill type and no border, so the frame itself is never filled or outlined.
MkFillParam frameOnly()
{
    MkFillParam fill;
    fill.fillType = int(FillType::None);
    fill.isEnableBorder = false;
    return fill;
}

} // namespace

// Starts with the update flag set so that the first paint builds the outline.
MkPixmapShape::MkPixmapShape()
    : displayFormat(MkPixmapRaster::Gray)
{
    setShapeType(ShapeType::Pixmap);
    MkShapeBase::setFillParam(frameOnly());
    setUpdate(1);
}

void MkPixmapShape::setPicture(const QImage &picture)
{
    kept = MkPixmapPicture::fromImage(picture, displayFormat);
}

void MkPixmapShape::setPicture(const MkPixmapPicture &picture)
{
    kept = picture.inFormat(displayFormat);
}

const QImage &MkPixmapShape::picture() const
{
    return kept.pixels;
}

int MkPixmapShape::format() const
{
    return displayFormat;
}

void MkPixmapShape::setFormat(int format)
{
    // An unknown format leaves both the format and the kept picture unchanged.
    if (!MkPixmapRaster::isFormat(format))
        return;
    displayFormat = format;
    kept = kept.inFormat(format);
}

void MkPixmapShape::paint()
{
    // Rebuilds only after setUpdate(1). The path is just the frame rectangle, and the fill lines
    // are cleared because the frame is never hatched.
    if (!isUpdate())
        return;
    setUpdate(0);
    QPainterPath &path = getPath();
    path = QPainterPath();
    path.addRect(getRect());
    path2Lines(false);
    setFillLines({});
}

// Ignored, so the frame keeps the fill set by frameOnly.
void MkPixmapShape::setFillParam(const MkFillParam &)
{
}

bool MkPixmapShape::load(QDataStream &stream)
{
    MkShapeBase::load(stream);
    // Reset after the base load so that a stored fill cannot switch on a hatch or border.
    MkShapeBase::setFillParam(frameOnly());
    qint32 format = 0;
    quint32 length = 0;
    stream >> format >> length;
    // A failed read is already shown in the stream's status; returning true leaves the caller to
    // check it.
    if (stream.status() != QDataStream::Ok)
        return true;
    // Every damaged case sets ReadCorruptData and returns before the end. The format and picture
    // are assigned only at the end, so the shape keeps its previous ones.
    auto damaged = [&stream](const char *why) {
        qCWarning(lcMk) << "image record damaged:" << why;
        stream.setStatus(QDataStream::ReadCorruptData);
        return true;
    };
    if (!MkPixmapRaster::isFormat(format))
        return damaged("unknown display format");

    QByteArray bytes;
    MkPixmapPicture picture;
    // A null byte array (length all ones) is the empty picture.
    if (length != 0xffffffffu && length != 0) {
        if (length > quint32(MaxBytes))
            return damaged("picture larger than a document may hold");
        QIODevice *device = stream.device();
        // On a seekable device, a length beyond the bytes that remain is refused before the buffer
        // is allocated.
        if (device && !device->isSequential() && device->bytesAvailable() < qint64(length))
            return damaged("picture cut short");
        bytes.resize(int(length));
        if (stream.readRawData(bytes.data(), int(length)) != int(length))
            return damaged("picture cut short");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // Only PNG is accepted, and its size is checked from the header before any pixels are
        // decoded.
        QImageReader reader(&buffer, "png");
        reader.setDecideFormatFromContent(false);
        const QSize size = reader.size();
        if (!size.isValid())
            return damaged("picture not readable");
        if (size.width() > MaxSide || size.height() > MaxSide)
            return damaged("picture size out of range");
        buffer.close();
        picture = MkPixmapPicture::fromPng(bytes, format);
        if (picture.isNull())
            return damaged("picture not readable");
    }
    displayFormat = format;
    kept = picture;
    setUpdate(1);
    return true;
}

void MkPixmapShape::save(QDataStream &stream) const
{
    MkShapeBase::save(stream);
    stream << qint32(displayFormat) << kept.png;
}
