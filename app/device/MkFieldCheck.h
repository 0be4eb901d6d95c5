#ifndef MKFIELDCHECK_H
#define MKFIELDCHECK_H

#include "MkMarkObject.h"

#include <QPoint>

class MkLensCorrection;

// How far the points of a mark object lie outside the marking field as the
// controller receives them: on the pen's step grid, moved by the lens
// correction when it is on, scaled back by the step and swapped and
// mirrored as the galvo is (MkSendPenPointPack::fieldPosition). Without the
// lens correction the points of a line lie between those of its ends, so
// the ends tell exactly. With it, a line is also looked at every half cell
// of the lens table, between which the correction bends it very little.
class MkFieldCheck
{
public:
    // lens: the table the paths are corrected with (not owned), null for none.
    MkFieldCheck(MkLensCorrection *lens, int axes);

    // Mark units by which the object's farthest point lies outside the
    // field, 0 when all are inside. Outline polylines always, fill lines
    // when withFill, shortened as the paths shorten them when shortenFill.
    qint64 excess(const MkMarkObject &object, float step, bool withFill, bool shortenFill) const;

private:
    qint64 lineExcess(const QPointF &from, const QPointF &to, float step) const;
    qint64 pointExcess(const QPoint &point, float step) const;

    MkLensCorrection *lens;
    int axes;
};

#endif // MKFIELDCHECK_H
