/*
 * Counts the points the controller receives for one record. In preview only the preview polylines
 * count; otherwise outline and fill polylines count together, so lines of 3 and 5 points give 8.
 */
#include "MkPathRecord.h"

namespace {
quint64 countPoints(const QVector<MkPolyline> &lines)
{
    quint64 count = 0;
    for (const MkPolyline &line : lines)
        count += quint64(line.size());
    return count;
}
}

quint64 MkPathRecord::pointCount(bool preview) const
{
    if (preview)
        return countPoints(previewLines);
    return countPoints(outlineLines) + countPoints(fillLines);
}
