/*
 * Orders the objects of a mark graph, or a list of polygons, so that each next start lies near the
 * previous end. markGraphSort picks a start point and a distance from the singleton's sort type
 * and hands them to sort. For the Chebyshev, x and y distances, sort uses MkNearestStartIndex; for
 * any other function it falls back to the linear scan in scanSort. Both walk the same chain: an
 * object's end is the first point of its last polygon. An object whose outline or last polygon is
 * empty ends the chain, and every object left over follows in its current order.
 */
#include "MkPointSort.h"

#include "MkNearestStartIndex.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Starts as NoSort, so markGraphSort leaves graphs as they are until a type is set.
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
    // The int is cast unchecked; values outside 1 to 5 reach the default branch of markGraphSort
    // and sort nothing.
    sortType = static_cast<EShapeSortType>(type);
}

MkMarkGraph &MkPointSort::markGraphSort(MkMarkGraph &graph) const
{
    // A graph whose first object has no first point comes back in its own order.
    if (!check(graph))
        return graph;

    switch (sortType) {
    case CornerSort:
        // Each start lies far out on one side, so the first pick is the object nearest that side:
        // for LeftToRight, starting at x = -30000, first points at x = 10 and x = 40 are 30010 and
        // 30040 away, and the one at 10 goes first.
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
    // Only LeftToRight sorts ascending; every other type, NoSort included, sorts by descending x.
    const bool ascending = sortType == LeftToRight;
    std::sort(polygons.begin(), polygons.end(),
              [ascending](const QPolygonF &a, const QPolygonF &b) {
                  // An empty polygon compares after every non-empty one, and two empty ones
                  // compare equal, which keeps the ordering strict weak as std::sort needs.
                  if (a.isEmpty() || b.isEmpty())
                      return !a.isEmpty() && b.isEmpty();
                  return ascending ? a.first().x() < b.first().x()
                                   : a.first().x() > b.first().x();
              });
    // The list is sorted in place and also returned by value.
    return polygons;
}

double MkPointSort::pointSub(const QPointF &p, const QPointF &q)
{
    // The larger of the two axis gaps: from (0, 0) to (3, 7) this gives 7.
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
    // A null function leaves the graph as it is.
    if (!distance)
        return graph;
    MkNearestStartIndex::Metric metric;
    // The function pointer is compared against the three known ones to choose the index's metric;
    // any other function goes to the linear scan.
    if (distance == &MkPointSort::pointSub)
        metric = MkNearestStartIndex::Chebyshev;
    else if (distance == &MkPointSort::xDistance)
        metric = MkNearestStartIndex::AlongX;
    else if (distance == &MkPointSort::yDistance)
        metric = MkNearestStartIndex::AlongY;
    else
        return scanSort(graph, distance, start);

    // The greedy nearest-first order: each pass takes the object whose
    // start lies nearest the end of the one before, the earlier one on a
    // tie. Objects without an outline are passed over; one whose first
    // polygon is empty ends every pass's search where it stands. The
    // storage is kept from sort to sort, so a repeat mark touches no fresh
    // memory here.
    struct Scratch
    {
        MkNearestStartIndex index;
        std::vector<QPointF> starts;
        std::vector<int> numbers;
        std::vector<int> barriers;
        // Where each object ends, so that the passes read no object again,
        // and whether it ends the order (its outline or last polygon empty).
        std::vector<QPointF> ends;
        std::vector<char> endsOrder;
        std::vector<char> taken;
        std::vector<int> order;
    };
    // thread_local gives each thread its own buffers, so sorts on different threads do not share
    // them.
    static thread_local Scratch scratch;
    QVector<MkMarkObject> &objects = graph.objects;
    const int count = objects.size();
    scratch.starts.clear();
    scratch.numbers.clear();
    scratch.barriers.clear();
    std::vector<QPointF> &ends = scratch.ends;
    // Every object starts as a chain end (endsOrder 1); only an outline whose last polygon has a
    // point gets a real end and is cleared, so an object with an empty outline ends the chain when
    // picked.
    ends.assign(size_t(count), QPointF());
    std::vector<char> &endsOrder = scratch.endsOrder;
    endsOrder.assign(size_t(count), 1);
    for (int i = 0; i < count; ++i) {
        const QList<QPolygonF> &outline = objects.at(i).outline;
        if (outline.isEmpty())
            continue;
        if (!outline.last().isEmpty()) {
            ends[size_t(i)] = outline.last().first();
            endsOrder[size_t(i)] = 0;
        }
        // An object with an empty first polygon has no start to index and is recorded as a barrier
        // instead.
        if (outline.first().isEmpty()) {
            scratch.barriers.push_back(i);
        } else {
            scratch.starts.push_back(outline.first().first());
            scratch.numbers.push_back(i);
        }
    }
    MkNearestStartIndex &index = scratch.index;
    // Only objects with a first point enter the index, each under its position in the graph.
    index.reset(metric, scratch.starts, scratch.numbers);
    std::vector<char> &taken = scratch.taken;
    taken.assign(size_t(count), 0);
    std::vector<int> &order = scratch.order;
    order.clear();
    int first = 0;
    size_t barrier = 0;
    // Each pass adds one object, unless a chain end appends all the rest and leaves the loop.
    while (int(order.size()) < count) {
        // first is the lowest untaken position; it only moves forward as objects are taken.
        while (taken[size_t(first)])
            ++first;
        // The earliest untaken barrier bounds the search: its position is passed as limit, or
        // count when no barrier is left.
        while (barrier < scratch.barriers.size() && taken[size_t(scratch.barriers[barrier])])
            ++barrier;
        const int limit = barrier < scratch.barriers.size() ? scratch.barriers[barrier] : count;
        int pick = index.nearest(start, limit, 999999999999999.0);
        // When the index gives no object, the lowest untaken one is taken, which may be the
        // barrier itself or an object without an outline.
        if (pick < 0)
            pick = first;
        taken[size_t(pick)] = 1;
        // Removed from the index so no later pass can return it again.
        index.remove(pick);
        order.push_back(pick);
        // Everything untaken follows in graph order; scanning from first suffices, as no untaken
        // object lies before it.
        if (endsOrder[size_t(pick)]) {
            for (int i = first; i < count; ++i) {
                if (!taken[size_t(i)])
                    order.push_back(i);
            }
            break;
        }
        // The next pass measures from this object's end.
        start = ends[size_t(pick)];
    }

    // Objects move into their places in cycles, in the graph's own vector.
    MkMarkObject *data = objects.data();
    // taken is no longer needed, and its storage is reused to mark the slots already filled.
    std::vector<char> &placed = taken;
    placed.assign(size_t(count), 0);
    // Example with order {2, 0, 1}: i = 0 holds object 0, slot 0 takes object 2, slot 2 takes
    // object 1, and slot 1 receives the held object 0, closing the cycle. This needs order to be a
    // permutation of 0 to count - 1, which the passes above build.
    for (int i = 0; i < count; ++i) {
        if (placed[size_t(i)])
            continue;
        // Slot j receives the object at order[j].
        MkMarkObject held = std::move(data[i]);
        int j = i;
        while (true) {
            placed[size_t(j)] = 1;
            const int from = order[size_t(j)];
            if (from == i) {
                data[j] = std::move(held);
                break;
            }
            data[j] = std::move(data[from]);
            j = from;
        }
    }
    return graph;
}

MkMarkGraph &MkPointSort::scanSort(MkMarkGraph &graph, DistanceFunction distance, QPointF start)
{
    // Any other distance: a scan of every remaining object on each pass.
    QVector<MkMarkObject> objects = std::move(graph.objects);
    // Positions not yet placed, kept in their current order so that ties and barriers follow the
    // graph's order.
    std::vector<int> remaining(size_t(objects.size()));
    for (int i = 0; i < objects.size(); ++i)
        remaining[size_t(i)] = i;
    std::vector<int> order;
    order.reserve(remaining.size());

    while (!remaining.empty()) {
        double best = 999999999999999.0;
        // With no candidate measured, pick stays 0 and the first remaining object is taken.
        size_t pick = 0;
        for (size_t i = 0; i < remaining.size(); ++i) {
            const MkMarkObject &candidate = objects.at(remaining[i]);
            if (candidate.outline.isEmpty())
                continue;
            // An empty first polygon stops the scan there, so the objects behind it are not
            // considered on this pass.
            if (candidate.outline.first().isEmpty())
                break;
            const double d = distance(start, candidate.outline.first().first());
            // A strict comparison keeps the earlier object on a tie.
            if (d < best) {
                best = d;
                pick = i;
            }
        }

        const int picked = remaining[pick];
        // erase keeps the remaining positions in order.
        remaining.erase(remaining.begin() + std::ptrdiff_t(pick));
        const MkMarkObject &object = objects.at(picked);
        // The same chain-end rule as in sort.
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
    // graph.objects was moved out at the start; result puts the objects back in the new order.
    graph.objects = std::move(result);
    return graph;
}
