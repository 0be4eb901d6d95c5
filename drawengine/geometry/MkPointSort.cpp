#include "MkPointSort.h"

#include <algorithm>
#include <cmath>
#include <vector>

MkPointSort::MkPointSort()
    : sortType(NoSort)
{
}

MkPointSort::~MkPointSort() = default;

EShapeSortType MkPointSort::getShapeMarkSort() const
{
    return sortType;
}

void MkPointSort::setShapeMarkSort(EShapeSortType type)
{
    sortType = type;
}

void MkPointSort::setShapeMarkSort(int type)
{
    sortType = static_cast<EShapeSortType>(type);
}

MkMarkGraph &MkPointSort::markGraphSort(MkMarkGraph &graph) const
{
    if (!check(graph))
        return graph;

    switch (sortType) {
    case CornerSort:
        return sort(graph, &MkPointSort::pointSub, QPointF(30000, 30000));
    case LeftToRight:
        return sort(graph, &MkPointSort::xDistance, QPointF(-30000, 0));
    case RightToLeft:
        return sort(graph, &MkPointSort::xDistance, QPointF(30000, 0));
    case TopToBottom:
        return sort(graph, &MkPointSort::yDistance, QPointF(0, -30000));
    case BottomToTop:
        return sort(graph, &MkPointSort::yDistance, QPointF(0, 30000));
    default:
        return graph;
    }
}

QList<QPolygonF> MkPointSort::sort(QList<QPolygonF> &polygons) const
{
    const bool ascending = sortType == LeftToRight;
    std::sort(polygons.begin(), polygons.end(),
              [ascending](const QPolygonF &a, const QPolygonF &b) {
                  if (a.isEmpty() || b.isEmpty())
                      return !a.isEmpty() && b.isEmpty();
                  return ascending ? a.first().x() < b.first().x()
                                   : a.first().x() > b.first().x();
              });
    return polygons;
}

double MkPointSort::pointSub(const QPointF &p, const QPointF &q)
{
    return std::max(std::fabs(p.x() - q.x()), std::fabs(p.y() - q.y()));
}

double MkPointSort::xDistance(const QPointF &p, const QPointF &q)
{
    return std::fabs(p.x() - q.x());
}

double MkPointSort::yDistance(const QPointF &p, const QPointF &q)
{
    return std::fabs(p.y() - q.y());
}

bool MkPointSort::check(const MkMarkGraph &graph)
{
    return !graph.objects.isEmpty()
            && !graph.objects.first().outline.isEmpty()
            && !graph.objects.first().outline.first().isEmpty();
}

MkMarkGraph &MkPointSort::sort(MkMarkGraph &graph, DistanceFunction distance, QPointF start)
{
    if (!distance)
        return graph;

    // Greedy nearest-first order, worked out on indices so that no object
    // is moved more than once.
    QVector<MkMarkObject> objects = std::move(graph.objects);
    std::vector<int> remaining(size_t(objects.size()));
    for (int i = 0; i < objects.size(); ++i)
        remaining[size_t(i)] = i;
    std::vector<int> order;
    order.reserve(remaining.size());

    while (!remaining.empty()) {
        double best = 999999999999999.0;
        size_t pick = 0;
        for (size_t i = 0; i < remaining.size(); ++i) {
            const MkMarkObject &candidate = objects.at(remaining[i]);
            if (candidate.outline.isEmpty())
                continue;
            if (candidate.outline.first().isEmpty())
                break;
            const double d = distance(start, candidate.outline.first().first());
            if (d < best) {
                best = d;
                pick = i;
            }
        }

        const int picked = remaining[pick];
        remaining.erase(remaining.begin() + std::ptrdiff_t(pick));
        const MkMarkObject &object = objects.at(picked);
        const bool endsChain = object.outline.isEmpty() || object.outline.last().isEmpty();
        if (!endsChain)
            start = object.outline.last().first();
        order.push_back(picked);
        if (endsChain) {
            order.insert(order.end(), remaining.begin(), remaining.end());
            break;
        }
    }

    QVector<MkMarkObject> result;
    result.reserve(objects.size());
    for (int index : order)
        result.append(std::move(objects[index]));
    graph.objects = std::move(result);
    return graph;
}
