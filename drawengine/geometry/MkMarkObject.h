#ifndef MKMARKOBJECT_H
#define MKMARKOBJECT_H

#include "MkDrawEngineLibGlobal.h"

#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

// What one scene item hands to the marking device, in mark units.
struct MKDRAWENGINELIB_EXPORT MkMarkObject
{
    int penId = 0;
    // Empty when the item's border is not marked.
    QList<QPolygonF> outline;
    QVector<QLineF> fillLines;
    QRectF bounds;
};

#endif // MKMARKOBJECT_H
