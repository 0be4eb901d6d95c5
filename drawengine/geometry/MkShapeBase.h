#ifndef MKSHAPEBASE_H
#define MKSHAPEBASE_H

#include "MkDrawEngineLibGlobal.h"
#include "MkFillParam.h"
#include "MkShapeTypes.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector>

class MkShapeBasePrivate;
class QDataStream;

// The geometry of one drawable: its rectangle and outline in millimetres,
// its transforms, hatch parameters and pen, and the two results the rest of
// the engine consumes: the polygonised outline (getLines) and the hatch
// lines (getFillLines), both in screen pixels.
//
// Geometry setters only mark the shape dirty; paint() rebuilds the outline
// and hatch, and only while the shape is dirty.
class MKDRAWENGINELIB_EXPORT MkShapeBase
{
public:
    MkShapeBase();
    MkShapeBase(const MkShapeBase &other);
    MkShapeBase &operator=(const MkShapeBase &other);
    virtual ~MkShapeBase();

    virtual QString text() const;
    virtual void setText(const QString &text);

    virtual void paint() = 0;

    // Hatches the outline by the fill parameters; clears the hatch lines
    // when there is nothing to hatch.
    virtual void fill();
    // Scan-line hatch of the transformed millimetre path (not used by fill).
    virtual void fillLine();
    // Line hatch of getLines(): spacing in pixels, angle in degrees.
    virtual void fillULine(FillType type, double spacing, double angle);

    virtual const QPainterPath &getLines() const;
    // getLines() as one polyline when it is a single subpath, else empty.
    const QPolygonF &linesPolyline() const;
    // The outline for marking, mapped by toMark and polygonised there so
    // that no point of it is further than tolerance (in the units toMark
    // maps to) from the shape's curves; shapes without curves give their
    // lines. The subpaths come in the order of getLines().
    QList<QPolygonF> markOutline(const QTransform &toMark, double tolerance) const;

    // Stores the item transform, marks dirty and paints at once.
    virtual void setTransformParam(const QTransform &transform);
    virtual QTransform &getTransformParam();
    virtual QTransform &getRoundingTransformParam();
    virtual void setRoundingTransformParam(const QTransform &transform);

    virtual QRectF getRect() const;
    // Marks dirty only when the rectangle really changes (fuzzy compare).
    virtual void setRect(const QRectF &rect);
    virtual QRectF controlPointRect() const;
    // Resizes the rectangle about its top-left; does not mark dirty.
    virtual void scale(double sx, double sy);

    virtual MkFillParam getFillParam() const;
    virtual void setFillParam(const MkFillParam &param);

    virtual ShapeType getShapeType() const;
    virtual void setShapeType(const ShapeType &type);

    virtual const QVector<QLineF> &getFillLines() const;
    // Why the last hatch was declined as too large for the hatcher (the shape
    // then stands without its fill), in the interface's language; empty when
    // it was built or not asked for.
    QString fillDeclinedReason() const;
    bool isFillDeclined() const { return !fillDeclinedReason().isEmpty(); }

    virtual bool load(QDataStream &stream);
    virtual void save(QDataStream &stream) const;
    // The shape's record as a document stream holds it (save's bytes).
    QByteArray record() const;

    int getId() const;
    void setId(int id);
    bool isUpdate() const;
    void setUpdate(int update);
    // Changes whenever the shape is marked dirty, a setter that does not
    // mark it dirty changes it, or its outline or hatch is replaced; no two
    // states of any shapes share a value. While a shape is clean and its
    // revision unchanged, paint() would rebuild the same outline and hatch.
    quint64 revision() const;
    int getPenId() const;
    void setPenId(int penId);
    bool getLockAspectRatio() const;
    void setLockAspectRatio(bool lock);

protected:
    QPainterPath &getPath();
    // Polygonises path into lines: rounding transform, item transform and
    // the millimetre-to-pixel scale; sort orders the subpaths by the point
    // sorter's polygon sort.
    void path2Lines(bool sort);
    void setLines(const QPainterPath &lines);
    void setFillLines(const QVector<QLineF> &fillLines);
    // No hatch: no fill lines and nothing declined.
    void dropFill();

private:
    MkShapeBasePrivate *d;
};

#endif // MKSHAPEBASE_H
