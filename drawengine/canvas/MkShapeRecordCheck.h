#ifndef MKSHAPERECORDCHECK_H
#define MKSHAPERECORDCHECK_H

#include "MkDrawEngineLibGlobal.h"

class MkShapeBase;
class QDataStream;

// Checks shape records read from a document before their outline and hatch
// are built: a damaged record must not make either explode. Each check
// gives the reason a record is refused, or null when it can be built.
class MKDRAWENGINELIB_EXPORT MkShapeRecordCheck
{
public:
    // Limits far beyond anything a marking field holds, yet low enough that
    // building a shape stays cheap: hatch rows of 0.01 mm across 500 mm.
    static constexpr double maxExtentMm = 100000.0;
    static constexpr double maxHatchLines = 50000.0;
    static constexpr int maxSideCount = 100000;
    static constexpr double maxFontSize = 10000.0;
    static constexpr double maxLayoutUnits = 1e8;
    // Hatch rows times outline edges: a second or two of hatching.
    static constexpr double maxHatchWork = 5e7;

    // A loaded shape, before it is painted.
    static const char *checkShape(MkShapeBase &shape);
    // A loaded shape that builds its outline only when painted: builds the
    // outline alone and weighs the hatch against it. The shape is left dirty.
    static const char *checkHatchWork(MkShapeBase &shape);
    // The text record ahead in the stream, read from a seekable stream and
    // put back; null as well when the stream cannot be read ahead. A text
    // shape lays itself out while it loads, even from a short stream. Its
    // sources read their records only: no device or file is opened.
    static const char *checkTextRecord(QDataStream &stream);

private:
    MkShapeRecordCheck() = delete;
};

#endif // MKSHAPERECORDCHECK_H
