/*
 * Records a polygon's side count before and after a change. Undo sets the old count; each redo
 * after the first sets the new count and repaints the scene.
 */
#include "MkPolygonCommand.h"

#include "MkGraphicsPolygonItem.h"

#include <QGraphicsScene>

MkPolygonCommand::MkPolygonCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, int oldCount,
                                   int newCount, QUndoCommand *parent)
    : QUndoCommand(parent)
    , item(dynamic_cast<MkGraphicsPolygonItem *>(item))
    , scene(scene)
    , oldCount(oldCount)
    , newCount(newCount)
{
}

MkPolygonCommand::~MkPolygonCommand() = default;

void MkPolygonCommand::undo()
{
    apply(oldCount);
}

void MkPolygonCommand::redo()
{
    if (!applied) {
        applied = true;
        return;
    }
    apply(newCount);
}

void MkPolygonCommand::apply(int count)
{
    if (item)
        item->setSideCount(count);
    if (scene)
        scene->update();
}
