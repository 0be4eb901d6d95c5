/*
 * Routes each operation through the item's shape cast to a text shape, and returns early or an
 * empty value when the cast fails. Enabling, advancing and fixing text all end in setText, through
 * showText, which picks between the variable text's value and the fixed text.
 */
#include "MkAbstractGraphicsTextItem.h"

#include "MkTextShapeBase.h"
#include "MkVariantText.h"

MkAbstractGraphicsTextItem::MkAbstractGraphicsTextItem() = default;

MkAbstractGraphicsTextItem::~MkAbstractGraphicsTextItem() = default;

MkTextShapeBase *MkAbstractGraphicsTextItem::textShape() const
{
    // dynamic_cast gives null both when no shape is set and when the shape is not a text shape,
    // which is the case every caller checks for.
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
    // Refreshes the shown text right away so it follows the switch.
    showText(shape);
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
    showText(shape);
}

void MkAbstractGraphicsTextItem::showNextValue()
{
    MkVariantText *variantText = getVariantText();
    if (!variantText)
        return;
    variantText->getNext();
    fromVariantTextSetText();
}

void MkAbstractGraphicsTextItem::setFixedText(const QString &text)
{
    MkTextShapeBase *shape = textShape();
    if (!shape)
        return;
    shape->setFixedText(text);
    // While the variable text is in use, the new fixed text is only stored in the shape, not
    // shown.
    if (!shape->isVariantTextInUse())
        setText(text);
}

QString MkAbstractGraphicsTextItem::getFixedText() const
{
    MkTextShapeBase *shape = textShape();
    return shape ? shape->getFixedText() : QString();
}

// Every text is accepted here.
QString MkAbstractGraphicsTextItem::fixedTextProblem(const QString &) const
{
    return QString();
}

void MkAbstractGraphicsTextItem::showText(MkTextShapeBase *shape)
{
    setText(shape->isVariantTextInUse() ? shape->getVarTxt()->getText() : shape->getFixedText());
}
