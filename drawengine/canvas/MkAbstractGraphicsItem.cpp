#include "MkAbstractGraphicsItem.h"

#include "MkDrawEngineLib.h"
#include "MkGraphicsResizeItem.h"
#include "MkLogging.h"
#include "MkShapeBase.h"
#include "MkShapeRecordCheck.h"
#include "MkTextShapeBase.h"
#include "MkVariantTextManager.h"

#include <QDataStream>
#include <QGraphicsScene>
#include <QPainter>
#include <QPen>

MK_LOGGING_CATEGORY(MkAbstractGraphicsItem)

namespace {
// The cosmetic pen of each pen colour, made once: painting thousands of items
// must not build a pen (and parse its colour) for each.
const QPen &itemPen(int penId)
{
    static const QVector<QPen> pens = [] {
        QVector<QPen> made;
        for (int id = 1; id <= MkPenColorTable().size(); ++id)
            made.append(QPen(QBrush(MkPenColor(id)), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        return made;
    }();
    return pens.at(qBound(0, penId - 1, pens.size() - 1));
}

// The variable-text table keeps plain pointers to text shapes.
void deleteShape(MkShapeBase *shape)
{
    if (auto *text = dynamic_cast<MkTextShapeBase *>(shape))
        MkVariantTextManager::getInstance()->forgetShape(text);
    delete shape;
}
}


MkAbstractGraphicsItem::MkAbstractGraphicsItem()
    : QObject(nullptr), QGraphicsItem(nullptr)
{
    setFlags(ItemIsSelectable | ItemSendsGeometryChanges);
}

MkAbstractGraphicsItem::~MkAbstractGraphicsItem()
{
    // The frame keeps plain pointers to its items; drop this one before the
    // QGraphicsItem part goes and the scene reports the selection change.
    if (resizeItem)
        resizeItem->forgetItem(this);
    deleteShape(shapeBase);
    shapeBase = nullptr;
}

bool MkAbstractGraphicsItem::load(QDataStream &stream)
{
    readRecord(stream);
    if (stream.status() == QDataStream::Ok)
        buildShape();
    return true;
}

void MkAbstractGraphicsItem::readRecord(QDataStream &stream)
{
    if (!shapeBase) {
        qCWarning(lcMk) << "item without a shape: nothing to load";
        return;
    }
    shapeBase->load(stream);
    if (stream.status() != QDataStream::Ok)
        return;
    // A damaged record must not make the outline explode; a hatch too large
    // for the hatcher is declined when it is built, and the item stands without it.
    if (const char *why = MkShapeRecordCheck::checkShape(*shapeBase)) {
        qCWarning(lcMk) << "shape record damaged:" << why;
        stream.setStatus(QDataStream::ReadCorruptData);
    }
}

void MkAbstractGraphicsItem::buildShape()
{
    if (!shapeBase)
        return;
    shapeBase->paint();
    prepareGeometryChange();
}

QString MkAbstractGraphicsItem::text() const
{
    return QString();
}

void MkAbstractGraphicsItem::setText(const QString &)
{
}

void MkAbstractGraphicsItem::scale(double sx, double sy)
{
    if (!shapeBase)
        return;
    prepareGeometryChange();
    shapeBase->setTransformParam(shapeBase->getTransformParam() * QTransform::fromScale(sx, sy));
    if (resizeItem)
        resizeItem->resizeFromChild();
}

void MkAbstractGraphicsItem::setSize(const QSizeF &s)
{
    if (s == itemSize)
        return;
    prepareGeometryChange();
    itemSize = s;
    emit sizeChanged();
    if (resizeItem)
        resizeItem->resizeFromChild();
}

QSizeF MkAbstractGraphicsItem::getSize() const
{
    return itemSize;
}

void MkAbstractGraphicsItem::setTransformParam(const QTransform &transform)
{
    if (!shapeBase)
        return;
    prepareGeometryChange();
    shapeBase->setTransformParam(transform);
    setSize(shapeBase->controlPointRect().size());
    update();
}

QTransform &MkAbstractGraphicsItem::getTransformParam()
{
    static QTransform identity;
    if (!shapeBase) {
        identity.reset();
        return identity;
    }
    return shapeBase->getTransformParam();
}

MkFillParam MkAbstractGraphicsItem::getFillParam() const
{
    return shapeBase ? shapeBase->getFillParam() : MkFillParam();
}

void MkAbstractGraphicsItem::setFillParam(const MkFillParam &param)
{
    if (!shapeBase)
        return;
    shapeBase->setFillParam(param);
    update();
}

QRectF MkAbstractGraphicsItem::boundingRect() const
{
    if (!shapeBase)
        return QRectF();
    // A shape changed since it was last built is built now, so the item
    // reports its current extent before it is ever painted.
    const QRectF bounds = shapeBase->controlPointRect();
    if (!shapeBase->isUpdate() && !bounds.isEmpty())
        return bounds;
    shapeBase->setUpdate(1);
    shapeBase->paint();
    return shapeBase->controlPointRect();
}

void MkAbstractGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!shapeBase)
        return;
    painter->setPen(itemPen(shapeBase->getPenId()));
    shapeBase->paint();
    const MkFillParam fill = shapeBase->getFillParam();
    if (fill.isEnableBorder) {
        // One subpath paints as a polyline: the stroker reads its points
        // directly, with none of a path's separate blocks to fetch.
        const QPolygonF &polyline = shapeBase->linesPolyline();
        if (!polyline.isEmpty())
            painter->drawPolyline(polyline);
        else
            painter->drawPath(shapeBase->getLines());
    }
    if (fill.fillType != static_cast<int>(FillType::None))
        painter->drawLines(shapeBase->getFillLines());
}

QVariant MkAbstractGraphicsItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange && scene()) {
        const QPointF p = value.toPointF();
        const QRectF r = scene()->sceneRect();
        if (!r.contains(p))
            return keptInside(p, r);
    } else if (change == ItemPositionHasChanged) {
        emit posChanged();
        if (resizeItem)
            resizeItem->resizeFromChild();
    }
    return QGraphicsItem::itemChange(change, value);
}

QPointF MkAbstractGraphicsItem::keptInside(const QPointF &p, const QRectF &r)
{
    if (r.contains(p))
        return p;
    return QPointF(qMin(r.right(), qMax(p.x(), r.left())), qMin(r.bottom(), qMax(p.y(), r.top())));
}

MkShapeBase *MkAbstractGraphicsItem::getShapeBase() const
{
    return shapeBase;
}

void MkAbstractGraphicsItem::setShapeBase(MkShapeBase *shape)
{
    if (shape == shapeBase)
        return;
    prepareGeometryChange();
    deleteShape(shapeBase);
    shapeBase = shape;
}

ShapeType MkAbstractGraphicsItem::getShapeType() const
{
    return shapeType;
}

void MkAbstractGraphicsItem::setShapeType(ShapeType type)
{
    shapeType = type;
}

MkGraphicsResizeItem *MkAbstractGraphicsItem::getResizeItem() const
{
    return resizeItem;
}

void MkAbstractGraphicsItem::setResizeItem(MkGraphicsResizeItem *frame)
{
    resizeItem = frame;
}

int MkAbstractGraphicsItem::getPenId() const
{
    return shapeBase ? shapeBase->getPenId() : 0;
}

void MkAbstractGraphicsItem::setPenId(int penId)
{
    if (!shapeBase)
        return;
    shapeBase->setPenId(penId);
    update(boundingRect());
}
