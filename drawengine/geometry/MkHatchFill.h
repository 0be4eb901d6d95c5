#ifndef MKHATCHFILL_H
#define MKHATCHFILL_H

#include "MkDrawEngineLibGlobal.h"
#include "MkShapeTypes.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QVector>

// Hatch fillers working on polygon outlines. MkShapeBase runs them on its
// outline and stores the result as its fill lines.
class MKDRAWENGINELIB_EXPORT MkHatchFill
{
public:
    // Rows above this count are refused (a spacing far too small for the
    // outline): nothing is hatched and a warning is logged.
    static const int MaxRows = 1000000;
    // Likewise for rows times outline edges, the intersection tests to run.
    static constexpr double MaxWork = 2e8;

    // Line hatch at the given spacing and angle (degrees). FillType::Line
    // gives the hatch segments, alternating direction row by row;
    // FillType::ULine joins the segments along the outline into runs and
    // returns the lines of all runs, run after run. Any other type, and a
    // spacing that is not a positive finite number, gives no lines.
    static QVector<QLineF> hatch(const QList<QPolygonF> &polygons, FillType type,
                                 double spacing, double angle);

    // Scan-line hatch: horizontal rows spacing apart, paired crossings in
    // ascending x. Rows are computed in parallel and returned top to bottom.
    static QVector<QLineF> scanLines(const QList<QPolygonF> &polygons, double spacing);

    // Folds an angle once into the range the row rotation expects:
    // below -90 adds 180, above 90 subtracts 180, 180 becomes 0.
    static double normalizeAngle(double angle);

    // Rotates p about centre by angle degrees (y down); 0 and 360 leave p as is.
    static QPointF rotate(const QPointF &p, const QPointF &centre, double angle);
};

#endif // MKHATCHFILL_H
