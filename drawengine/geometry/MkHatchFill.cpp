/*
 * Turns polygon outlines into hatch lines. hatch() gives the polygons to a LineHatcher, which
 * splits them into edges, sweeps rotated parallel rows across a square around their bounds, sorts
 * each row's crossings along the row and pairs them into segments. Line mode returns those
 * segments; ULine mode joins them into runs linked along the outline. scanLines() pairs crossings
 * of plain horizontal rows, computed in parallel. Both return empty with a logged reason when a
 * limit would be passed.
 */
#include "MkHatchFill.h"

#include "MkLogging.h"

#include <QRectF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

MK_LOGGING_CATEGORY(MkHatchFill)

namespace {

// The rows use this value of pi so that hatches match the stored jobs.
const double kRowPi = 3.1415926535;
// Margin of the row square around the rotated bounds, in pixels.
const double kRowMargin = 10.0;

// One place where a row meets an edge; used marks it as already paired within its row.
struct Crossing
{
    QPointF point;
    int edge = 0;
    int polygon = 0;
    int number = 0;   // running number within its row, in order of discovery
    bool used = false;
};

// crossingCount totals the crossings over all rows; link will not walk along an edge that has any.
struct Edge
{
    QLineF line;
    int polygon = 0;
    int crossingCount = 0;
};

struct PolygonEdges
{
    int first = 0;
    int count = 0;
};

// A ULine segment between two paired crossings; used is set once buildRuns has linked it into a
// run.
struct Segment
{
    QLineF line;
    Crossing first;
    Crossing second;
    bool used = false;
};

// buildRuns treats Refused and Blocked alike and tries the next candidate; Stop ends the current
// run.
enum LinkResult {
    LinkRefused = 0,   // try the next segment
    LinkBlocked = 1,   // the walk met another row's crossing; try the next
    LinkStop = 2,      // the run ends here
    LinkDone = 3
};

// 1 counter-clockwise (y down: clockwise on screen), 0 the other way, 2 collinear.
int orientation(const QPointF &p, const QPointF &q, const QPointF &r)
{
    // The cross product of p->q and q->r; for example, (0,0), (1,0), (1,1) gives 1 and returns 1.
    const double value = (q.x() - p.x()) * (r.y() - q.y()) - (q.y() - p.y()) * (r.x() - q.x());
    if (value > 0)
        return 1;
    if (value < 0)
        return 0;
    return 2;
}

bool boundedIntersection(const QLineF &a, const QLineF &b, QPointF *point)
{
    // True only when the crossing lies on both segments, not on their extensions.
    return a.intersect(b, point) == QLineF::BoundedIntersection;
}

class LineHatcher
{
public:
    // Keeps a reference to polygons, so they must outlive the hatcher.
    LineHatcher(const QList<QPolygonF> &polygons, FillType type)
        : m_polygons(polygons), m_type(type)
    {
        buildEdges();
    }

    QVector<QLineF> run(double spacing, double angle);
    // Set when run gives up on a limit, which tells that case apart from an outline with no hatch.
    bool declined = false;

private:
    void buildEdges();
    void pairRow(std::vector<Crossing> &row);
    void emitPair(const Crossing &first, const Crossing &second);
    QVector<QLineF> buildRuns();
    int link(const Segment &a, const Segment &b, bool forward, QVector<QLineF> &run) const;

    const QList<QPolygonF> &m_polygons;
    FillType m_type;
    std::vector<Edge> m_edges;
    std::vector<PolygonEdges> m_polygonEdges;
    QRectF m_bounds;
    QVector<QLineF> m_lines;      // Line mode
    std::vector<Segment> m_segments;  // ULine mode
};

// For five points whose last repeats the first, i runs from 0 to 3 and gives sides 0-1, 1-2, 2-3
// and 3-0; fewer than two points give no edge.
void LineHatcher::buildEdges()
{
    for (int p = 0; p < m_polygons.size(); ++p) {
        const QPolygonF &polygon = m_polygons.at(p);
        PolygonEdges range;
        range.first = int(m_edges.size());
        const int n = polygon.size();
        // A closed polygon gives its sides; an open one is closed from its
        // second-to-last point, and a two-point one gives a degenerate edge.
        for (int i = 0; i <= n - 2; ++i) {
            Edge edge;
            edge.polygon = p;
            edge.line = QLineF(polygon.at(i), i == n - 2 ? polygon.at(0) : polygon.at(i + 1));
            m_edges.push_back(edge);
        }
        range.count = int(m_edges.size()) - range.first;
        m_polygonEdges.push_back(range);
        m_bounds = p == 0 ? polygon.boundingRect() : m_bounds.united(polygon.boundingRect());
    }
}

QVector<QLineF> LineHatcher::run(double spacing, double angle)
{
    // With no edges the hatch is empty and declined stays false.
    if (m_edges.empty())
        return {};

    const double a = MkHatchFill::normalizeAngle(angle);
    const double m = qMax(m_bounds.width(), m_bounds.height());
    // side is the diagonal of an m-by-m square, so the row square covers the bounds at any
    // rotation; m = 10 gives about 14.14.
    const double side = std::sqrt(2.0 * m * m);
    const QPointF centre = m_bounds.center();
    const QPointF corner(centre.x() - side / 2, centre.y() - side / 2);

    // The rows span side plus two margins; side 14.14 at spacing 1 estimates 34.14 + 2 = 36.14
    // rows.
    const double rowEstimate = (side + 2 * kRowMargin) / spacing + 2;
    if (!MkHatchFill::withinLimit(rowEstimate, double(m_edges.size()))) {
        declined = true;
        return {};
    }

    // Crossings are ordered along the row; sign makes that ascending x.
    double sign = 1.0;
    // Angles 0 and 360 keep sign 1 without trigonometry; other angles flip it when the rotated row
    // points towards smaller x.
    if (a != 0.0 && a != 360.0)
        sign = std::cos(a * kRowPi / 180.0) < 0 ? -1.0 : 1.0;

    // Line mode flips this after every row, so consecutive lines run in opposite directions.
    bool ascending = true;
    const double end = corner.y() + side + kRowMargin;

    // The lines a hatch gives, estimated from a few sample rows, so that one
    // far beyond the limit is declined before it is built.
    const int samples = 64;
    // Each crossing adds half a line, since two crossings make one; for example, 128 crossings
    // over 64 samples average one line per row, times 36.14 rows.
    double sampled = 0;
    for (int k = 0; k < samples; ++k) {
        const double y = corner.y() - kRowMargin + (k + 0.5) * (end - corner.y() + kRowMargin) / samples;
        const QLineF rowLine(MkHatchFill::rotate(QPointF(corner.x() - kRowMargin, y), centre, a),
                             MkHatchFill::rotate(QPointF(corner.x() + side + kRowMargin, y), centre, a));
        for (const Edge &edge : m_edges) {
            QPointF point;
            if (boundedIntersection(rowLine, edge.line, &point))
                sampled += 0.5;
        }
    }
    if (sampled / samples * rowEstimate > MkHatchFill::MaxLines) {
        declined = true;
        return {};
    }

    // Only the edges whose ends lie on both sides of a row (seen across the
    // rows, with a margin for rounding) can cross it: a sweep over the rows
    // keeps them, in edge order, so that each row meets its edges as before.
    const double reach = 1e-6 * (1.0 + side);
    std::vector<double> lows(m_edges.size());
    std::vector<double> highs(m_edges.size());
    std::vector<int> byLow(m_edges.size());
    for (int e = 0; e < int(m_edges.size()); ++e) {
        const QLineF &line = m_edges.at(e).line;
        // Rotating by -a takes an edge into row space, where rows are horizontal at y; v1 and v2
        // give the span of rows it can touch.
        const double v1 = MkHatchFill::rotate(line.p1(), centre, -a).y();
        const double v2 = MkHatchFill::rotate(line.p2(), centre, -a).y();
        const bool finite = std::isfinite(v1) && std::isfinite(v2);
        // A non-finite end gives an infinite range, so that edge enters at the first row and is
        // never dropped.
        lows[e] = finite ? std::min(v1, v2) - reach : -std::numeric_limits<double>::infinity();
        highs[e] = finite ? std::max(v1, v2) + reach : std::numeric_limits<double>::infinity();
        byLow[e] = e;
    }
    std::stable_sort(byLow.begin(), byLow.end(), [&](int e1, int e2) { return lows[e1] < lows[e2]; });
    size_t entering = 0;
    std::vector<int> active;

    int rowCount = 0;
    for (double y = corner.y() - kRowMargin; y < end && rowCount <= MkHatchFill::MaxRows;
         y += spacing, ++rowCount) {
        const QPointF left = MkHatchFill::rotate(QPointF(corner.x() - kRowMargin, y), centre, a);
        const QPointF right = MkHatchFill::rotate(QPointF(corner.x() + side + kRowMargin, y), centre, a);
        const QLineF rowLine(left, right);
        const QPointF direction = right - left;

        // Rows only grow in y, so an edge enters once its low is reached and leaves for good once
        // its high is passed.
        while (entering < byLow.size() && lows[byLow[entering]] <= y)
            active.push_back(byLow[entering++]);
        active.erase(std::remove_if(active.begin(), active.end(), [&](int e) { return highs[e] < y; }),
                     active.end());
        // Sorting by index makes crossings appear in edge order, which fixes Crossing::number as
        // pairRow expects.
        std::sort(active.begin(), active.end());

        std::vector<Crossing> row;
        for (int e : active) {
            QPointF point;
            if (!boundedIntersection(rowLine, m_edges.at(e).line, &point))
                continue;
            Crossing crossing;
            crossing.point = point;
            crossing.edge = e;
            crossing.polygon = m_edges.at(e).polygon;
            crossing.number = int(row.size());
            row.push_back(crossing);
            ++m_edges[e].crossingCount;
        }

        auto key = [&](const Crossing &c) {
            const QPointF offset = c.point - left;
            // The projection of the crossing onto the row direction, measured from the row's left
            // end.
            return sign * QPointF::dotProduct(offset, direction);
        };
        // A stable sort keeps discovery order for crossings with equal keys, as at a vertex shared
        // by two edges.
        std::stable_sort(row.begin(), row.end(), [&](const Crossing &c1, const Crossing &c2) {
            return ascending ? key(c1) < key(c2) : key(c1) > key(c2);
        });
        if (m_type == FillType::Line)
            ascending = !ascending;

        pairRow(row);
        // Checked after every row, so an overflowing hatch stops early.
        if (double(m_lines.size()) + double(m_segments.size()) > MkHatchFill::MaxLines) {
            declined = true;
            return {};
        }
    }

    if (m_type == FillType::Line)
        return m_lines;
    if (m_type == FillType::ULine)
        return buildRuns();
    return {};
}

// Pairs sorted crossings two by two as the row enters and leaves the outline in turn; a row
// through a vertex gives two equal crossings, which are paired with neighbouring sides instead.
void LineHatcher::pairRow(std::vector<Crossing> &row)
{
    const int count = int(row.size());
    for (int k = 0; k < count - 1; k += 2) {
        // If crossing k was taken by an earlier vertex pairing, crossing k-1 stands in for it.
        const int j = row.at(k).used ? k - 1 : k;
        const bool atVertex = (k + 2 < count && row.at(k + 1).point == row.at(k + 2).point)
                || (k > 0 && row.at(k).point == row.at(k - 1).point);
        if (!atVertex) {
            emitPair(row.at(j), row.at(k + 1));
            row[j].used = true;
            row[k + 1].used = true;
            continue;
        }
        // Two crossings at one vertex: pair j with a crossing found right
        // before or after it, i.e. on the neighbouring side.
        for (int c = 0; c < count; ++c) {
            if (row.at(c).used)
                continue;
            const int numberJ = row.at(j).number;
            const int numberC = row.at(c).number;
            const int distance = qAbs(numberJ - numberC);
            // For example, with numberJ 3 a candidate numbered 4 is skipped and one numbered 2 is
            // accepted; if no candidate qualifies, j stays unpaired.
            if (distance == 1 && numberJ % 2 != 0 && numberJ < numberC)
                continue;
            if (distance == 1) {
                emitPair(row.at(j), row.at(c));
                row[j].used = true;
                row[c].used = true;
                break;
            }
        }
    }
}

// ULine also keeps both crossings, because link needs their edges and polygons.
void LineHatcher::emitPair(const Crossing &first, const Crossing &second)
{
    if (m_type == FillType::Line) {
        m_lines.append(QLineF(first.point, second.point));
        return;
    }
    Segment segment;
    segment.line = QLineF(first.point, second.point);
    segment.first = first;
    segment.second = second;
    m_segments.push_back(segment);
}

// Works greedily: each segment not yet linked starts a run, and later segments are tried in order.
// Each successful link flips forward, so the run zigzags from row to row; the runs, with their
// connecting pieces along the outline, are concatenated.
QVector<QLineF> LineHatcher::buildRuns()
{
    QVector<QLineF> result;
    for (int i = 0; i < int(m_segments.size()); ++i) {
        if (m_segments.at(i).used)
            continue;
        QVector<QLineF> run;
        bool forward = false;
        run.append(m_segments.at(i).line);
        int current = i;
        for (int j = current + 1; j < int(m_segments.size()); ++j) {
            const int result = link(m_segments.at(current), m_segments.at(j), forward, run);
            if (result == LinkDone) {
                m_segments[j].used = true;
                forward = !forward;
                current = j;
            } else if (result == LinkStop) {
                break;
            }
        }
        result += run;
    }
    return result;
}

// Links segment b after segment a, appending the way along the outline and
// b itself to run. forward: b is followed from its first crossing.
int LineHatcher::link(const Segment &a, const Segment &b, bool forward, QVector<QLineF> &run) const
{
    if (a.second.point == b.first.point || a.first.point == b.second.point)
        return LinkRefused;

    // forward joins a's first crossing to b's first, otherwise a's second to b's second; next is b
    // turned to start at to.
    const Crossing &from = forward ? a.first : a.second;
    const Crossing &to = forward ? b.first : b.second;
    if (from.polygon != to.polygon || b.used)
        return LinkRefused;

    const QLineF next = forward ? b.line : QLineF(b.line.p2(), b.line.p1());
    // When both crossings lie on one edge, the link is a straight piece along that edge.
    if (from.edge == to.edge) {
        run.append(QLineF(from.point, to.point));
        run.append(next);
        return LinkDone;
    }

    const QLineF &fromEdge = m_edges.at(from.edge).line;
    const QLineF &toEdge = m_edges.at(to.edge).line;
    // A segment b whose second crossing lies on the line through a is refused.
    if (orientation(a.first.point, a.second.point, b.second.point) == 2)
        return LinkRefused;
    QPointF corner;
    // When the two edges cross, the link goes through that point.
    if (boundedIntersection(fromEdge, toEdge, &corner)) {
        run.append(QLineF(from.point, corner));
        run.append(QLineF(corner, to.point));
        run.append(next);
        return LinkDone;
    }

    // Walk along the outline from the from-edge to the to-edge, giving up
    // at an edge that other rows cross.
    const int turn = orientation(a.first.point, a.second.point,
                                 m_edges.at(a.second.edge).line.p1());
    // The side of a on which the start of a.second's edge lies picks the walking direction; if it
    // is collinear, the run ends.
    if (turn == 2)
        return LinkStop;
    // The walk goes backwards, following edges from p2 to p1, for turn 1 with forward false or
    // turn 0 with forward true.
    const bool backwards = turn + (forward ? 1 : 0) == 1;
    QPointF g = backwards ? fromEdge.p1() : fromEdge.p2();
    QVector<QLineF> pieces;
    pieces.append(QLineF(from.point, g));

    const PolygonEdges &range = m_polygonEdges.at(to.polygon);
    // Each pass that moves on takes at least one edge, so a walk that has
    // not arrived after one pass per edge circles and is given up.
    for (int pass = 0; pass <= range.count; ++pass) {
        bool moved = false;
        for (int e = range.first; e < range.first + range.count; ++e) {
            const QLineF &edge = m_edges.at(e).line;
            if ((backwards ? edge.p2() : edge.p1()) != g)
                continue;
            if (e == to.edge) {
                run += pieces;
                run.append(QLineF(g, to.point));
                run.append(next);
                return LinkDone;
            }
            // An edge that rows cross carries hatch ends, so the walk is blocked there.
            if (m_edges.at(e).crossingCount > 0)
                return LinkBlocked;
            pieces.append(edge);
            g = backwards ? edge.p1() : edge.p2();
            moved = true;
        }
        if (!moved)
            break;
    }
    return LinkBlocked;
}

} // namespace

bool MkHatchFill::withinLimit(double rows, double edges)
{
    // rows * edges estimates the number of intersection tests; 36 rows against 4 edges gives 144.
    return rows <= MaxRows && rows * edges <= MaxWork;
}

namespace {
// The reason is shown to the operator, translated where it is shown;
// spacing is in pixels, so it is logged only.
void decline(QString *declined, double spacing)
{
    const QString why = QStringLiteral(QT_TRANSLATE_NOOP("MkHatchFill", "fill spacing too fine for the outline"));
    qCWarning(lcMk).noquote() << why << "(" << spacing << "px ), no hatch";
    if (declined)
        *declined = why;
}
} // namespace

QVector<QLineF> MkHatchFill::hatch(const QList<QPolygonF> &polygons, FillType type,
                                   double spacing, double angle, QString *declined)
{
    // Cleared first so that a reason from an earlier call cannot remain.
    if (declined)
        declined->clear();
    // !(spacing > 0) also rejects NaN; zero, negative or infinite spacing gives an empty result
    // without a reason.
    if (!(spacing > 0) || !qIsFinite(spacing))
        return {};
    if (type != FillType::Line && type != FillType::ULine)
        return {};
    LineHatcher hatcher(polygons, type);
    QVector<QLineF> lines = hatcher.run(spacing, angle);
    if (hatcher.declined)
        decline(declined, spacing);
    return lines;
}

QVector<QLineF> MkHatchFill::scanLines(const QList<QPolygonF> &polygons, double spacing,
                                       QString *declined)
{
    if (declined)
        declined->clear();
    if (!(spacing > 0) || !qIsFinite(spacing) || polygons.isEmpty())
        return {};

    QVector<QLineF> edges;
    QRectF bounds;
    for (int p = 0; p < polygons.size(); ++p) {
        const QPolygonF &polygon = polygons.at(p);
        // Edges join consecutive points only; the closing side counts only when the polygon
        // repeats its first point at the end.
        for (int i = 1; i < polygon.size(); ++i)
            edges.append(QLineF(polygon.at(i - 1), polygon.at(i)));
        bounds = p == 0 ? polygon.boundingRect() : bounds.united(polygon.boundingRect());
    }

    // Height 10 at spacing 3 estimates 3.33 rows, so there are 3 rows at top + 3, 6 and 9; int
    // truncation drops the partial one.
    const double rowEstimate = (bounds.bottom() - bounds.top()) / spacing;
    if (!withinLimit(rowEstimate, double(edges.size()))) {
        decline(declined, spacing);
        return {};
    }
    const int rows = int(rowEstimate);

    // Each row keeps its own crossings; rows are joined in order afterwards.
    std::vector<QVector<QLineF>> rowLines(size_t(qMax(rows, 0)));
#pragma omp parallel for schedule(static)
    for (int r = 0; r < rows; ++r) {
        const double y = bounds.top() + (r + 1) * spacing;
        const QLineF row(bounds.left(), y, bounds.right(), y);
        QVector<QPointF> crossings;
        QPointF last(-1, -1);
        for (const QLineF &edge : qAsConst(edges)) {
            QPointF point;
            // Skipping a point equal to the previous one drops the duplicate crossing where
            // consecutive edges meet on the row.
            if (!boundedIntersection(row, edge, &point) || point == last)
                continue;
            crossings.append(point);
            last = point;
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const QPointF &p, const QPointF &q) { return p.x() < q.x(); });
        for (int i = 0; i + 1 < crossings.size(); i += 2)
            rowLines[size_t(r)].append(QLineF(crossings.at(i), crossings.at(i + 1)));
    }

    double total = 0;
    for (const QVector<QLineF> &lines : rowLines)
        total += lines.size();
    // Unlike in hatch(), the line limit is checked only after all rows are computed.
    if (total > MaxLines) {
        decline(declined, spacing);
        return {};
    }
    QVector<QLineF> result;
    for (const QVector<QLineF> &lines : rowLines)
        result += lines;
    return result;
}

double MkHatchFill::normalizeAngle(double angle)
{
    // Only one shift of 180 is made: 120 becomes -60, -135 becomes 45, 300 becomes 120, and 360
    // becomes 180 and then 0.
    if (angle < -90)
        angle += 180;
    else if (angle > 90)
        angle -= 180;
    if (angle == 180.0)
        angle = 0;
    return angle;
}

QPointF MkHatchFill::rotate(const QPointF &p, const QPointF &centre, double angle)
{
    // Angles 0 and 360 return p exactly; other angles go through kRowPi, so rotating (1,0) by 90
    // about the origin gives about (4.5e-11, 1).
    if (angle == 0.0 || angle == 360.0)
        return p;
    const double r = angle * kRowPi / 180.0;
    const double dx = p.x() - centre.x();
    const double dy = p.y() - centre.y();
    return QPointF(dx * std::cos(r) - dy * std::sin(r) + centre.x(),
                   dx * std::sin(r) + dy * std::cos(r) + centre.y());
}
