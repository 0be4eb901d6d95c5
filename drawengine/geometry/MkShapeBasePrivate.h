#ifndef MKSHAPEBASEPRIVATE_H
#define MKSHAPEBASEPRIVATE_H

#include "MkFillParam.h"
#include "MkShapeTypes.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector>

// The record behind MkShapeBase.
class MkShapeBasePrivate
{
public:
    QRectF rect = QRectF(0, 0, 10, 10);
    QPainterPath path;
    QPainterPath lines;
    // The lines as one polyline when they are a single subpath; empty
    // otherwise. Kept with lines: a polyline paints faster than a path.
    QPolygonF linesPolyline;
    // The outline before it was polygonised (pixels, subpaths in the order
    // of lines); empty when the lines were set whole.
    QPainterPath curves;
    QVector<QLineF> fillLines;
    QString fillDeclined;
    QTransform transform;
    QTransform roundingTransform;
    MkFillParam fillParam;
    ShapeType shapeType = ShapeType::None;
    int penId = 1;
    int update = 0;
    // The dirty flag as the shape's record holds it: what the record was
    // read with, 0 for a shape made here. Painting does not change it, so
    // a document saves the same bytes whether or not it was drawn between.
    qint32 storedUpdate = 0;
    // The lines' control point rectangle, kept beside the dirty flag: both
    // are read for every item whenever the canvas asks for its bounds.
    QRectF linesBounds;
    int id = 0;
    bool lockAspectRatio = false;
    // See MkShapeBase::revision.
    quint64 revision = 0;
};

#endif // MKSHAPEBASEPRIVATE_H
