#ifndef MKGRAPHICSTEXTITEM_H
#define MKGRAPHICSTEXTITEM_H

#include "MkAbstractGraphicsTextItem.h"
#include "MkFontParam.h"
#include "MkRoundingParam.h"
#include "MkShxFontParam.h"

#include <QFont>

class MkShapeText;

// A text in a TrueType or SHX font, straight or on an arc.
class MKDRAWENGINELIB_EXPORT MkGraphicsTextItem : public MkAbstractGraphicsTextItem
{
    Q_OBJECT
    Q_PROPERTY(MkRoundingParam roundingParam READ getRoundingParam WRITE setRoundingParam)
    Q_PROPERTY(double lineSpan READ getLineSpan WRITE setLineSpan)
    Q_PROPERTY(QFont font READ font WRITE setFont)
    Q_PROPERTY(MkShxFontParam shxFont READ shxFont WRITE setShxFont)
    Q_PROPERTY(FontType fontType READ fontType WRITE setFontType)

public:
    enum { Type = UserType + 7 };

    MkGraphicsTextItem();
    ~MkGraphicsTextItem() override;

    int type() const override { return Type; }
    void copy(MkAbstractGraphicsItem *source) override;
    // Checks the text record before the shape lays it out.
    void readRecord(QDataStream &stream) override;
    QString text() const override;
    void setText(const QString &text) override;

    // Line spacing in millimetres.
    void setLineSpan(double mm);
    double getLineSpan() const;
    void setFontType(FontType type);
    FontType fontType() const;
    void setShxFont(const MkShxFontParam &param);
    MkShxFontParam shxFont() const;
    void setFont(const QFont &font);
    QFont font() const;
    void setRoundingParam(const MkRoundingParam &param);
    MkRoundingParam getRoundingParam() const;
    void setFontParam(const MkFontParam &param);
    MkFontParam getFontParam() const;

private:
    // Announces the change, runs the shape's setter, refits the frame, repaints.
    template <typename Setter> void changeShape(Setter setter);

    MkShapeText *textShapeText = nullptr;
};

#endif // MKGRAPHICSTEXTITEM_H
