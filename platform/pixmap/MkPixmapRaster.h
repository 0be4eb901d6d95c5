#ifndef MKPIXMAPRASTER_H
#define MKPIXMAPRASTER_H

#include "MkPixmapGlobal.h"

#include <QImage>

// How an image item turns its picture into what it shows and what it marks.
// Transparent parts count as white in every format.
class MKPIXMAP_EXPORT MkPixmapRaster
{
public:
    enum Format {
        Gray = 0,   // grey levels; marked as error-diffused dots
        Binary = 1, // black and white at mid-grey; marked likewise
        Source = 2  // the colours; marked as Gray
    };

    static bool isFormat(int format);
    // The picture as the item shows it in the format.
    static QImage display(const QImage &picture, int format);
    // The picture resampled to columns by rows cells, one byte a cell,
    // 0 where a dot is marked and 255 where none is.
    static QImage dots(const QImage &picture, int format, int columns, int rows);

private:
    MkPixmapRaster() = delete;
};

#endif // MKPIXMAPRASTER_H
