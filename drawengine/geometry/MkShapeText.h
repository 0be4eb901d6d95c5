#ifndef MKSHAPETEXT_H
#define MKSHAPETEXT_H

#include "MkFontParam.h"
#include "MkRoundingParam.h"
#include "MkTextShapeBase.h"

// Text laid out with a TrueType font (outlines, hatched) or an SHX font pair
// (single strokes, never hatched), in lines or along an arc. Letter and line
// spacing are millimetres on the canvas: the layout turns them into the
// shape's own units through the scale of the item transform. Setters repaint
// at once.
class MKDRAWENGINELIB_EXPORT MkShapeText : public MkTextShapeBase
{
public:
    MkShapeText();
    MkShapeText(const MkShapeText &other);
    MkShapeText &operator=(const MkShapeText &other) = default;
    ~MkShapeText() override;

    // Repaints only when the text changes.
    void setText(const QString &text) override;

    void paint() override;

    // Line spacing in millimetres (1 mm for a new text).
    void setLineSpan(double span);
    double getLineSpan() const;
    // Letter spacing in millimetres.
    void setWordSpan(double span);
    double getWordSpan() const;

    MkFontParam getFont() const;
    // Stores every font parameter and applies the font of the font type.
    void setFont(const MkFontParam &param);
    // The rect becomes the text's bounds in this font, at (0, 0).
    void setFont(const QFont &font);
    // Keeps the pair's binding as given.
    void setFont(const MkShxFontParam &param);
    void setFontType(FontType type);

    MkRoundingParam getRoundingParam() const;
    void setRoundingParam(const MkRoundingParam &param);

    void setFillParam(const MkFillParam &param) override;
    void setTransformParam(const QTransform &transform) override;
    QTransform &getTransformParam() override;

    // The characters of a text that drew nothing at its last paint (its
    // font holds none of them), each once, the first ten and "…" for more;
    // empty when something was drawn.
    QString undrawnCharacters() const;

    // Fonts came or went: every text is laid out again at its next paint,
    // in the font it now resolves to. Runs by itself when Qt's font
    // database changes.
    static void fontsChanged();

    // The text shape record, then the font and the arc parameters.
    bool load(QDataStream &stream) override;
    void save(QDataStream &stream) const override;

private:
    void applyFont();
    void applyTrueTypeFont(const QFont &font);
    void repaint();
    void paintDlineRound(QPainterPath &path, const QString &text);
    void paintSlineRound(QPainterPath &path, const QString &text);
    QVector<QPainterPath> drawShx(const QString &text, double x, double y, double spacing);
    // Shape units per millimetre along the transform's x or y axis.
    double unitsPerMm(bool vertical);

    MkFontParam fontParam;
    MkRoundingParam roundingParam;
    // Characters of the text being painted that its SHX fonts do not hold.
    int skippedCharacters = 0;
    QString undrawn;
};

#endif // MKSHAPETEXT_H
