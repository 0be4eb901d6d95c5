#ifndef MKGRAPHICSBARCODEITEM_H
#define MKGRAPHICSBARCODEITEM_H

#include "MkAbstractGraphicsTextItem.h"
#include "MkBarCodeParam.h"
#include "MkLinearCodeGlobal.h"

class MkBarCodeShape;

// A barcode in the scene: a text item, fixed or variable, whose shape draws
// its text as a linear code or PDF417. It carries its settings as the
// property "BarCode". A text the symbology cannot encode shows an empty
// frame, marks nothing, and errorString says why.
class MKLINEARCODE_EXPORT MkGraphicsBarCodeItem : public MkAbstractGraphicsTextItem
{
    Q_OBJECT
    Q_PROPERTY(MkBarCodeParam BarCode READ BarCodeParam WRITE setBarCodeParam)

public:
    enum { Type = UserType + 30 };

    MkGraphicsBarCodeItem();
    ~MkGraphicsBarCodeItem() override;

    int type() const override { return Type; }

    // Takes a copy of the code of source, a barcode item, keeping this item's id.
    void copy(MkAbstractGraphicsItem *source) override;
    void readRecord(QDataStream &stream) override;
    void buildShape() override;
    QString text() const override;
    // The text to encode; the code is rebuilt at once.
    void setText(const QString &text) override;
    // Without a code, the frame of an empty code of 10 by 5 mm.
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

    MkBarCodeParam BarCodeParam() const;
    // Rebuilds the code before it returns; see MkBarCodeShape::setParam.
    void setBarCodeParam(const MkBarCodeParam &param);
    void setBarCodeType(BARCODE_TYPE type);
    void setReverse(bool reverse);
    void setHideText(bool hide);

    // Why nothing is drawn; empty while the code is drawn.
    QString errorString() const;

private:
    MkBarCodeShape *codeShape() const;
    void rebuild();
};

#endif // MKGRAPHICSBARCODEITEM_H
