#ifndef MKCURVEDEVIATION_H
#define MKCURVEDEVIATION_H

// How far the outline a mark receives strays from the curves it follows:
// the largest distance (µm) of any vertex or chord midpoint of the marked
// outline from the true curve, for the mark graph ("mark") and for the
// canvas's own polygon taken to mark units ("canvas", what marks received
// before the mark graph flattened curves itself).
class MkCurveDeviation
{
public:
    struct Result
    {
        double canvas = -1;
        double mark = -1;
        int vertices = 0;  // of the marked outline
    };

    // An ellipse of width x width/2 millimetres, against the exact ellipse.
    static Result ellipse(double widthMm);
    // A TrueType text on an arc, against its glyphs' curves.
    static Result arcText();
};

#endif // MKCURVEDEVIATION_H
