#ifndef MKPIXMAPPICTURE_H
#define MKPIXMAPPICTURE_H

#include "MkPixmapGlobal.h"

#include <QByteArray>
#include <QImage>
#include <QMetaType>

// A picture as an image item keeps it: its pixels once, flattened on white
// in the form the item marks from (grey levels, or the colours while it is
// shown in source format), and the PNG bytes that documents store.
class MKPIXMAP_EXPORT MkPixmapPicture
{
public:
    MkPixmapPicture() = default;

    // Prepares a decoded picture for an item shown in format. A picture
    // larger than MkPixmapShape::MaxSide a side is scaled down first; png,
    // when given, holds the picture's own PNG bytes, kept when no scaling
    // was needed.
    static MkPixmapPicture fromImage(const QImage &decoded, int format, const QByteArray &png = QByteArray());
    // Decodes stored PNG bytes; a null picture when they are not readable.
    static MkPixmapPicture fromPng(const QByteArray &png, int format);

    bool isNull() const { return pixels.isNull(); }
    // The same picture for an item shown in another format: the colours
    // are decoded again from the PNG bytes when the format needs them.
    MkPixmapPicture inFormat(int format) const;

    QImage pixels;      // Grayscale8, or RGB32 for a colour picture in source format
    QByteArray png;
    bool colour = false;
};

Q_DECLARE_METATYPE(MkPixmapPicture)

#endif // MKPIXMAPPICTURE_H
