#ifndef MKBARCODESHAPE_H
#define MKBARCODESHAPE_H

#include "MkBarCodeParam.h"
#include "MkLinearCodeGlobal.h"
#include "MkTextShapeBase.h"

#include <QPainterPath>
#include <QString>

// The geometry of one barcode, in millimetres from its top-left corner: the
// dark module runs as rectangles and the text under them as TrueType
// outlines, so that both are marked and hatched. A text the symbology
// cannot encode draws nothing, and errorString says why.
class MKLINEARCODE_EXPORT MkBarCodeShape : public MkTextShapeBase
{
public:
    // The largest font size, in points.
    static constexpr int MaxFontSize = 1000;
    // The sizes a code is made in, in millimetres: a code no larger than the
    // largest marking field, with bars a beam can draw. Sizes outside them
    // are still kept (see setParam), but the editors offer only these.
    static constexpr double MinHeight = 0.1;
    static constexpr double MaxHeight = 1000.0;
    static constexpr double MinModuleWidth = 0.01;
    static constexpr double MaxModuleWidth = 10.0;

    MkBarCodeShape();

    // Marks the code for encoding at the next paint.
    void setText(const QString &text) override;
    void paint() override;
    // The text-shape record, then symbology, module width, height, font
    // size, display text and reverse. A record whose values no setter can
    // make fails the stream with ReadCorruptData.
    bool load(QDataStream &stream) override;
    void save(QDataStream &stream) const override;

    MkBarCodeParam getParam() const;
    // Keeps what it is given, brought into range: a value that is not a
    // number becomes 0, sizes fall within 0 to the largest field, the font
    // size within 0 to MaxFontSize; an unknown symbology is ignored.
    void setParam(const MkBarCodeParam &param);

    // Why nothing is drawn; empty while the code is drawn.
    QString errorString() const;
    // The bars and text of the last paint, before the item transform.
    const QPainterPath &codePath() const;

private:
    QPainterPath buildPath();

    MkBarCodeParam param;
    QString error;
    QString loggedError;
    QPainterPath path;
};

#endif // MKBARCODESHAPE_H
