/*
 * Turns a grid of dark and light modules into outline polygons. getXLine and getYLine each scan
 * the boundaries between differing modules and merge adjacent edges into pieces, stored per grid
 * line. connectContour then walks those pieces, alternating between the horizontal and vertical
 * lists, until each outline closes. The used flag on each piece is the state that the walk shares
 * across polygons, so every piece ends up in only one polygon.
 */
#include "MkContourTracer.h"

#include <utility>

// A negative size becomes 0, which leaves no pieces and an empty trace.
MkContourTracer::MkContourTracer(int width, int height, ModuleFunction module)
    : m_width(qMax(0, width))
    , m_height(qMax(0, height))
    , m_module(std::move(module))
{
}

QVector<MkContourTracer::Polygon> MkContourTracer::trace() const
{
    ContourLists xLines = getXLine();
    ContourLists yLines = getYLine();
    return connectContour(xLines, yLines);
}

// Anything outside the grid counts as light, as does every module when there is no module
// function, so pieces along the grid's border close the outlines.
bool MkContourTracer::isDark(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    return m_module && m_module(x, y);
}

MkContourTracer::ContourLists MkContourTracer::getXLine() const
{
    // There are height + 1 grid lines, so the bottom edge of the last row has its own slot.
    ContourLists lines(m_height + 1);
    for (int y = 0; y <= m_height; ++y) {
        int start = 0;
        bool open = false;
        for (int x = 0; x <= m_width; ++x) {
            const bool below = isDark(x, y);
            const bool above = isDark(x, y - 1);
            if (below == above)
                continue;
            if (!open) {
                start = x;
                open = true;
            }
            // A piece ends at every corner and where two dark modules touch diagonally.
            if (below != isDark(x + 1, y) || above != isDark(x + 1, y - 1)) {
                lines[y].append({QLine(start, y, x + 1, y), false});
                open = false;
            }
        }
    }
    return lines;
}

// Same scan turned on its side: per grid line x, compares the right and left modules at each y and
// stores the pieces top to bottom.
MkContourTracer::ContourLists MkContourTracer::getYLine() const
{
    ContourLists lines(m_width + 1);
    for (int x = 0; x <= m_width; ++x) {
        int start = 0;
        bool open = false;
        for (int y = 0; y <= m_height; ++y) {
            const bool right = isDark(x, y);
            const bool left = isDark(x - 1, y);
            if (right == left)
                continue;
            if (!open) {
                start = y;
                open = true;
            }
            if (right != isDark(x, y + 1) || left != isDark(x - 1, y + 1)) {
                lines[x].append({QLine(x, start, x, y + 1), false});
                open = false;
            }
        }
    }
    return lines;
}

// Starts a polygon from each horizontal piece that no earlier polygon used, beginning at its left
// end. Horizontal and vertical pieces alternate around a boundary, so each step looks in the other
// list, at the grid line where the current end lies. For the lone module, the walk gives (0,0),
// (1,0), (1,1), (0,1) and back to (0,0).
QVector<MkContourTracer::Polygon> MkContourTracer::connectContour(ContourLists &xLines,
                                                                  ContourLists &yLines) const
{
    QVector<Polygon> polygons;
    for (QVector<Contour> &row : xLines) {
        for (Contour &first : row) {
            if (first.used)
                continue;
            first.used = true;
            Polygon polygon { first.line.p1(), first.line.p2() };
            QLine current = first.line;
            // The kind of piece looked for next; the first step after a horizontal piece needs a
            // vertical one.
            bool horizontal = false;
            // Index of the vertical grid line that holds the current end point.
            int entry = current.p2().x();

            for (;;) {
                ContourLists &lists = horizontal ? xLines : yLines;
                // An index beyond the lists ends the walk.
                if (entry < 0 || entry >= lists.size())
                    break;
                QVector<Contour *> candidates;
                findNextLine(lists[entry], horizontal, current.p2(), candidates);
                QVector<Contour *> kept;
                checkNextLine(candidates, horizontal, current, kept);
                if (kept.isEmpty())
                    break; // left open; cannot happen on a module grid
                insertPoint(*kept.first(), horizontal, entry, current, polygon);
                // The polygon is closed once the point just added is its start point.
                if (polygon.last() == polygon.first())
                    break;
            }
            polygons.append(polygon);
        }
    }
    return polygons;
}

// Collects the unused pieces of one grid line that end at the current point. The line already
// fixes one coordinate, so only x is compared on a horizontal line and only y on a vertical one.
void MkContourTracer::findNextLine(QVector<Contour> &pieces, const bool &horizontal,
                                   const QPoint &point, QVector<Contour *> &candidates) const
{
    for (Contour &piece : pieces) {
        if (piece.used)
            continue;
        const bool touches = horizontal
            ? (piece.line.x1() == point.x() || piece.line.x2() == point.x())
            : (piece.line.y1() == point.y() || piece.line.y2() == point.y());
        if (touches)
            candidates.append(&piece);
    }
}

// With one candidate or none, takes them as they are. Two candidates arise where dark modules
// touch diagonally; the sign of the cross product of the travel direction and the step to each
// candidate's far end keeps the right turn. Travelling right from (0,0) to (1,0), a step down to
// (1,1) gives 1 * 1 - 0 = 1 and is kept, while a step up gives -1.
void MkContourTracer::checkNextLine(QVector<Contour *> &candidates, const bool &horizontal,
                                    const QLine &current, QVector<Contour *> &kept) const
{
    Q_UNUSED(horizontal)
    if (candidates.size() < 2) {
        kept = candidates;
        return;
    }
    // Where two dark modules touch at a corner, turn clockwise: the module on
    // the right of the direction of travel is followed.
    const QPoint p1 = current.p1();
    const QPoint p2 = current.p2();
    for (Contour *candidate : qAsConst(candidates)) {
        const QPoint far = candidate->line.p1() == p2 ? candidate->line.p2() : candidate->line.p1();
        const int turn = (far.y() - p2.y()) * (p2.x() - p1.x()) - (p2.y() - p1.y()) * (far.x() - p2.x());
        if (turn > 0)
            kept.append(candidate);
    }
}

// Appends the far end of the chosen piece and sets current to run from the shared point towards
// it, so the next turn test sees the real direction. It then flips the kind looked for and sets
// entry to the new end's y before a horizontal step or its x before a vertical one.
void MkContourTracer::insertPoint(Contour &piece, bool &horizontal, int &entry, QLine &current,
                                  Polygon &polygon) const
{
    const QPoint p2 = current.p2();
    if (piece.line.p1() == p2) {
        polygon.append(piece.line.p2());
        current = QLine(piece.line.p1(), piece.line.p2());
    } else {
        polygon.append(piece.line.p1());
        current = QLine(piece.line.p2(), piece.line.p1());
    }
    // Marked here so that neither this walk nor a later start takes the piece again.
    piece.used = true;
    horizontal = !horizontal;
    entry = horizontal ? current.p2().y() : current.p2().x();
}
