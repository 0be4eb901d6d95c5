/*
 * A scene item that shows one barcode shape and keeps it in step with its settings. Each change of
 * text or parameters goes through rebuild, which announces the geometry change, has the shape lay
 * out its bars and text again, lets a resize handle follow and schedules a repaint. boundingRect
 * and paint also have the shape paint first, so they measure the latest layout; a shape that draws
 * nothing gives a dashed 10 by 5 mm frame instead.
 */
#include "MkGraphicsBarCodeItem.h"

#include "MkBarCodeShape.h"
#include "MkCoord.h"
#include "MkDrawEngineLib.h"
#include "MkGraphicsResizeItem.h"
#include "MkLogging.h"
#include "MkShapeRecordCheck.h"

#include <QDataStream>
#include <QPainter>

MK_LOGGING_CATEGORY_NAMED("MkLinearCode.LogMkGraphicsBarCodeItem")

MkGraphicsBarCodeItem::MkGraphicsBarCodeItem()
{
    shapeBase = new MkBarCodeShape();
    shapeType = ShapeType::BarCode;
}

MkGraphicsBarCodeItem::~MkGraphicsBarCodeItem() = default;

MkBarCodeShape *MkGraphicsBarCodeItem::codeShape() const
{
    return dynamic_cast<MkBarCodeShape *>(shapeBase);
}

void MkGraphicsBarCodeItem::rebuild()
{
    // Announced before the shape lays out again, so the scene drops the old bounds first.
    prepareGeometryChange();
    shapeBase->paint();
    if (resizeItem)
        resizeItem->resizeFromChild();
    update();
}

void MkGraphicsBarCodeItem::copy(MkAbstractGraphicsItem *source)
{
    const auto *other = source ? dynamic_cast<const MkBarCodeShape *>(source->getShapeBase()) : nullptr;
    if (!other || !shapeBase) {
        qCWarning(lcMk) << "copy from an item of another type ignored";
        return;
    }
    // The id is read before the shape is replaced and set on the copy, so the item keeps its own
    // id.
    const int id = shapeBase->getId();
    auto *copied = new MkBarCodeShape(*other);
    setShapeBase(copied);
    copied->setId(id);
    copied->setUpdate(1);
    rebuild();
    // Emitted on every copy, even when the text is the same.
    emit textChanged();
}

void MkGraphicsBarCodeItem::readRecord(QDataStream &stream)
{
    MkBarCodeShape *shape = codeShape();
    if (!shape)
        return;
    shape->load(stream);
    // Only a record that loaded is checked; a failed load keeps the status the stream already has.
    if (stream.status() != QDataStream::Ok)
        return;
    // A damaged record must not make the code or its outline explode; a hatch
    // too large for the hatcher is declined when it is built.
    if (const char *why = MkShapeRecordCheck::checkShape(*shape)) {
        qCWarning(lcMk) << "barcode record damaged:" << why;
        stream.setStatus(QDataStream::ReadCorruptData);
    }
}

void MkGraphicsBarCodeItem::buildShape()
{
    MkBarCodeShape *shape = codeShape();
    if (!shape)
        return;
    shape->setUpdate(1);
    rebuild();
}

QString MkGraphicsBarCodeItem::text() const
{
    return shapeBase ? shapeBase->text() : QString();
}

void MkGraphicsBarCodeItem::setText(const QString &text)
{
    if (!shapeBase)
        return;
    // Compared before setText, since afterwards the texts would match; the code is rebuilt either
    // way, but textChanged fires only on a real change.
    const bool changed = text != shapeBase->text();
    shapeBase->setText(text);
    rebuild();
    if (changed)
        emit textChanged();
}

QRectF MkGraphicsBarCodeItem::boundingRect() const
{
    if (!shapeBase)
        return QRectF();
    shapeBase->paint();
    const QRectF rect = shapeBase->controlPointRect();
    if (!rect.isEmpty())
        return rect;
    // The 10 by 5 mm frame goes through the shape's transform in millimetres, then to scene
    // pixels.
    const QRectF frame = shapeBase->getTransformParam().mapRect(QRectF(0, 0, 10, 5));
    return MkCoord::getInstance()->getMm2pixTransform().mapRect(frame);
}

void MkGraphicsBarCodeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (!shapeBase)
        return;
    shapeBase->paint();
    if (!shapeBase->controlPointRect().isEmpty()) {
        MkAbstractGraphicsItem::paint(painter, option, widget);
        return;
    }
    // Nothing to mark: the operator still sees where the code is.
    painter->setPen(QPen(MkPenColor(shapeBase->getPenId()), 0, Qt::DashLine));
    painter->drawRect(boundingRect());
}

MkBarCodeParam MkGraphicsBarCodeItem::BarCodeParam() const
{
    const MkBarCodeShape *shape = codeShape();
    return shape ? shape->getParam() : MkBarCodeParam();
}

void MkGraphicsBarCodeItem::setBarCodeParam(const MkBarCodeParam &param)
{
    MkBarCodeShape *shape = codeShape();
    if (!shape)
        return;
    shape->setParam(param);
    rebuild();
}

void MkGraphicsBarCodeItem::setBarCodeType(BARCODE_TYPE type)
{
    // Each of these setters reads the whole parameter set, changes one field and writes it back,
    // so it passes setParam's range rules and rebuilds.
    MkBarCodeParam param = BarCodeParam();
    param.type = type;
    setBarCodeParam(param);
}

void MkGraphicsBarCodeItem::setReverse(bool reverse)
{
    MkBarCodeParam param = BarCodeParam();
    param.reverse = reverse;
    setBarCodeParam(param);
}

void MkGraphicsBarCodeItem::setHideText(bool hide)
{
    MkBarCodeParam param = BarCodeParam();
    // The parameter says whether text is shown, the opposite of hide.
    param.displayText = !hide;
    setBarCodeParam(param);
}

QString MkGraphicsBarCodeItem::errorString() const
{
    const MkBarCodeShape *shape = codeShape();
    return shape ? shape->errorString() : QString();
}
