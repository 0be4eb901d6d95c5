#ifndef MKSELECTIONSNAPSHOT_H
#define MKSELECTIONSNAPSHOT_H

#include "MkDrawEngineLibGlobal.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QTransform>

class QGraphicsItem;
class QGraphicsView;
class QPainter;
class QWidget;

// The items a drag moves together, painted by whoever drags them rather than
// one by one by the scene. Taken once when the drag starts: an image of the
// items as one view shows them, put down again shifted by whole device
// pixels. Where the image does not fit (another view, a zoom, a shift of part
// of a pixel, an item gone) the items are painted one by one where they are.
class MKDRAWENGINELIB_EXPORT MkSelectionSnapshot
{
public:
    // items in stacking order, lowest first.
    void take(const QList<QGraphicsItem *> &items, QGraphicsView *view);
    void clear();
    bool isEmpty() const;
    const QList<QGraphicsItem *> &items() const;
    // Drops an item that is going away; the image no longer holds.
    void forget(QGraphicsItem *item);
    // The items no longer move together: they are painted one by one.
    void dropImage();
    bool hasImage() const;

    // Paints the items, moved by offset (scene) since take; sceneToDevice
    // maps the scene onto the painter's device.
    void paint(QPainter *painter, const QTransform &sceneToDevice, const QPointF &offset,
               QWidget *widget) const;

private:
    void paintItems(QPainter *painter, const QTransform &sceneToDevice, QWidget *widget) const;

    QList<QGraphicsItem *> taken;
    QImage image;
    // Where the image's top-left lay on the viewport, and the view's
    // transform then.
    QPoint origin;
    QTransform viewTransform;
    QPointer<QWidget> viewport;
};

#endif // MKSELECTIONSNAPSHOT_H
