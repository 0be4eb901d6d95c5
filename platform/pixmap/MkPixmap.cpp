/*
 * A scene item holding a picture in an MkPixmapShape, which keeps the pixels, the display format
 * and the frame in millimetres. The member shown is the canvas view of those pixels in that
 * format; startWith, copy, buildShape and setFormat rebuild it whenever the picture or format may
 * change. paint draws shown into the frame through the shape's transform and the
 * millimetre-to-pixel transform, and points walks the same frame to turn the picture into mark
 * dots.
 */
#include "MkPixmap.h"

#include "MkCoord.h"
#include "MkGraphicsResizeItem.h"
#include "MkLogging.h"
#include "MkPixmapPicture.h"
#include "MkPixmapRaster.h"
#include "MkPixmapShape.h"
#include "MkShapeRecordCheck.h"

#include <QDataStream>
#include <QPainter>
#include <QtMath>

MK_LOGGING_CATEGORY_NAMED("MkPixmap.LogMkPixmap")

namespace {

// An empty item's frame, in scene pixels.
const double kEmptySide = 100.0;
// Dots of one picture at most, a picture of the editor's largest size; a
// larger frame spaces them wider.
const double kMaxDots = double(MkPixmap::MaxSide) * MkPixmap::MaxSide;

} // namespace

MkPixmap::MkPixmap(const QImage &picture)
{
    auto *shape = new MkPixmapShape;
    shape->setPicture(picture);
    startWith(shape);
}

MkPixmap::MkPixmap(const MkPixmapPicture &picture)
{
    auto *shape = new MkPixmapShape;
    shape->setPicture(picture);
    startWith(shape);
}

void MkPixmap::startWith(MkPixmapShape *shape)
{
    shapeBase = shape;
    shapeType = ShapeType::Pixmap;
    // A null picture gets a frame of 100 by 100 scene pixels; any other shows one pixel a scene
    // pixel, scaled down with its aspect kept when a side passes MaxSide, so 4000 by 1000 becomes
    // 2000 by 500.
    QSizeF size(kEmptySide, kEmptySide);
    if (!shape->picture().isNull()) {
        size = shape->picture().size();
        if (size.width() > MaxSide || size.height() > MaxSide)
            size.scale(MaxSide, MaxSide, Qt::KeepAspectRatio);
    }
    const MkCoord *coord = MkCoord::getInstance();
    shape->setRect(QRectF(0, 0, coord->pix2mm(size.width()), coord->pix2mm(size.height())));
    shape->paint();
    shown = MkPixmapRaster::display(shape->picture(), shape->format());
}

MkPixmap::~MkPixmap() = default;

MkPixmapShape *MkPixmap::pixmapShape() const
{
    return dynamic_cast<MkPixmapShape *>(shapeBase);
}

void MkPixmap::copy(MkAbstractGraphicsItem *source)
{
    const auto *other = source ? dynamic_cast<const MkPixmapShape *>(source->getShapeBase()) : nullptr;
    if (!other || !shapeBase) {
        qCWarning(lcMk) << "copy from an item of another type ignored";
        return;
    }
    const int id = shapeBase->getId();
    auto *copied = new MkPixmapShape(*other);
    setShapeBase(copied);
    copied->setId(id);
    copied->setUpdate(1);
    // The copied picture may differ in pixels or format, so shown is rebuilt from it.
    copied->paint();
    shown = MkPixmapRaster::display(copied->picture(), copied->format());
    update();
}

void MkPixmap::readRecord(QDataStream &stream)
{
    MkPixmapShape *shape = pixmapShape();
    if (!shape)
        return;
    shape->load(stream);
    if (stream.status() != QDataStream::Ok)
        return;
    // A record that loaded but fails checkShape marks the stream corrupt, so the caller sees the
    // load fail.
    if (const char *why = MkShapeRecordCheck::checkShape(*shape)) {
        qCWarning(lcMk) << "image record damaged:" << why;
        stream.setStatus(QDataStream::ReadCorruptData);
    }
}

void MkPixmap::buildShape()
{
    MkPixmapShape *shape = pixmapShape();
    if (!shape)
        return;
    prepareGeometryChange();
    shape->paint();
    shown = MkPixmapRaster::display(shape->picture(), shape->format());
    update();
}

void MkPixmap::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    MkPixmapShape *shape = pixmapShape();
    if (!shape)
        return;
    shape->paint();
    const QRectF frame = shape->getRect();
    const QTransform toItem = shape->getTransformParam() * MkCoord::getInstance()->getMm2pixTransform();
    if (shown.isNull() || frame.isEmpty()) {
        // No picture: an empty frame, so that the item can still be found.
        painter->setPen(QPen(Qt::gray, 0, Qt::DashLine));
        painter->drawPolygon(toItem.map(QPolygonF(frame)));
        return;
    }
    painter->save();
    // Combined with the painter's transform, so the frame in millimetres lands where the item is
    // drawn.
    painter->setTransform(toItem, true);
    painter->drawImage(frame, shown);
    painter->restore();
}

int MkPixmap::format() const
{
    const MkPixmapShape *shape = pixmapShape();
    return shape ? shape->format() : Gray;
}

void MkPixmap::setFormat(int format)
{
    MkPixmapShape *shape = pixmapShape();
    if (!shape)
        return;
    if (!MkPixmapRaster::isFormat(format)) {
        qCWarning(lcMk) << "display format" << format << "unknown: unchanged";
        return;
    }
    // Returns when the format is unchanged and shown is built, or when there is no picture; the
    // same format with a picture but an empty shown still rebuilds it.
    if (format == shape->format() && (!shown.isNull() || shape->picture().isNull()))
        return;
    shape->setFormat(format);
    shown = MkPixmapRaster::display(shape->picture(), format);
    update();
}

void MkPixmap::setWidth(int width)
{
    if (width < MinSide || width > MaxSide) {
        qCWarning(lcMk) << "image width" << width << "outside" << MinSide << "to" << MaxSide << ": unchanged";
        return;
    }
    resizeTo(width, boundingRect().height());
}

void MkPixmap::setHeight(int height)
{
    if (height < MinSide || height > MaxSide) {
        qCWarning(lcMk) << "image height" << height << "outside" << MinSide << "to" << MaxSide << ": unchanged";
        return;
    }
    resizeTo(boundingRect().width(), height);
}

void MkPixmap::resizeTo(double width, double height)
{
    const QRectF bounds = boundingRect();
    // Empty bounds give no factor to scale by. With bounds of 200 by 100, resizeTo(300, 100)
    // scales by 1.5 and 1.
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return;
    scale(width / bounds.width(), height / bounds.height());
}

QVector<QPointF> MkPixmap::points(int) const
{
    const MkPixmapShape *shape = pixmapShape();
    if (!shape || shape->picture().isNull())
        return {};
    MkPixmapShape &frame = *const_cast<MkPixmapShape *>(shape);
    const QRectF rect = frame.getRect();
    const QTransform toItem = frame.getTransformParam() * MkCoord::getInstance()->getMm2pixTransform();
    // The picture's corner and axes in item pixels.
    const QPointF origin = toItem.map(rect.topLeft());
    const QPointF across = toItem.map(rect.topRight()) - origin;
    const QPointF down = toItem.map(rect.bottomLeft()) - origin;
    // One dot per item pixel along each axis, so a rotated frame counts its true side lengths.
    double columns = qRound(qSqrt(QPointF::dotProduct(across, across)));
    double rows = qRound(qSqrt(QPointF::dotProduct(down, down)));
    // Written negated so that a NaN length also gives no dots.
    if (!(columns >= 1 && rows >= 1))
        return {};
    // Both counts shrink by one factor so that their product fits. For 4000 by 3000 (12 million),
    // f is about 0.577, giving 2309 by 1732 dots about 1.73 pixels apart.
    if (columns * rows > kMaxDots) {
        const double f = qSqrt(kMaxDots / (columns * rows));
        qCWarning(lcMk) << "image of" << columns << "by" << rows << "pixels marked with dots" << 1 / f << "pixels apart";
        columns = qMax(1.0, std::floor(columns * f));
        rows = qMax(1.0, std::floor(rows * f));
    }
    const int nx = int(columns);
    const int ny = int(rows);
    const QImage cells = MkPixmapRaster::dots(shape->picture(), shape->format(), nx, ny);

    const double toMark = MkCoord::getInstance()->screen2mark();
    // The item's position is added so the dots are in scene pixels before toMark turns them into
    // mark units.
    const QPointF start = pos() + origin;
    const QPointF stepX = across / nx;
    const QPointF stepY = down / ny;
    QVector<QPointF> dots;
    for (int y = 0; y < ny; ++y) {
        const uchar *row = cells.constScanLine(y);
        // Even rows run left to right and odd rows back, so each row starts at the side the
        // previous one ended on.
        const bool forward = y % 2 == 0;
        for (int i = 0; i < nx; ++i) {
            const int x = forward ? i : nx - 1 - i;
            // Each dot sits at its cell's centre, half a step in from the cell's corner.
            if (row[x] == 0)
                dots.append((start + stepX * (x + 0.5) + stepY * (y + 0.5)) * toMark);
        }
    }
    return dots;
}

QImage MkPixmap::picture() const
{
    const MkPixmapShape *shape = pixmapShape();
    return shape ? shape->picture() : QImage();
}
