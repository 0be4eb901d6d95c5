#ifndef MKCONTOURTRACER_H
#define MKCONTOURTRACER_H

#include <QLine>
#include <QPoint>
#include <QVector>

#include <functional>

// Traces the dark area of a module grid along the module boundaries into
// closed polygons of grid points. Grid point (X, Y) is the top-left corner of
// module (X, Y); modules outside the grid are light. Outer boundaries run
// clockwise on the y-down screen, from the left end of their topmost,
// leftmost edge; holes come out as polygons of their own.
class MkContourTracer
{
public:
    using ModuleFunction = std::function<bool(int x, int y)>;
    using Polygon = QVector<QPoint>;

    struct Contour
    {
        QLine line; // left to right, or top to bottom
        bool used = false;
    };
    using ContourLists = QVector<QVector<Contour>>;

    MkContourTracer(int width, int height, ModuleFunction module);

    QVector<Polygon> trace() const;

    // Horizontal pieces per grid line Y, left to right.
    ContourLists getXLine() const;
    // Vertical pieces per grid line X, top to bottom.
    ContourLists getYLine() const;
    // Joins the pieces into polygons, marking the pieces it uses.
    QVector<Polygon> connectContour(ContourLists &xLines, ContourLists &yLines) const;

private:
    bool isDark(int x, int y) const;
    void findNextLine(QVector<Contour> &pieces, const bool &horizontal, const QPoint &point,
                      QVector<Contour *> &candidates) const;
    void checkNextLine(QVector<Contour *> &candidates, const bool &horizontal, const QLine &current,
                       QVector<Contour *> &kept) const;
    void insertPoint(Contour &piece, bool &horizontal, int &entry, QLine &current,
                     Polygon &polygon) const;

    int m_width;
    int m_height;
    ModuleFunction m_module;
};

#endif // MKCONTOURTRACER_H
