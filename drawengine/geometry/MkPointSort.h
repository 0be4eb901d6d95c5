#ifndef MKPOINTSORT_H
#define MKPOINTSORT_H

#include "MkDrawEngineLibGlobal.h"
#include "MkMarkGraph.h"
#include "MkSingletonTemplate.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>

// Where the greedy ordering of a mark graph starts; values above 5 sort nothing.
enum EShapeSortType : int {
    NoSort = 0,
    CornerSort = 1,
    LeftToRight = 2,
    RightToLeft = 3,
    TopToBottom = 4,
    BottomToTop = 5
};

// Orders mark objects so that the laser jumps as little as possible from the
// end of one object to the start of the next.
class MKDRAWENGINELIB_EXPORT MkPointSort : public MkSingletonTemplate<MkPointSort>
{
    friend class MkSingletonTemplate<MkPointSort>;

public:
    typedef double (*DistanceFunction)(const QPointF &, const QPointF &);

    EShapeSortType getShapeMarkSort() const;
    void setShapeMarkSort(EShapeSortType type);
    void setShapeMarkSort(int type);

    // Orders graph.objects in place by the sort type; bounds stay as they are.
    MkMarkGraph &markGraphSort(MkMarkGraph &graph) const;

    // Orders polygons by the x of their first point: ascending for
    // LeftToRight, descending otherwise. Empty polygons go last.
    virtual QList<QPolygonF> sort(QList<QPolygonF> &polygons) const;

    // Chebyshev distance, the distance of CornerSort.
    static double pointSub(const QPointF &p, const QPointF &q);
    static double xDistance(const QPointF &p, const QPointF &q);
    static double yDistance(const QPointF &p, const QPointF &q);

    // True when the first object has a non-empty first outline polygon.
    static bool check(const MkMarkGraph &graph);

    // Greedy nearest-first ordering from start; objects without an outline
    // follow the others in their own order.
    // For the three distances above it costs O(n log n).
    static MkMarkGraph &sort(MkMarkGraph &graph, DistanceFunction distance, QPointF start);

protected:
    MkPointSort();
    virtual ~MkPointSort();

private:
    static MkMarkGraph &scanSort(MkMarkGraph &graph, DistanceFunction distance, QPointF start);

    MkPointSort(const MkPointSort &) = delete;
    MkPointSort &operator=(const MkPointSort &) = delete;

    EShapeSortType sortType;
};

#endif // MKPOINTSORT_H
