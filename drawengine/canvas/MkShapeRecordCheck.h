#ifndef MKSHAPERECORDCHECK_H
#define MKSHAPERECORDCHECK_H

#include "MkDrawEngineLibGlobal.h"
#include "MkShapeTypes.h"

#include <QByteArray>

class MkShapeBase;
class QDataStream;

// Checks shape records read from a document before their outline is built:
// refuses only what cannot be built at all (values that are not numbers,
// sizes far beyond any marking field). What a hatch costs is the hatcher's
// matter when it builds (MkHatchFill). Each check gives the reason a record
// is refused, or null when it can be built.
class MKDRAWENGINELIB_EXPORT MkShapeRecordCheck
{
public:
    // Limits far beyond anything a marking field holds.
    static constexpr double maxExtentMm = 100000.0;
    static constexpr int maxSideCount = 100000;
    static constexpr double maxFontSize = 10000.0;
    static constexpr double maxLayoutUnits = 1e8;

    // A loaded shape, before it is painted.
    static const char *checkShape(MkShapeBase &shape);
    // The text record ahead in the stream, read from a seekable stream and
    // put back; null as well when the stream cannot be read ahead. A text
    // shape lays itself out while it loads, even from a short stream. Its
    // sources read their records only: no device or file is opened.
    static const char *checkTextRecord(QDataStream &stream);
    // Why a document holding the shape would not open again, as the reader
    // judges its record; null when it would.
    static const char *checkWritten(MkShapeBase &shape);
    // Why the reader would refuse a shape record of an item of the type,
    // read alone as records only (the item built, nothing attached or
    // opened); null when it takes it whole.
    static const char *checkShapeRecord(ShapeType type, const QByteArray &record);
    // The same for an item record as a document holds it: type, position
    // and the shape record.
    static const char *checkItemRecord(const QByteArray &record);

private:
    MkShapeRecordCheck() = delete;
};

#endif // MKSHAPERECORDCHECK_H
