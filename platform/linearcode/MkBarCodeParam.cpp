/*
 * Defaults and equality for the barcode record. Equality compares every setting except reserved,
 * so two records that differ only there count as equal.
 */
#include "MkBarCodeParam.h"

MkBarCodeParam::MkBarCodeParam()
    : reserved(0)
    , displayText(true)
    , type(Code128Auto)
    , moduleWidth(0.35)
    , height(10.0)
    , fontSize(10)
    , reverse(false)
{
}

bool MkBarCodeParam::operator==(const MkBarCodeParam &other) const
{
    return displayText == other.displayText && type == other.type && moduleWidth == other.moduleWidth
        && height == other.height && fontSize == other.fontSize && reverse == other.reverse;
}

bool MkBarCodeParam::operator!=(const MkBarCodeParam &other) const
{
    return !(*this == other);
}
