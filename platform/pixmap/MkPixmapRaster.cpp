#include "MkPixmapRaster.h"

#include <QPainter>
#include <QVector>

namespace {

const int kThreshold = 128;

// The picture on white, as 8-bit grey levels or as colours.
QImage onWhite(const QImage &picture, QImage::Format format)
{
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    return format == QImage::Format_RGB32 ? flat : flat.convertToFormat(format);
}

void threshold(QImage &gray)
{
    for (int y = 0; y < gray.height(); ++y) {
        uchar *row = gray.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            row[x] = row[x] < kThreshold ? 0 : 255;
    }
}

// Floyd-Steinberg: the error of each cell goes 7/16 right, 3/16 down-left,
// 5/16 down and 1/16 down-right.
void diffuse(QImage &gray)
{
    const int w = gray.width();
    QVector<int> current(w + 2, 0);
    QVector<int> next(w + 2, 0);
    for (int y = 0; y < gray.height(); ++y) {
        uchar *row = gray.scanLine(y);
        next.fill(0);
        for (int x = 0; x < w; ++x) {
            const int value = row[x] + current[x + 1] / 16;
            const int out = value < kThreshold ? 0 : 255;
            const int error = value - out;
            row[x] = uchar(out);
            current[x + 2] += error * 7;
            next[x] += error * 3;
            next[x + 1] += error * 5;
            next[x + 2] += error;
        }
        current.swap(next);
    }
}

} // namespace

bool MkPixmapRaster::isFormat(int format)
{
    return format == Gray || format == Binary || format == Source;
}

QImage MkPixmapRaster::display(const QImage &picture, int format)
{
    if (picture.isNull())
        return QImage();
    if (format == Source)
        return onWhite(picture, QImage::Format_RGB32);
    QImage gray = onWhite(picture, QImage::Format_Grayscale8);
    if (format == Binary)
        threshold(gray);
    return gray;
}

QImage MkPixmapRaster::dots(const QImage &picture, int format, int columns, int rows)
{
    if (picture.isNull() || columns < 1 || rows < 1)
        return QImage();
    QImage cells = onWhite(picture, QImage::Format_Grayscale8);
    if (cells.size() != QSize(columns, rows))
        cells = cells.scaled(columns, rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_Grayscale8);
    if (format == Binary)
        threshold(cells);
    else
        diffuse(cells);
    return cells;
}
