#ifndef MKSHAPE2DCODE_H
#define MKSHAPE2DCODE_H

#include "Mk2DCode.h"
#include "Mk2DCodeParam.h"
#include "MkQRCodeLibGlobal.h"
#include "MkTextShapeBase.h"

#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QVector>

// The geometry of one 2D code: its text encoded as a 2D symbol and drawn, in
// one of five modes, inside a square box of 10 units whose corner is the
// origin. The size on the canvas comes from the item transform alone.
class MKQRCODELIB_EXPORT MkShape2DCode : public MkTextShapeBase
{
public:
    MkShape2DCode();
    // The copy encodes on its own encoder at its first build.
    MkShape2DCode(const MkShape2DCode &other);
    MkShape2DCode &operator=(const MkShape2DCode &other);
    ~MkShape2DCode() override;

    QString text() const override;
    // Marks the code for encoding at the next paint.
    void setText(const QString &text) override;
    void paint() override;
    bool load(QDataStream &stream) override;
    void save(QDataStream &stream) const override;
    // The text part keeps the text it holds: the code shows its own text,
    // after it, with the modules made for it.
    QByteArray splicedRecord(const QByteArray &record, const RecordParts &parts, const QByteArray &variantText,
                             const std::optional<QString> &shown) const override;

    // Why stored parameters cannot be drawn (a damaged record), or null
    // when they can.
    static const char *checkParam(const Mk2DCodeParam &param);

    Mk2DCodeParam Get2DCodeParam() const;
    // Stores and corrects the parameters and rebuilds before returning.
    void Set2DCodeParam(const Mk2DCodeParam &param);

    // The code's path of the last build, in the 10-unit box.
    const QPainterPath &getCodePath() const;
    QPointF getModuleOffset() const;
    // Modules per row and rows of the current symbol; 0 before any success
    // and after a failed encoding.
    int getModuleWidth() const;
    int getModuleHeight() const;
    // Why the text could not be encoded, in the interface's language; empty
    // when the symbol stands. A failed encoding leaves no symbol: the shape
    // draws and marks nothing.
    QString getEncodeError() const;

private:
    QString failureText(Mk2DCode::Failure failure) const;
    bool Create2dCode();
    bool Create();
    QPainterPath CreatePath();
    bool GetModule(int x, int y) const;
    bool IsDeleteZone(int x, int y) const;
    void RecEllipsePoit(double pitch, double gap, QPainterPath &path);
    void Line(double pitch, double gap, QPainterPath &path);
    void contour(QPainterPath &path);
    void addPolygonsToPath(const QVector<QVector<QPoint>> &polygons, QPainterPath &path);
    void clampBlankSquare();
    bool readCodePath(QDataStream &stream);
    // The fields after the text part: the code's text, its path of the last
    // build and its parameters. False when the stream failed.
    bool loadOwn(QDataStream &stream);
    void saveOwn(QDataStream &stream) const;

    bool codeTypeChanged;
    bool codeDirty;
    bool reservedFlag;
    Mk2DCode *code;
    QString codeText;
    Mk2DCode::Failure encodeFailure = Mk2DCode::Failure::None;
    QPainterPath codePath;
    QPointF moduleOffset;
    Mk2DCodeParam param;
};

#endif // MKSHAPE2DCODE_H
