#ifndef MKMARKGRAPH_H
#define MKMARKGRAPH_H

#include "MkDrawEngineLibGlobal.h"
#include "MkMarkObject.h"

#include <QRectF>
#include <QVector>

// The mark objects of one job in marking order, in mark units.
struct MKDRAWENGINELIB_EXPORT MkMarkGraph
{
    QVector<MkMarkObject> objects;
    // Union of the objects' bounds.
    QRectF bounds;
};

#endif // MKMARKGRAPH_H
