/*
 * Keeps the items of a drag and paints them together, either from one image or one by one. take()
 * stores the items and, when it can, renders them once through a view's transform into an image.
 * paint() reuses that image only on the same viewport, with the same scale and turn, and when the
 * offset moves it by whole device pixels. In every other case it paints each item through its own
 * paint(). forget() and dropImage() discard the image but keep the item list, so later paints fall
 * back to painting each item.
 */
#include "MkSelectionSnapshot.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {
// An image larger than this many viewports is not worth its memory: the
// items are painted one by one instead.
constexpr int MaxViewports = 4;

// The option exposes each item's whole bounding rect, so the item draws all of itself, marked
// enabled and selected as the item is.
void paintItem(QPainter *painter, QGraphicsItem *item, QWidget *widget)
{
    QStyleOptionGraphicsItem option;
    option.state = QStyle::State_Enabled;
    if (item->isSelected())
        option.state |= QStyle::State_Selected;
    option.exposedRect = item->boundingRect();
    option.rect = option.exposedRect.toAlignedRect();
    item->paint(painter, &option, widget);
}

// Matching linear parts and no perspective terms mean the two transforms differ by a translation
// at most, so the image can be put down again without resampling.
bool sameScaleAndTurn(const QTransform &a, const QTransform &b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() && a.m22() == b.m22()
           && a.m13() == 0 && a.m23() == 0 && b.m13() == 0 && b.m23() == 0;
}

// Whole pixels, with room for the rounding of the way from the pointer
// through the scene and back.
bool wholePixels(const QPointF &shift)
{
    return std::abs(shift.x() - std::round(shift.x())) < 1e-6
           && std::abs(shift.y() - std::round(shift.y())) < 1e-6;
}
}

void MkSelectionSnapshot::take(const QList<QGraphicsItem *> &items, QGraphicsView *view)
{
    clear();
    taken = items;
    // The item list is kept in every case, so an early return here still lets paint() draw the
    // items one by one.
    if (!view || items.isEmpty() || view->viewport()->devicePixelRatioF() != 1.0)
        return;
    QRectF bounds;
    for (QGraphicsItem *item : items)
        bounds |= item->sceneBoundingRect();
    const QTransform toView = view->viewportTransform();
    // Cosmetic lines reach a pixel past their item's bounds.
    const QRect area = toView.mapRect(bounds).toAlignedRect().adjusted(-2, -2, 2, 2);
    const QSize viewSize = view->viewport()->size();
    // The size cap is a count of pixels, computed in 64 bits. For an 800×600 viewport the image
    // may hold at most 1,920,000 pixels.
    if (area.isEmpty()
        || qint64(area.width()) * area.height() > qint64(MaxViewports) * viewSize.width() * viewSize.height())
        return;
    image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    // If the allocation fails, the image stays null, hasImage() is false and paint() draws the
    // items one by one.
    if (image.isNull())
        return;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(view->renderHints());
    // The extra translation brings the area's top-left to pixel (0,0) of the image.
    paintItems(&painter, toView * QTransform::fromTranslate(-area.x(), -area.y()), view->viewport());
    // These are stored only once the image exists. viewport is a QPointer, so a widget that is
    // destroyed later never matches in paint().
    origin = area.topLeft();
    viewTransform = toView;
    viewport = view->viewport();
}

void MkSelectionSnapshot::clear()
{
    taken.clear();
    image = QImage();
    viewport = nullptr;
}

bool MkSelectionSnapshot::isEmpty() const
{
    return taken.isEmpty();
}

const QList<QGraphicsItem *> &MkSelectionSnapshot::items() const
{
    return taken;
}

void MkSelectionSnapshot::forget(QGraphicsItem *item)
{
    // The image is dropped only when the item was actually held.
    if (taken.removeAll(item))
        dropImage();
}

void MkSelectionSnapshot::dropImage()
{
    image = QImage();
}

bool MkSelectionSnapshot::hasImage() const
{
    return !image.isNull();
}

void MkSelectionSnapshot::paint(QPainter *painter, const QTransform &sceneToDevice, const QPointF &offset,
                                QWidget *widget) const
{
    if (taken.isEmpty())
        return;
    painter->save();
    painter->setPen(QPen());
    painter->setBrush(Qt::NoBrush);
    // The shift compares where the scene origin lands now, moved by offset, with where it landed
    // at take. Example: at zoom 1 with a translation of (100,50) both times and offset (3,0), the
    // shift is (103,50)−(100,50) = (3,0).
    const QPointF shift = sceneToDevice.map(offset) - viewTransform.map(QPointF());
    if (!image.isNull() && widget && widget == viewport && sameScaleAndTurn(sceneToDevice, viewTransform)
        && wholePixels(shift)) {
        // The image is already in device pixels, so the world transform is cleared before drawing
        // it.
        painter->setWorldTransform(QTransform());
        painter->drawImage(origin + QPoint(qRound(shift.x()), qRound(shift.y())), image);
    } else {
        paintItems(painter, sceneToDevice, widget);
    }
    painter->restore();
}

void MkSelectionSnapshot::paintItems(QPainter *painter, const QTransform &sceneToDevice, QWidget *widget) const
{
    for (QGraphicsItem *item : taken) {
        // Each item is mapped from its own coordinates to the scene, then onto the device.
        painter->setWorldTransform(item->sceneTransform() * sceneToDevice);
        paintItem(painter, item, widget);
    }
}
