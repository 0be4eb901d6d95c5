#include "MkGraphicsView.h"

#include "MkAbstractGraphicsItem.h"
#include "MkCoord.h"
#include "MkGraphicsResizeItem.h"
#include "MkLogging.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

MK_LOGGING_CATEGORY(MkGraphicsView)

MkGraphicsView::MkGraphicsView(QWidget *parent)
    : QGraphicsView(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setRenderHint(QPainter::Antialiasing, false);
    setDragMode(QGraphicsView::RubberBandDrag);
    // Items keep the default shape, their bounding rectangle: the band
    // selects the same items without a path intersection for each.
    setRubberBandSelectionMode(Qt::IntersectsItemBoundingRect);
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    // One rectangle around all changes: the region of many small rectangles
    // the smart mode gives while a large selection moves makes every line
    // drawn go through the clipped span path (see drawBackground).
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

MkGraphicsView::~MkGraphicsView() = default;

void MkGraphicsView::zoomIn()
{
    if (displayScale >= 20)
        return;
    setScale(displayScale * 1.2);
}

void MkGraphicsView::zoomOut()
{
    if (displayScale <= 0.09)
        return;
    setScale(displayScale / 1.2);
}

void MkGraphicsView::setScale(double scale)
{
    // A fit in a view without size must not leave the zoom stuck at 0.
    if (!qIsFinite(scale) || scale <= 0) {
        qCWarning(lcMk) << "display scale" << scale << "ignored";
        return;
    }
    displayScale = scale;
    setTransform(QTransform::fromScale(scale, scale));
}

void MkGraphicsView::resetSize(double scale)
{
    setScale(scale);
}

double MkGraphicsView::getDisplayScale() const
{
    return displayScale;
}

QRect MkGraphicsView::getWorkArea() const
{
    return workArea;
}

void MkGraphicsView::setWorkArea(const QRect &area)
{
    workArea = area;
}

void MkGraphicsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QList<QGraphicsItem *> hit = items(event->pos());
    for (int i = 0; i < hit.size(); ++i) {
        if (qgraphicsitem_cast<MkGraphicsResizeItem *>(hit.at(i))) {
            hit.removeAt(i);
            break;
        }
    }
    if (!hit.isEmpty())
        emit sigOnItemDouble(dynamic_cast<MkAbstractGraphicsItem *>(hit.first()));
    QGraphicsView::mouseDoubleClickEvent(event);
}

void MkGraphicsView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    if (event->angleDelta().y() <= 0)
        zoomOut();
    else
        zoomIn();
    event->accept();
}

void MkGraphicsView::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawBackground(painter, rect);
    const MkCoord *coord = MkCoord::getInstance();
    const QRect scene = sceneRect().toRect();

    // A line every 10 mm, symmetric about the origin. Lines outside the
    // exposed rectangle are skipped: the loops stop past its far side.
    painter->setPen(QPen(QBrush(QColor(218, 218, 218, 255)), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const double reachX = qMax(qAbs(rect.left()), qAbs(rect.right()));
    for (int k = 0; k < scene.right(); k += 10) {
        const double x = coord->mm2pix(k);
        if (!(qAbs(x) <= reachX))
            break;
        for (double at : {x, -x}) {
            if (at >= rect.left() && at <= rect.right())
                painter->drawLine(QLineF(at, scene.top(), at, scene.bottom()));
        }
    }
    const double reachY = qMax(qAbs(rect.top()), qAbs(rect.bottom()));
    for (int k = 0; k < scene.bottom(); k += 10) {
        const double y = coord->mm2pix(k);
        if (!(qAbs(y) <= reachY))
            break;
        for (double at : {y, -y}) {
            if (at >= rect.top() && at <= rect.bottom())
                painter->drawLine(QLineF(scene.left(), at, scene.right(), at));
        }
    }

    painter->setPen(QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const int originX = scene.left() + scene.width() / 2;
    const int originY = scene.top() + scene.height() / 2;
    painter->drawLine(QLine(originX, scene.top() + 1, originX, scene.bottom() - 1));
    painter->drawLine(QLine(scene.left(), originY, scene.right(), originY));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(coord->getMm2pixTransform().mapRect(QRectF(workArea)));

    // The items paint with the painter as it is left here
    // (DontSavePainterState). A rectangular clip around the exposed area lets
    // the raster engine draw their cosmetic lines straight into the image;
    // with only the widget's own clip every pixel goes through the clipped
    // span path, several times slower with thousands of items. It is
    // intersected with the clip already set (the widget's, or the one
    // render() sets), so nothing drawn changes.
    painter->setClipRect(rect.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
}

void MkGraphicsView::setPaintBands(int count)
{
    bands = qMax(1, count);
}

void MkGraphicsView::setPaintBandsFor(int count)
{
    setPaintBands(1 + count / ItemsPerBand);
}

bool MkGraphicsView::paintsOnScreen() const
{
    // A grab paints into a device of its own and wants every pixel now.
    // The device a painter on the viewport reaches is the window's backing
    // store, or the pixmap of a grab.
    QBackingStore *store = viewport()->backingStore();
    if (!store)
        return false;
    QPainter probe(viewport());
    return probe.paintEngine() && probe.paintEngine()->paintDevice() == store->paintDevice();
}

void MkGraphicsView::paintEvent(QPaintEvent *event)
{
    // Under a clip of several rectangles (a change beside the bands still
    // to paint, or two changes apart) every pixel of every item goes
    // through the raster engine's clipped span path, ten times slower with
    // thousands of items: such a region is painted next turn as the one
    // rectangle around it. Once only: a widget over the viewport leaves
    // that rectangle in pieces too.
    if (event->region().rectCount() > 1 && !paintingAsOne && paintsOnScreen()) {
        paintingAsOne = true;
        viewport()->update(event->region().boundingRect());
        return;
    }
    paintingAsOne = false;
    const QRect area = event->region().boundingRect();
    const int band = viewport()->height() / bands + 1;
    if (bands == 1 || area.height() <= band || !paintsOnScreen()) {
        QGraphicsView::paintEvent(event);
        return;
    }
    // The top band now, the rest at the next turn.
    const QRegion now = event->region() & QRect(area.left(), area.top(), area.width(), band);
    QPaintEvent part(now);
    QGraphicsView::paintEvent(&part);
    viewport()->update(event->region() - now);
}
