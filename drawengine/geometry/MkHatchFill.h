#ifndef MKHATCHFILL_H
#define MKHATCHFILL_H

#include "MkDrawEngineLibGlobal.h"
#include "MkShapeTypes.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

// Hatch fillers working on polygon outlines. MkShapeBase runs them on its
// outline and stores the result as its fill lines.
class MKDRAWENGINELIB_EXPORT MkHatchFill
{
public:
    // The one limit on the cost of a hatch, weighed when it is built: at most
    // MaxRows rows (the finest spacing offered, 0.01 mm, across a 700 mm
    // square), MaxWork rows times outline edges (the intersection tests to
    // run, a second or two) and MaxLines hatch lines (their memory). A larger
    // hatch is declined: no lines, and the reason is given.
    static const int MaxRows = 100000;
    static constexpr double MaxWork = 2e8;
    static constexpr double MaxLines = 1e6;
    static bool withinLimit(double rows, double edges);

    // Line hatch at the given spacing and angle (degrees). FillType::Line
    // gives the hatch segments, alternating direction row by row;
    // FillType::ULine joins the segments along the outline into runs and
    // returns the lines of all runs, run after run. Any other type, and a
    // spacing that is not a positive finite number, gives no lines. A hatch
    // beyond the limit gives none either, and declined says why (in English,
    // a text of the context "MkHatchFill" to translate where it is shown).
    static QVector<QLineF> hatch(const QList<QPolygonF> &polygons, FillType type,
                                 double spacing, double angle, QString *declined = nullptr);

    // Scan-line hatch: horizontal rows spacing apart, paired crossings in
    // ascending x. Rows are computed in parallel and returned top to bottom.
    static QVector<QLineF> scanLines(const QList<QPolygonF> &polygons, double spacing,
                                     QString *declined = nullptr);

    // Folds an angle once into the range the row rotation expects:
    // below -90 adds 180, above 90 subtracts 180, 180 becomes 0.
    static double normalizeAngle(double angle);

    // Rotates p about centre by angle degrees (y down); 0 and 360 leave p as is.
    static QPointF rotate(const QPointF &p, const QPointF &centre, double angle);
};

#endif // MKHATCHFILL_H
