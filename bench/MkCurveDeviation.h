#ifndef MKCURVEDEVIATION_H
#define MKCURVEDEVIATION_H

#include <QVector>

// How far what a mark sends strays from the curves it follows. "mark" and
// "canvas" are the largest distance (µm) of any vertex or chord midpoint of
// the outline from the true curve: the mark graph's at the fixed fine
// tolerance, and the canvas's own polygon. "sent" gives, per pen speed, the
// farthest point the controller receives (after the pen's step grid) with
// curves flattened as the device has them for that pen.
class MkCurveDeviation
{
public:
    struct Sent
    {
        double speed = 0;       // mm/s
        double stepUm = 0;      // the pen's step
        double farthestUm = -1;
        int vertices = 0;       // of the outline flattened for the step
        int points = 0;         // sent
    };
    struct Result
    {
        double canvas = -1;
        double mark = -1;
        int vertices = 0;  // of the marked outline
        QVector<Sent> sent;
    };

    // An ellipse of width x width/2 millimetres, against the exact ellipse.
    static Result ellipse(double widthMm, const QVector<double> &speeds);
    // A TrueType text on an arc, against its glyphs' curves.
    static Result arcText(const QVector<double> &speeds);
};

#endif // MKCURVEDEVIATION_H
