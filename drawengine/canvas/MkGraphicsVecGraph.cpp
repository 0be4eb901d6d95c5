/*
 * Holds an MkVecGraph shape for a vector drawing. copy takes over the shape of another
 * vector-graph item, keeping this item's id. The image path accessors reach the shape by a cast:
 * with a shape of another kind, the getter returns an empty path and the setter changes nothing.
 */
#include "MkGraphicsVecGraph.h"

#include "MkLogging.h"
#include "MkVecGraph.h"

MK_LOGGING_CATEGORY(MkGraphicsVecGraph)

MkGraphicsVecGraph::MkGraphicsVecGraph()
{
    shapeBase = new MkVecGraph();
}

MkGraphicsVecGraph::~MkGraphicsVecGraph() = default;

void MkGraphicsVecGraph::copy(MkAbstractGraphicsItem *source)
{
    const auto *other = source ? dynamic_cast<const MkVecGraph *>(source->getShapeBase()) : nullptr;
    if (!other || !shapeBase) {
        qCWarning(lcMk) << "copy from an item of another type ignored";
        return;
    }
    const int id = shapeBase->getId();
    auto *copied = new MkVecGraph(*other);
    setShapeBase(copied);
    copied->setId(id);
    copied->setImagePath(other->getImagePath());
    copied->setUpdate(1);
    copied->paint();
    update();
}

QString MkGraphicsVecGraph::getImagePath() const
{
    const auto *vec = dynamic_cast<const MkVecGraph *>(shapeBase);
    return vec ? vec->getImagePath() : QString();
}

void MkGraphicsVecGraph::setImagePath(const QString &path)
{
    auto *vec = dynamic_cast<MkVecGraph *>(shapeBase);
    if (!vec)
        return;
    prepareGeometryChange();
    vec->setImagePath(path);
    update();
}
