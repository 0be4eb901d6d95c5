#ifndef MKABSTRACTGRAPHICSTEXTITEM_H
#define MKABSTRACTGRAPHICSTEXTITEM_H

#include "MkAbstractGraphicsItem.h"

class MkTextShapeBase;
class MkVariantText;

// Base of the items whose shape is a text shape (text, 2D codes, barcodes):
// switches the shape between its fixed text and its variable text. A
// variable text without a source shows the fixed text. Every operation does
// nothing when the shape is not a text shape.
class MKDRAWENGINELIB_EXPORT MkAbstractGraphicsTextItem : public MkAbstractGraphicsItem
{
public:
    MkAbstractGraphicsTextItem();
    ~MkAbstractGraphicsTextItem() override;

    // The variable text while it is switched on, else null.
    MkVariantText *getVariantText() const;
    void setEnableVariantText(bool on);
    bool isEnableVariantText() const;
    // Shows the variable text's current value while it is switched on.
    void fromVariantTextSetText();
    // Shows the value the variable text's next mark takes (nothing
    // advances) while it is switched on.
    void showNextValue();
    void setFixedText(const QString &text);
    QString getFixedText() const;
    // Why text cannot be the item's fixed text; empty when it can.
    virtual QString fixedTextProblem(const QString &text) const;

protected:
    MkTextShapeBase *textShape() const;

private:
    // The variable text's current value while it is in use, else the fixed text.
    void showText(MkTextShapeBase *shape);
};

#endif // MKABSTRACTGRAPHICSTEXTITEM_H
