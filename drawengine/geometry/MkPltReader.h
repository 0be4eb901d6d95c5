#ifndef MKPLTREADER_H
#define MKPLTREADER_H

#include "MkDrawEngineLibGlobal.h"

#include <QByteArray>
#include <QPainterPath>
#include <QString>

// Reads the pen moves of a .plt (HP-GL, HP-GL/2) drawing as plotter drivers
// and drawing programs write it. A command is two letters, upper or lower
// case, with its parameters up to ";", the next command or the end of the
// file; blanks and line ends may stand anywhere between them. Parameters are
// separated by commas, blanks or a sign.
//
// Followed: PU and PD (pen up, pen down, each with any number of coordinate
// pairs or none), PA and PR (absolute and relative coordinates from then on,
// moving with the pen as it is), IN and DF (pen up, absolute coordinates).
// Skipped, as they do not change the strokes: pen, speed, width, colour,
// paper and text settings (SP, VS, PW, IP, CO, ...), and LT, SC, RO, IW and
// SM without parameters (solid lines, no scaling, rotation, window or
// symbols). Any other command (arcs, circles, rectangles, labels, encoded
// polylines, a line type or scaling with parameters, ...) refuses the file,
// naming it: drawn without it, the drawing would not be what the file means.
// Coordinates are plotter units with y up.
class MKDRAWENGINELIB_EXPORT MkPltReader
{
public:
    // Drawings with more points are refused.
    static const int MaxPoints = 4000000;
    // Coordinates beyond the plotter's range are refused.
    static constexpr double MaxCoordinate = 1073741823.0;

    // The open polylines of the drawing; empty when it holds no stroke, or
    // when it was refused (error then says why).
    static QPainterPath parse(const QByteArray &content, QString *error = nullptr);

private:
    MkPltReader() = delete;
};

#endif // MKPLTREADER_H
