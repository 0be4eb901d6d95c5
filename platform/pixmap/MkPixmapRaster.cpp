/*
 * Turns a decoded picture into the forms an image item keeps, shows and marks. Every path first
 * puts transparent pixels on white through onWhite. Pictures that are not already ARGB32 or RGB32
 * are read through forEachRow, which converts them 64 rows at a time. flattened produces the kept
 * pixels. display builds the on-screen image from them, for Binary as a colour-table view over the
 * same grey bytes. dots resamples the grey levels to a grid of cells, then thresholds or
 * error-diffuses it into bytes of 0 and 255.
 */
#include "MkPixmapRaster.h"

#include <QVector>

namespace {

// Grey levels below this become black and those from it up become white. The colour table,
// threshold and diffuse all use it, so what Binary shows matches what it marks.
const int kThreshold = 128;
// Rows converted at a time when a picture is not in a form read directly.
const int kStripRows = 64;

// Composites a non-premultiplied pixel over white with rounding: each channel becomes (c*a +
// 255*(255-a) + 127)/255. Example: red 200 at alpha 128 gives (25600 + 32385 + 127)/255 = 227.
// Alpha 0 gives 255 in every channel, whatever the colour.
QRgb onWhite(QRgb pixel)
{
    const int alpha = qAlpha(pixel);
    if (alpha == 255)
        return pixel;
    const int white = 255 * (255 - alpha) + 127;
    return qRgb((qRed(pixel) * alpha + white) / 255, (qGreen(pixel) * alpha + white) / 255,
                (qBlue(pixel) * alpha + white) / 255);
}

// Calls row(y, pixels) for every row of the picture as non-premultiplied
// ARGB32, converting a strip at a time.
template <typename Row>
void forEachRow(const QImage &picture, Row row)
{
    // ARGB32 and RGB32 rows already hold unpremultiplied 32-bit QRgb words and are read in place.
    // Any other format is copied and converted one strip at a time, so only a 32-bit copy of up to
    // 64 rows exists at once.
    const bool direct = picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_RGB32;
    for (int top = 0; top < picture.height(); top += kStripRows) {
        // The last strip may be short: a 100-row picture gives strips of 64 and 36 rows.
        const int rows = qMin(kStripRows, picture.height() - top);
        const QImage strip = direct ? QImage()
                                    : picture.copy(0, top, picture.width(), rows).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < rows; ++y) {
            const auto *pixels = reinterpret_cast<const QRgb *>(direct ? picture.constScanLine(top + y)
                                                                        : strip.constScanLine(y));
            // A callback that returns false ends the walk early; hasColour uses this to stop at
            // its first coloured pixel.
            if (!row(top + y, pixels))
                return;
        }
    }
}

// Maps each grey byte to black or white at kThreshold, so an indexed view shows the grey bytes
// thresholded without changing them.
QVector<QRgb> thresholdTable()
{
    QVector<QRgb> table(256);
    for (int level = 0; level < 256; ++level)
        table[level] = level < kThreshold ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    return table;
}

// The grey levels shown black and white through a colour table, on the
// same bytes; the view holds a reference to them while it lives.
QImage thresholdView(const QImage &gray)
{
    // The heap copy shares the grey pixels and keeps them alive. The cleanup function given to the
    // view deletes that copy when the view is destroyed, so the view's borrowed bytes outlive it.
    auto *held = new QImage(gray);
    QImage view(held->constBits(), held->width(), held->height(), held->bytesPerLine(), QImage::Format_Indexed8,
                [](void *image) { delete static_cast<QImage *>(image); }, held);
    // Built once on first use and set on every view after that.
    static const QVector<QRgb> table = thresholdTable();
    view.setColorTable(table);
    return view;
}

// Sets each grey byte to 0 or 255 in place, which is how Binary marks its cells.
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
    // Errors are kept at sixteen times their size in two accumulator rows: current for this row
    // and next for the row below. Both are offset by one, so x-1 and x+1 need no edge checks. The
    // two spare slots catch error pushed past either end of a row, and that error is dropped.
    const int w = gray.width();
    QVector<int> current(w + 2, 0);
    QVector<int> next(w + 2, 0);
    for (int y = 0; y < gray.height(); ++y) {
        uchar *row = gray.scanLine(y);
        next.fill(0);
        for (int x = 0; x < w; ++x) {
            // Example: a level of 100 carrying 512 becomes 100 + 32 = 132 and is marked white
            // (255). Its error of -123 sends -861 to the right, and -369, -615 and -123 to the row
            // below.
            const int value = row[x] + current[x + 1] / 16;
            const int out = value < kThreshold ? 0 : 255;
            const int error = value - out;
            row[x] = uchar(out);
            current[x + 2] += error * 7;
            next[x] += error * 3;
            next[x + 1] += error * 5;
            next[x + 2] += error;
        }
        // After the swap, next holds the row just finished and is cleared at the top of the next
        // pass.
        current.swap(next);
    }
}

} // namespace

bool MkPixmapRaster::isFormat(int format)
{
    return format == Gray || format == Binary || format == Source;
}

bool MkPixmapRaster::hasColour(const QImage &picture)
{
    // A Grayscale8 picture cannot hold colour. Any other picture is checked pixel by pixel on
    // white and stops at the first pixel whose channels differ.
    if (picture.isNull() || picture.format() == QImage::Format_Grayscale8)
        return false;
    bool colour = false;
    const int width = picture.width();
    forEachRow(picture, [&colour, width](int, const QRgb *pixels) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = onWhite(pixels[x]);
            if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) {
                colour = true;
                return false;
            }
        }
        return true;
    });
    return colour;
}

QImage MkPixmapRaster::flattened(const QImage &picture, bool colour)
{
    if (picture.isNull())
        return QImage();
    // A picture already in the wanted form is returned shared rather than rebuilt.
    if (picture.format() == (colour ? QImage::Format_RGB32 : QImage::Format_Grayscale8))
        return picture;
    QImage out(picture.size(), colour ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    // A failed allocation gives a null image, which callers read as memory running out.
    if (out.isNull())
        return QImage();
    const int width = picture.width();
    // A Grayscale8 picture only gets this far when colour is asked for, so its levels are spread
    // into equal RGB channels.
    if (picture.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < picture.height(); ++y) {
            const uchar *levels = picture.constScanLine(y);
            auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < width; ++x)
                row[x] = qRgb(levels[x], levels[x], levels[x]);
        }
        return out;
    }
    forEachRow(picture, [&out, colour, width](int y, const QRgb *pixels) {
        if (colour) {
            auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < width; ++x)
                row[x] = onWhite(pixels[x]) | 0xff000000u;
        } else {
            // The grey level is qGray, a weighted sum of the channels, taken from the pixel on
            // white.
            uchar *row = out.scanLine(y);
            for (int x = 0; x < width; ++x)
                row[x] = uchar(qGray(onWhite(pixels[x])));
        }
        return true;
    });
    return out;
}

QImage MkPixmapRaster::display(const QImage &kept, int format)
{
    if (kept.isNull())
        return QImage();
    // Source shows the kept pixels as they are: colours when the item keeps colour, grey levels
    // otherwise.
    if (format == Source)
        return kept;
    const QImage gray = flattened(kept, false);
    // Binary gets the thresholded view over the same grey bytes; Gray gets the grey image itself.
    return format == Binary ? thresholdView(gray) : gray;
}

QImage MkPixmapRaster::dots(const QImage &kept, int format, int columns, int rows)
{
    if (kept.isNull() || columns < 1 || rows < 1)
        return QImage();
    // Source is marked like Gray, so any kept colour is flattened to grey first.
    QImage cells = flattened(kept, false);
    // Scaling to the cell grid ignores aspect ratio, so the caller's columns and rows decide the
    // shape. The result is converted back to Grayscale8 so the byte-per-cell passes below can read
    // it.
    if (cells.size() != QSize(columns, rows))
        cells = cells.scaled(columns, rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_Grayscale8);
    // Binary thresholds each cell on its own; Gray and Source spread the error to neighbouring
    // cells.
    if (format == Binary)
        threshold(cells);
    else
        diffuse(cells);
    return cells;
}
