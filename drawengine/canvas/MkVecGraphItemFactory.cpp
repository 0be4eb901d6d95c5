/*
 * Creates vector-drawing items: create() hands the stored path to each new item and then clears
 * it, so a second create() without a setPath in between gets an empty path.
 */
#include "MkVecGraphItemFactory.h"

#include "MkGraphicsVecGraph.h"

MkVecGraphItemFactory::MkVecGraphItemFactory() = default;

MkVecGraphItemFactory::~MkVecGraphItemFactory() = default;

MkAbstractGraphicsItem *MkVecGraphItemFactory::create()
{
    auto *item = new MkGraphicsVecGraph();
    item->setImagePath(path);
    path.clear();
    return item;
}

void MkVecGraphItemFactory::setPath(const QString &p)
{
    path = p;
}
