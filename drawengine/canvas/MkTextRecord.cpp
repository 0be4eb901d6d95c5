/*
 * Reads a text shape's record into a private subclass that paints nothing, noting the record's
 * positions in where. The accessors expose that shape, its variable text and those positions.
 */
#include "MkTextRecord.h"

#include "MkRecordsOnlyScope.h"

#include <QDataStream>

// Reads a text shape's own record; draws nothing.
class MkTextRecord::Shape : public MkTextShapeBase
{
public:
    void paint() override {}
};

MkTextRecord::MkTextRecord()
    : asRead(new Shape)
{
}

MkTextRecord::~MkTextRecord() = default;

bool MkTextRecord::read(QDataStream &stream)
{
    // The scope lasts only while loadText runs.
    const MkRecordsOnlyScope recordsOnly;
    asRead->loadText(stream, &where);
    // Success is judged only by the stream's status, not by what loadText read.
    return stream.status() == QDataStream::Ok;
}

MkTextShapeBase &MkTextRecord::shape()
{
    return *asRead;
}

MkVariantText *MkTextRecord::variantText() const
{
    return asRead->variantText();
}

const MkTextShapeBase::RecordParts &MkTextRecord::parts() const
{
    return where;
}
