#include "MkAbstractGraphicsTextItem.h"

#include "MkTextShapeBase.h"
#include "MkVariantText.h"

MkAbstractGraphicsTextItem::MkAbstractGraphicsTextItem() = default;

MkAbstractGraphicsTextItem::~MkAbstractGraphicsTextItem() = default;

MkTextShapeBase *MkAbstractGraphicsTextItem::textShape() const
{
    return dynamic_cast<MkTextShapeBase *>(shapeBase);
}

MkVariantText *MkAbstractGraphicsTextItem::getVariantText() const
{
    MkTextShapeBase *shape = textShape();
    return shape ? shape->getVarTxt() : nullptr;
}

void MkAbstractGraphicsTextItem::setEnableVariantText(bool on)
{
    MkTextShapeBase *shape = textShape();
    if (!shape)
        return;
    shape->setEnableVariantText(on);
    if (!on) {
        setText(shape->getFixedText());
    } else if (MkVariantText *variant = shape->getVarTxt()) {
        setText(variant->getText());
    }
}

bool MkAbstractGraphicsTextItem::isEnableVariantText() const
{
    MkTextShapeBase *shape = textShape();
    return shape && shape->isEnableVariantText();
}

void MkAbstractGraphicsTextItem::fromVariantTextSetText()
{
    MkTextShapeBase *shape = textShape();
    if (!shape || !shape->isEnableVariantText())
        return;
    if (MkVariantText *variant = shape->getVarTxt())
        setText(variant->getText());
}

void MkAbstractGraphicsTextItem::setFixedText(const QString &text)
{
    MkTextShapeBase *shape = textShape();
    if (!shape)
        return;
    shape->setFixedText(text);
    if (!shape->isEnableVariantText())
        setText(text);
}

QString MkAbstractGraphicsTextItem::getFixedText() const
{
    MkTextShapeBase *shape = textShape();
    return shape ? shape->getFixedText() : QString();
}
