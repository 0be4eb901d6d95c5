/*
 * Registers the shape parameter records, FillType and FontType with QMetaType by name, then stream
 * operators for FillType and the records, then equality comparators. FontType gets a comparator
 * but no stream operators here.
 */
#include "MkShapeMetaTypes.h"

#include "MkFillParam.h"
#include "MkFontParam.h"
#include "MkRoundingParam.h"
#include "MkShapeTypes.h"
#include "MkShxFontParam.h"

void MkShapeMetaTypes::registerTypes()
{
    qRegisterMetaType<FillType>("FillType");
    qRegisterMetaType<FontType>("FontType");
    qRegisterMetaType<MkFillParam>("MkFillParam");
    qRegisterMetaType<MkFontParam>("MkFontParam");
    qRegisterMetaType<MkShxFontParam>("MkShxFontParam");
    qRegisterMetaType<MkRoundingParam>("MkRoundingParam");
    qRegisterMetaTypeStreamOperators<FillType>("FillType");
    qRegisterMetaTypeStreamOperators<MkFillParam>("MkFillParam");
    qRegisterMetaTypeStreamOperators<MkFontParam>("MkFontParam");
    qRegisterMetaTypeStreamOperators<MkShxFontParam>("MkShxFontParam");
    qRegisterMetaTypeStreamOperators<MkRoundingParam>("MkRoundingParam");
    // Run last, once every type it names already has its meta-type.
    registerComparators();
}

namespace {
template <typename T> void registerEquality()
{
    // The check turns a repeat call into a no-op, so registerComparators can run again without
    // registering twice; T must provide operator==.
    if (!QMetaType::hasRegisteredComparators<T>())
        QMetaType::registerEqualsComparator<T>();
}
}

void MkShapeMetaTypes::registerComparators()
{
    registerEquality<FontType>();
    registerEquality<MkFillParam>();
    registerEquality<MkFontParam>();
    registerEquality<MkShxFontParam>();
    registerEquality<MkRoundingParam>();
}
