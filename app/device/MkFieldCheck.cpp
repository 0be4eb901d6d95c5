/*
 * Measures how far a mark object's geometry reaches past the controller's field, keeping the
 * largest overshoot found. excess feeds each consecutive point pair of every outline polyline, and
 * each fill line when asked, through lineExcess. lineExcess snaps both ends to the step grid and,
 * with a lens table, also samples points along the line. pointExcess then corrects a point, maps
 * it with fieldPosition and measures how far it lies past either limit.
 */
#include "MkFieldCheck.h"

#include "MkPathBuilder.h"
#include "MkSendPenPointPack.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {
// Controller units between two looks at a corrected line: half a cell of
// the lens table (1024 units a cell).
constexpr double lensSampleSpacing = 512;
}

MkFieldCheck::MkFieldCheck(MkLensCorrection *table, int axisBits)
    : lens(table)
    , axes(axisBits)
{
}

qint64 MkFieldCheck::excess(const MkMarkObject &object, float step, bool withFill, bool shortenFill) const
{
    qint64 farthest = 0;
    for (const QPolygonF &polygon : object.outline) {
        // A polyline with fewer than two points adds nothing.
        for (int i = 1; i < polygon.size(); ++i)
            farthest = std::max(farthest, lineExcess(polygon.at(i - 1), polygon.at(i), step));
    }
    if (!withFill)
        return farthest;
    for (const QLineF &fill : object.fillLines) {
        QLineF line = fill;
        if (shortenFill)
            MkPathBuilder::shortenLine(line);
        farthest = std::max(farthest, lineExcess(line.p1(), line.p2(), step));
    }
    return farthest;
}

qint64 MkFieldCheck::lineExcess(const QPointF &from, const QPointF &to, float step) const
{
    // The ends on the step grid, as the paths have them.
    const QPoint a(MkPathBuilder::toStep(from.x() / step), MkPathBuilder::toStep(from.y() / step));
    const QPoint b(MkPathBuilder::toStep(to.x() / step), MkPathBuilder::toStep(to.y() / step));
    qint64 farthest = std::max(pointExcess(a, step), pointExcess(b, step));
    if (!lens)
        return farthest;
    const double length = std::max(std::abs(double(b.x()) - a.x()), std::abs(double(b.y()) - a.y())) * step;
    const int parts = int(std::min(std::ceil(length / lensSampleSpacing), 1e6));
    for (int i = 1; i < parts; ++i) {
        const double t = double(i) / parts;
        const QPoint inside(int(std::lround(a.x() + t * (b.x() - a.x()))), int(std::lround(a.y() + t * (b.y() - a.y()))));
        farthest = std::max(farthest, pointExcess(inside, step));
    }
    return farthest;
}

qint64 MkFieldCheck::pointExcess(const QPoint &point, float step) const
{
    const QPoint sent = lens ? MkPathBuilder::correctedPoint(point, step, lens) : point;
    qint64 x = 0;
    qint64 y = 0;
    MkSendPenPointPack::fieldPosition(sent, step, axes, &x, &y);
    // Only one of the two terms can be positive; inside the field both are negative and become 0
    // below. For example, x = FieldMax + 3 gives 3.
    const qint64 beyondX = std::max(x - MkSendPenPointPack::FieldMax, MkSendPenPointPack::FieldMin - x);
    const qint64 beyondY = std::max(y - MkSendPenPointPack::FieldMax, MkSendPenPointPack::FieldMin - y);
    return std::max<qint64>({0, beyondX, beyondY});
}
