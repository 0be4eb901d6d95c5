/*
 * Finds which remaining start point lies nearest a query, the lowest number winning a tie, and
 * drops points as they are removed. reset builds one of two layouts by metric. For one axis it
 * keeps keys sorted with their numbers plus two skip-link arrays. For Chebyshev it keeps a k-d
 * tree stored in place in nodes, each node holding its subtree's box and lowest live number.
 * nearest and remove use whichever layout reset built for the current metric.
 */
#include "MkNearestStartIndex.h"

#include <algorithm>
#include <climits>
#include <cmath>

void MkNearestStartIndex::reset(Metric metric, const std::vector<QPointF> &points,
                                const std::vector<int> &numbers)
{
    this->metric = metric;
    nodes.clear();
    keys.clear();
    this->numbers.clear();
    root = -1;
    // Lookup tables are indexed by number, so numbers must be nonnegative and hold an entry for
    // every point.
    int highest = -1;
    for (size_t i = 0; i < points.size(); ++i)
        highest = std::max(highest, numbers[i]);

    if (metric != Chebyshev) {
        std::vector<std::pair<double, int>> sorted;
        sorted.reserve(points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            if (std::isfinite(key(points[i])))
                sorted.emplace_back(key(points[i]), numbers[i]);
        }
        // Sorting pairs orders a tie in key by number, so the first live entry of a key carries
        // its lowest number.
        std::sort(sorted.begin(), sorted.end());
        const int count = int(sorted.size());
        positionOfNumber.assign(size_t(highest + 1), -1);
        for (int i = 0; i < count; ++i) {
            keys.push_back(sorted[size_t(i)].first);
            this->numbers.push_back(sorted[size_t(i)].second);
            positionOfNumber[size_t(sorted[size_t(i)].second)] = i;
        }
        // Each array has one extra slot: right[count] is the end sentinel, and left is shifted by
        // one so left[0] stands for position -1. A slot pointing at itself marks a live position.
        right.resize(size_t(count + 1));
        left.resize(size_t(count + 1));
        for (int i = 0; i <= count; ++i) {
            right[size_t(i)] = i;
            left[size_t(i)] = i;
        }
        return;
    }

    nodes.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].x()) || !std::isfinite(points[i].y()))
            continue;
        Node node;
        node.point = points[i];
        node.number = numbers[i];
        nodes.push_back(node);
    }
    // build reorders nodes, so the number-to-node map can only be filled afterwards.
    root = build(0, int(nodes.size()), -1);
    nodeOfNumber.assign(size_t(highest + 1), -1);
    for (size_t i = 0; i < nodes.size(); ++i)
        nodeOfNumber[size_t(nodes[i].number)] = int(i);
}

double MkNearestStartIndex::key(const QPointF &point) const
{
    return metric == AlongY ? point.y() : point.x();
}

int MkNearestStartIndex::aliveFrom(int i) const
{
    // Follows right links with path halving. Example: with positions 2 and 3 removed, right[2]=3,
    // right[3]=4 and right[4]=4; from 2 the link shortens to 4 and 4 is returned.
    int at = i;
    while (right[size_t(at)] != at) {
        right[size_t(at)] = right[size_t(right[size_t(at)])];
        at = right[size_t(at)];
    }
    return at;
}

int MkNearestStartIndex::aliveUpTo(int i) const
{
    // Slot at+1 stands for position at. Example: removing position 0 sets left[1]=0; from 0 the
    // walk reaches slot 0, which points at itself, and -1 is returned.
    int at = i + 1;
    while (left[size_t(at)] != at) {
        left[size_t(at)] = left[size_t(left[size_t(at)])];
        at = left[size_t(at)];
    }
    return at - 1;
}

// Rounded subtraction is monotonic: the farther a key lies from the query
// on one side, the larger (or equal) its distance. Each side gives its
// nearest key still indexed, the lowest number among the points of that
// key (and of farther keys at the same rounded distance).
int MkNearestStartIndex::nearestOnAxis(const QPointF &from, int limit, double ceiling) const
{
    const double x = key(from);
    if (std::isnan(x))
        return -1;
    const int count = int(keys.size());
    // Keys equal to the query fall on the left side, at distance 0. Example: keys 1,3,3,6 with
    // numbers 4,2,7,1 and query key 4 split at 3. The left side finds number 2 at distance 1, the
    // right side number 1 at distance 2, and 2 is returned.
    const int split = int(std::upper_bound(keys.begin(), keys.end(), x) - keys.begin());
    Best best{ceiling, -1};
    auto consider = [&](double d, int number) {
        // Before anything is found the distance must be strictly below ceiling; after that an
        // equal distance wins only with a lower number.
        if (best.number < 0 ? d < best.distance
                            : d < best.distance || (d == best.distance && number < best.number)) {
            best.distance = d;
            best.number = number;
        }
    };

    Best side{0, -1};
    for (int i = aliveUpTo(split - 1); i >= 0;) {
        const double k = keys[size_t(i)];
        const double d = std::fabs(x - k);
        // Stops at the first key farther than one already found; a key with no live number below
        // limit lets the walk go on.
        if (side.number >= 0 && d != side.distance)
            break;
        // Steps back to the key's first position so that all of its live entries are scanned in
        // ascending number.
        const int group = int(std::lower_bound(keys.begin(), keys.end(), k) - keys.begin());
        for (int j = aliveFrom(group); j <= i; j = aliveFrom(j + 1)) {
            if (numbers[size_t(j)] < limit) {
                if (side.number < 0 || numbers[size_t(j)] < side.number)
                    side = Best{d, numbers[size_t(j)]};
                break;
            }
        }
        i = aliveUpTo(group - 1);
    }
    if (side.number >= 0)
        consider(side.distance, side.number);

    side = Best{0, -1};
    for (int i = aliveFrom(split); i < count;) {
        const double k = keys[size_t(i)];
        const double d = std::fabs(x - k);
        if (side.number >= 0 && d != side.distance)
            break;
        // No step back is needed here, since i is already the first live position of its key.
        const int end = int(std::upper_bound(keys.begin() + i, keys.end(), k) - keys.begin());
        for (int j = i; j < end; j = aliveFrom(j + 1)) {
            if (numbers[size_t(j)] < limit) {
                if (side.number < 0 || numbers[size_t(j)] < side.number)
                    side = Best{d, numbers[size_t(j)]};
                break;
            }
        }
        i = aliveFrom(end);
    }
    if (side.number >= 0)
        consider(side.distance, side.number);
    return best.number;
}

int MkNearestStartIndex::build(int begin, int end, int parent)
{
    if (begin >= end)
        return -1;
    bool alongX = metric == AlongX;
    if (metric == Chebyshev) {
        // Split across the wider side of the points.
        double minX = nodes[size_t(begin)].point.x(), maxX = minX;
        double minY = nodes[size_t(begin)].point.y(), maxY = minY;
        for (int i = begin + 1; i < end; ++i) {
            const QPointF &p = nodes[size_t(i)].point;
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        alongX = maxX - minX >= maxY - minY;
    }
    const int mid = begin + (end - begin) / 2;
    // The median lands at mid, with no larger coordinate before it and no smaller one after, so
    // each half is built from its own slice.
    std::nth_element(nodes.begin() + begin, nodes.begin() + mid, nodes.begin() + end,
                     [alongX](const Node &a, const Node &b) {
                         return alongX ? a.point.x() < b.point.x() : a.point.y() < b.point.y();
                     });
    // The reference stays valid because the recursive calls only permute the slices on either side
    // of mid and nodes never grows.
    Node &node = nodes[size_t(mid)];
    node.parent = parent;
    node.left = build(begin, mid, mid);
    node.right = build(mid + 1, end, mid);
    // The box is filled after both children exist, so it covers the whole subtree.
    node.minX = node.maxX = node.point.x();
    node.minY = node.maxY = node.point.y();
    for (int child : {node.left, node.right}) {
        if (child < 0)
            continue;
        const Node &c = nodes[size_t(child)];
        node.minX = std::min(node.minX, c.minX);
        node.maxX = std::max(node.maxX, c.maxX);
        node.minY = std::min(node.minY, c.minY);
        node.maxY = std::max(node.maxY, c.maxY);
    }
    refresh(mid);
    return mid;
}

double MkNearestStartIndex::distance(const QPointF &a, const QPointF &b) const
{
    switch (metric) {
    case AlongX:
        return std::fabs(a.x() - b.x());
    case AlongY:
        return std::fabs(a.y() - b.y());
    case Chebyshev:
        break;
    }
    return std::max(std::fabs(a.x() - b.x()), std::fabs(a.y() - b.y()));
}

// Rounded subtraction is monotonic, so the distance to the nearer edge of
// the box is never more than the distance to any point inside it.
double MkNearestStartIndex::lowerBound(const QPointF &from, const Node &node) const
{
    auto gap = [](double v, double low, double high) {
        if (v < low)
            return std::fabs(v - low);
        if (v > high)
            return std::fabs(v - high);
        return 0.0;
    };
    switch (metric) {
    case AlongX:
        return gap(from.x(), node.minX, node.maxX);
    case AlongY:
        return gap(from.y(), node.minY, node.maxY);
    case Chebyshev:
        break;
    }
    return std::max(gap(from.x(), node.minX, node.maxX), gap(from.y(), node.minY, node.maxY));
}

int MkNearestStartIndex::nearest(const QPointF &from, int limit, double ceiling) const
{
    if (metric != Chebyshev)
        return nearestOnAxis(from, limit, ceiling);
    Best best{ceiling, -1};
    search(root, from, limit, best);
    return best.number;
}

void MkNearestStartIndex::search(int index, const QPointF &from, int limit, Best &best) const
{
    if (index < 0)
        return;
    const Node &node = nodes[size_t(index)];
    // A subtree with nothing live has lowestAlive INT_MAX, so it fails every limit.
    if (node.lowestAlive >= limit)
        return;
    const double bound = lowerBound(from, node);
    // Until something is found the box must be strictly nearer than ceiling; afterwards an equally
    // near box is still searched if its lowest live number could win the tie.
    if (best.number < 0) {
        if (!(bound < best.distance))
            return;
    } else if (bound > best.distance || (bound == best.distance && node.lowestAlive > best.number)) {
        return;
    }
    if (node.alive && node.number < limit) {
        const double d = distance(from, node.point);
        if (best.number < 0 ? d < best.distance
                            : d < best.distance || (d == best.distance && node.number < best.number)) {
            best.distance = d;
            best.number = node.number;
        }
    }
    int first = node.left;
    int second = node.right;
    // Searching the nearer child first tightens best sooner, which prunes more of the other child.
    if (first >= 0 && second >= 0
        && lowerBound(from, nodes[size_t(second)]) < lowerBound(from, nodes[size_t(first)]))
        std::swap(first, second);
    search(first, from, limit, best);
    search(second, from, limit, best);
}

void MkNearestStartIndex::refresh(int index)
{
    Node &node = nodes[size_t(index)];
    int lowest = node.alive ? node.number : INT_MAX;
    for (int child : {node.left, node.right}) {
        if (child >= 0)
            lowest = std::min(lowest, nodes[size_t(child)].lowestAlive);
    }
    node.lowestAlive = lowest;
}

void MkNearestStartIndex::remove(int number)
{
    if (metric != Chebyshev) {
        // Negative numbers, numbers past the table and numbers of points left out as non-finite
        // are ignored.
        if (number < 0 || size_t(number) >= positionOfNumber.size() || positionOfNumber[size_t(number)] < 0)
            return;
        const int at = positionOfNumber[size_t(number)];
        // Unlinks one position: rightward walks step past it, and its left slot points to the
        // position before it.
        right[size_t(at)] = at + 1;
        left[size_t(at + 1)] = at;
        return;
    }
    if (number < 0 || size_t(number) >= nodeOfNumber.size() || nodeOfNumber[size_t(number)] < 0)
        return;
    int index = nodeOfNumber[size_t(number)];
    // Boxes are not shrunk, so they stay lower bounds; only lowestAlive is refreshed on each
    // ancestor up to the root.
    nodes[size_t(index)].alive = false;
    for (; index >= 0; index = nodes[size_t(index)].parent)
        refresh(index);
}
