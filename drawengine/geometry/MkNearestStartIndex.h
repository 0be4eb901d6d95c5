#ifndef MKNEARESTSTARTINDEX_H
#define MKNEARESTSTARTINDEX_H

#include <QPointF>

#include <vector>

// The start points of mark objects, for the point sorter's greedy order:
// which point lies nearest a given one, the earliest (lowest number) among
// equally near ones, with points taken out as they are used. A distance
// along one axis searches the points sorted on it, skipping those taken
// out; the Chebyshev distance searches a k-d tree. A query costs about
// log n instead of a scan of every point. One index serves sort after
// sort, keeping its storage.
class MkNearestStartIndex
{
public:
    // How the distance is measured; each has an exact lower bound for a box.
    enum Metric { Chebyshev, AlongX, AlongY };

    // Indexes the points and their numbers (ascending, any gaps). Points
    // not finite where the metric looks are left out: no distance to them
    // is ever below another.
    void reset(Metric metric, const std::vector<QPointF> &points, const std::vector<int> &numbers);

    // The number of the nearest point still in the index whose number is
    // below limit and whose distance is below ceiling; the lowest number
    // wins a tie. -1 when there is none.
    int nearest(const QPointF &from, int limit, double ceiling) const;

    // Takes the point with this number out of the index.
    void remove(int number);

private:
    struct Node
    {
        QPointF point;
        int number = 0;
        bool alive = true;
        int left = -1;
        int right = -1;
        int parent = -1;
        // Over the node and everything below it.
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        int lowestAlive = 0;
    };
    struct Best
    {
        double distance;
        int number;
    };

    int build(int begin, int end, int parent);
    double key(const QPointF &point) const;
    int nearestOnAxis(const QPointF &from, int limit, double ceiling) const;
    // The nearest point still indexed at or after position i of the sorted
    // keys (the count when none), at or before it (-1 when none).
    int aliveFrom(int i) const;
    int aliveUpTo(int i) const;
    double distance(const QPointF &a, const QPointF &b) const;
    double lowerBound(const QPointF &from, const Node &node) const;
    void search(int node, const QPointF &from, int limit, Best &best) const;
    void refresh(int node);

    Metric metric = Chebyshev;
    std::vector<Node> nodes;
    std::vector<int> nodeOfNumber;
    int root = -1;

    // Along one axis: the keys ascending (by number on a tie), their
    // numbers, and, for skipping what was taken out, the next position to
    // look at rightwards and (one up) leftwards.
    std::vector<double> keys;
    std::vector<int> numbers;
    std::vector<int> positionOfNumber;
    mutable std::vector<int> right;
    mutable std::vector<int> left;
};

#endif // MKNEARESTSTARTINDEX_H
