#include "MkGraphics2DCodeItem.h"

#include "MkGraphicsResizeItem.h"
#include "MkLogging.h"
#include "MkShape2DCode.h"
#include "MkShapeRecordCheck.h"

#include <QDataStream>

MK_LOGGING_CATEGORY_NAMED("MkQRCodeLib.LogMkGraphics2DCodeItem")

MkGraphics2DCodeItem::MkGraphics2DCodeItem()
{
    shapeBase = new MkShape2DCode();
    setFixedText(QStringLiteral("text"));
    MkFillParam fill;
    fill.fillType = int(FillType::None);
    shapeBase->setFillParam(fill);
}

MkGraphics2DCodeItem::~MkGraphics2DCodeItem() = default;

QString MkGraphics2DCodeItem::fixedTextProblem(const QString &text) const
{
    return text.isEmpty() ? tr("a 2D code needs a text") : QString();
}

QString MkGraphics2DCodeItem::encodeError() const
{
    MkShape2DCode *shape = codeShape();
    return shape ? shape->getEncodeError() : QString();
}

MkShape2DCode *MkGraphics2DCodeItem::codeShape() const
{
    return dynamic_cast<MkShape2DCode *>(shapeBase);
}

void MkGraphics2DCodeItem::copy(MkAbstractGraphicsItem *source)
{
    const auto *other = source ? dynamic_cast<const MkShape2DCode *>(source->getShapeBase()) : nullptr;
    if (!other || !shapeBase) {
        qCWarning(lcMk) << "copy from an item of another type ignored";
        return;
    }
    const int id = shapeBase->getId();
    auto *copied = new MkShape2DCode(*other);
    setShapeBase(copied);
    copied->setId(id);
    copied->setUpdate(1);
    copied->paint();
    codeText = copied->text();
    update();
    emit textChanged();
}

void MkGraphics2DCodeItem::readRecord(QDataStream &stream)
{
    MkShape2DCode *shape = codeShape();
    if (!shape)
        return;
    shape->load(stream);
    if (stream.status() != QDataStream::Ok)
        return;
    // A damaged record must not make the code, its outline or its hatch explode.
    const char *why = MkShapeRecordCheck::checkShape(*shape);
    if (!why)
        why = MkShape2DCode::checkParam(shape->Get2DCodeParam());
    if (why) {
        qCWarning(lcMk) << "2D-code record damaged:" << why;
        stream.setStatus(QDataStream::ReadCorruptData);
    }
}

void MkGraphics2DCodeItem::buildShape()
{
    MkShape2DCode *shape = codeShape();
    if (!shape) {
        update();
        return;
    }
    prepareGeometryChange();
    // A fixed text emptied before empty texts were refused: the code shows
    // that text, none, not the one it held.
    if (!shape->isVariantTextInUse() && shape->getFixedText().isEmpty())
        shape->setText(QString());
    shape->setUpdate(1);
    shape->paint();
    codeText = shape->text();
    update();
}

QString MkGraphics2DCodeItem::text() const
{
    return codeText;
}

void MkGraphics2DCodeItem::setText(const QString &text)
{
    // An empty text is taken too: the code then shows and marks nothing,
    // never the text it held before. The variable text may have changed
    // the shape's text behind the item.
    if (text == codeText && (!shapeBase || shapeBase->text() == text))
        return;
    // Another text can give the code more modules: a new extent.
    prepareGeometryChange();
    codeText = text;
    if (shapeBase)
        shapeBase->setText(text);
    update();
    emit textChanged();
}

void MkGraphics2DCodeItem::scale(double sx, double sy)
{
    if (qFuzzyCompare(qAbs(sx), 1.0) && qFuzzyCompare(qAbs(sy), 1.0)) {
        MkAbstractGraphicsItem::scale(sx, sy); // at most a mirror
        return;
    }
    prepareGeometryChange();
    if (!qFuzzyCompare(qAbs(sx), qAbs(sy))) {
        // The side that moved gives the factor for both.
        if (sx == 1.0)
            sx = sy;
        else
            sy = sx;
    }
    MkAbstractGraphicsItem::scale(sx, sy);
    if (resizeItem) {
        const bool enabled = resizeItem->isEnableResizeFromChild();
        resizeItem->setEnableResizeFromChild(true);
        resizeItem->resizeFromChild();
        resizeItem->setEnableResizeFromChild(enabled);
    }
}

Mk2DCodeParam MkGraphics2DCodeItem::Get2DCodeParam() const
{
    const MkShape2DCode *shape = codeShape();
    return shape ? shape->Get2DCodeParam() : Mk2DCodeParam();
}

void MkGraphics2DCodeItem::Set2DCodeParam(const Mk2DCodeParam &param)
{
    MkShape2DCode *shape = codeShape();
    if (!shape)
        return;
    if (param.mode == 3 || param.mode == 4) {
        // Points and line runs are never hatched.
        MkFillParam fill = getFillParam();
        fill.fillType = int(FillType::None);
        shape->setFillParam(fill);
    }
    prepareGeometryChange();
    shape->Set2DCodeParam(param);
    if (resizeItem)
        resizeItem->resizeFromChild();
    update();
}
