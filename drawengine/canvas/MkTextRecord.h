#ifndef MKTEXTRECORD_H
#define MKTEXTRECORD_H

#include "MkDrawEngineLibGlobal.h"
#include "MkTextShapeBase.h"

#include <QString>

#include <memory>

class MkVariantText;
class QDataStream;

// The text part of a text shape's record (text, 2D code, barcode), read
// without building the shape: no layout, no font, and its sources read as
// records only (no device attached, no file opened). It tells what the
// record holds and where its text shown and its variable text stand, so that
// a record can take new ones with every other byte kept as it was
// (MkTextShapeBase::splicedRecord of a shape of the record's class).
//     MkTextRecord text;
//     if (text.read(in) && text.variantText()->count() > 0)
//         record = live->splicedRecord(record, text.parts(), variant.record(), shown);
class MKDRAWENGINELIB_EXPORT MkTextRecord
{
public:
    MkTextRecord();
    ~MkTextRecord();

    // Reads the text part of the shape record at the stream's position; the
    // shape's own fields after it stay unread. False when the stream failed.
    bool read(QDataStream &stream);

    // The shape as read (its geometry, texts and variable text).
    MkTextShapeBase &shape();
    MkVariantText *variantText() const;
    // Positions of the stream's device (relative to where it began when the
    // stream was over a record of its own).
    const MkTextShapeBase::RecordParts &parts() const;

private:
    class Shape;
    std::unique_ptr<Shape> asRead;
    MkTextShapeBase::RecordParts where;
};

#endif // MKTEXTRECORD_H
