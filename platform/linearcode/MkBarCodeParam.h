#ifndef MKBARCODEPARAM_H
#define MKBARCODEPARAM_H

#include "MkLinearCodeGlobal.h"

#include <QMetaType>
#include <QtGlobal>

#include <cstddef>

// The symbologies of a barcode item, by the index the editors show.
enum BARCODE_TYPE {
    Code128Auto = 0,
    Code128A = 1,
    Code128B = 2,
    Code128C = 3,
    Code39 = 4,
    Code93 = 5,
    Ean13 = 6,
    Pdf417 = 7
};

// The settings of one barcode, a 32-byte record passed by value. The
// editors reach its fields by these byte offsets, so the layout is fixed.
struct MKLINEARCODE_EXPORT MkBarCodeParam
{
    MkBarCodeParam();

    bool operator==(const MkBarCodeParam &other) const;
    bool operator!=(const MkBarCodeParam &other) const;

    quint8 reserved;     // always 0
    bool displayText;    // the text under the bars
    qint32 type;         // BARCODE_TYPE
    double moduleWidth;  // millimetres, before the item transform
    double height;       // of the bars, millimetres
    qint32 fontSize;     // points; 0 for no text
    bool reverse;        // spaces and a quiet zone are marked instead of bars
};

static_assert(sizeof(MkBarCodeParam) == 32, "barcode record is 32 bytes");
static_assert(offsetof(MkBarCodeParam, displayText) == 1, "display text at byte 1");
static_assert(offsetof(MkBarCodeParam, type) == 4, "symbology at byte 4");
static_assert(offsetof(MkBarCodeParam, moduleWidth) == 8, "module width at byte 8");
static_assert(offsetof(MkBarCodeParam, height) == 16, "height at byte 16");
static_assert(offsetof(MkBarCodeParam, fontSize) == 24, "font size at byte 24");
static_assert(offsetof(MkBarCodeParam, reverse) == 28, "reverse at byte 28");

Q_DECLARE_METATYPE(MkBarCodeParam)

#endif // MKBARCODEPARAM_H
