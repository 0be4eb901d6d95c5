#ifndef MKGRAPHICS2DCODEITEM_H
#define MKGRAPHICS2DCODEITEM_H

#include "Mk2DCodeParam.h"
#include "MkAbstractGraphicsTextItem.h"
#include "MkQRCodeLibGlobal.h"

class MkShape2DCode;

// A 2D code in the scene: a text item whose shape is an MkShape2DCode, with
// every setting of the code in the one property TwoDCodeParam.
class MKQRCODELIB_EXPORT MkGraphics2DCodeItem : public MkAbstractGraphicsTextItem
{
    Q_OBJECT
    Q_PROPERTY(Mk2DCodeParam TwoDCodeParam READ Get2DCodeParam WRITE Set2DCodeParam)

public:
    enum { Type = UserType + 20 };

    MkGraphics2DCodeItem();
    ~MkGraphics2DCodeItem() override;

    int type() const override { return Type; }

    // Takes a copy of the code of source, a 2D-code item, keeping this item's id.
    void copy(MkAbstractGraphicsItem *source) override;
    void readRecord(QDataStream &stream) override;
    void buildShape() override;
    QString text() const override;
    // Ignores a text that item and shape already hold; the code is encoded
    // at the next paint. An empty text leaves no code.
    void setText(const QString &text) override;
    // A 2D code refuses an empty fixed text.
    QString fixedTextProblem(const QString &text) const override;
    // Scales both directions alike, so that the code keeps its aspect ratio.
    void scale(double sx, double sy) override;

    Mk2DCodeParam Get2DCodeParam() const;
    // Rebuilds the code before it returns.
    void Set2DCodeParam(const Mk2DCodeParam &param);
    // Why the text could not be encoded (the item then draws and marks
    // nothing); empty while the code stands.
    QString encodeError() const;

private:
    MkShape2DCode *codeShape() const;

    QString codeText;
};

#endif // MKGRAPHICS2DCODEITEM_H
