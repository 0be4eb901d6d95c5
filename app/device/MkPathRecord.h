#ifndef MKPATHRECORD_H
#define MKPATHRECORD_H

#include <QPoint>
#include <QVector>

// One polyline of a path: integer points in step units (mark units divided
// by the pen's step), consecutive points one step apart.
typedef QVector<QPoint> MkPolyline;

// The point paths of one mark object.
struct MkPathRecord
{
    int pen = 0;
    // Built only in red-light preview: one polyline per outline segment.
    QVector<MkPolyline> previewLines;
    // Built outside preview: one polyline per outline segment ...
    QVector<MkPolyline> outlineLines;
    // ... and one per fill line.
    QVector<MkPolyline> fillLines;
    // An object handed out in parts while it is built: its first part holds
    // the points of the whole object (what its record announces), the parts
    // after it continue it. 0 and false for a record built whole.
    quint64 wholePoints = 0;
    bool continued = false;

    // The points the controller receives for this record.
    quint64 pointCount(bool preview) const;
};

// The path records of one graph and their point total.
struct MkPathRecordList
{
    QVector<MkPathRecord> records;
    quint64 pointCount = 0;

    void clear()
    {
        records.clear();
        pointCount = 0;
    }
};

#endif // MKPATHRECORD_H
