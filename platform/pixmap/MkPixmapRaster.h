#ifndef MKPIXMAPRASTER_H
#define MKPIXMAPRASTER_H

#include "MkPixmapGlobal.h"

#include <QImage>

// How an image item turns its picture into what it keeps, shows and marks.
// Transparent parts count as white in every format. Large pictures are
// worked through in strips, so that no step holds a second full-size
// 32-bit copy.
class MKPIXMAP_EXPORT MkPixmapRaster
{
public:
    enum Format {
        Gray = 0,   // grey levels; marked as error-diffused dots
        Binary = 1, // black and white at mid-grey; marked likewise
        Source = 2  // the colours; marked as Gray
    };

    static bool isFormat(int format);
    // True when the picture, on white, is not all shades of grey.
    static bool hasColour(const QImage &picture);
    // The picture on white: RGB32 with colour, else Grayscale8 (a
    // Grayscale8 picture as it is). Null when memory runs out.
    static QImage flattened(const QImage &picture, bool colour);
    // The kept picture as the item shows it in the format; shares the
    // kept pixels wherever the format allows.
    static QImage display(const QImage &kept, int format);
    // The kept picture resampled to columns by rows cells, one byte a cell,
    // 0 where a dot is marked and 255 where none is.
    static QImage dots(const QImage &kept, int format, int columns, int rows);

private:
    MkPixmapRaster() = delete;
};

#endif // MKPIXMAPRASTER_H
