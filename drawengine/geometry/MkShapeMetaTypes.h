#ifndef MKSHAPEMETATYPES_H
#define MKSHAPEMETATYPES_H

#include "MkDrawEngineLibGlobal.h"

// Registers the shape parameter records and FillType as Qt meta-types with
// their stream operators, under their type names, so that items carry them
// as properties. The program calls it once at start-up.
class MKDRAWENGINELIB_EXPORT MkShapeMetaTypes
{
public:
    static void registerTypes();
    // Lets QVariant compare the records by their own equality (it compares
    // unknown types byte by byte otherwise). Safe to call again.
    static void registerComparators();

private:
    MkShapeMetaTypes() = delete;
};

#endif // MKSHAPEMETATYPES_H
