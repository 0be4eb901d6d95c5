#ifndef MKSENTPOINTS_H
#define MKSENTPOINTS_H

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QVector>

// What the controller receives of a marked outline: the points of its path
// at a pen's step, each multiplied back by the step as a point packet does,
// in mark units; and how far such points lie from the curves they follow.
class MkSentPoints
{
public:
    // Points sent for the outline at the step (mark units per point), dwells
    // at the corners included.
    static QVector<QPointF> ofOutline(const QList<QPolygonF> &outline, float step, int cornerDelay);
    // Distance of p from the ellipse of this centre and half axes.
    static double fromEllipse(const QPointF &p, const QPointF &centre, double a, double b);
    // Distance of p from the nearest polyline.
    static double fromPolylines(const QPointF &p, const QList<QPolygonF> &lines);
};

#endif // MKSENTPOINTS_H
