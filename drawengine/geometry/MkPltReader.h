#ifndef MKPLTREADER_H
#define MKPLTREADER_H

#include "MkDrawEngineLibGlobal.h"

#include <QByteArray>
#include <QPainterPath>
#include <QString>

// Reads the pen moves of a .plt (HP-GL) drawing as drawing programs write
// it. Commands end at ";" or at the end of their line, so several may share
// a line; blanks between commands are allowed. PU (pen up) and PD (pen down),
// in capitals, take any number of coordinate pairs separated by commas or
// blanks; PU starts a new polyline at each of its points, PD extends the
// current one. Every other command is skipped (a label's text up to its
// terminator). Coordinates are absolute, in file units with y up; a
// coordinate that is not a number counts as 0.
class MKDRAWENGINELIB_EXPORT MkPltReader
{
public:
    // Drawings with more points are refused.
    static const int MaxPoints = 4000000;

    // The open polylines of the drawing; empty when it holds no stroke
    // (error then says why when the content was refused).
    static QPainterPath parse(const QByteArray &content, QString *error = nullptr);

private:
    MkPltReader() = delete;
};

#endif // MKPLTREADER_H
