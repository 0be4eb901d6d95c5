#ifndef SHAPE_H
#define SHAPE_H

#include "MkLensCorrectionGlobal.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

// The field-test figure marked after a lens correction: the field's frame, a
// centre cross and the axis labels "Y+" and "X+"; also a grid figure and a
// line rasteriser.
class MKLENSCORRECTION_EXPORT Shape : public QObject
{
    Q_OBJECT
public:
    Shape();
    ~Shape() override;

    // Builds the figure on rect / scale and returns it multiplied by scale,
    // so the frame keeps the given size while the labels are 3 units high
    // and sit 5 units from the edges, in units of one scale step.
    QList<QPolygonF> addShape(QRectF rect, double scale);
    // Divides the stored rectangle by the scale (again on every call) and
    // returns the figure.
    QList<QPolygonF> paint();

    // 33 lines in each direction over a square of 98 % of size centred on
    // the origin, rasterised and handed to getCorrection.
    QList<QPolygonF> addGridShape(double size);

    // Appends the integer points of one line to the point list.
    void LineToPoint(double x0, double y0, double x1, double y1);
    QVector<QPointF> PathToPoint(const QList<QPolygonF> &polygons);
    QList<QPolygonF> PointToLine(QVector<double> xs, QVector<double> ys);
    // Applies no correction: one empty polygon for any points.
    QList<QPolygonF> getCorrection(QVector<QPointF> points);
    QVector<QPointF> getPoints() const;

    // The family of the labels: "Simsun" where installed, else a TrueType
    // font the build installs.
    static QString labelFontFamily();

private:
    QRectF m_rect = QRectF(0, 0, 100, 100);
    double m_scale = 500.0;
    QVector<QPointF> m_points;
    QList<QPolygonF> m_polygons;
};

#endif // SHAPE_H
