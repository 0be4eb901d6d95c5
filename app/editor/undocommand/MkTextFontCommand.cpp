/*
 * Undo command for a text item's font; with no first-redo skip, the push itself applies the new
 * font, and apply leaves out a deleted item or scene.
 */
#include "MkTextFontCommand.h"

#include "MkGraphicsTextItem.h"

#include <QGraphicsScene>

MkTextFontCommand::MkTextFontCommand(MkGraphicsTextItem *item, QGraphicsScene *scene, MkFontParam oldParam,
                                     MkFontParam newParam, QUndoCommand *parent)
    : QUndoCommand(parent), item(item), scene(scene), oldParam(oldParam), newParam(newParam)
{
}

MkTextFontCommand::~MkTextFontCommand() = default;

void MkTextFontCommand::undo()
{
    apply(oldParam);
}

void MkTextFontCommand::redo()
{
    apply(newParam);
}

void MkTextFontCommand::apply(const MkFontParam &param)
{
    if (item)
        item->setFontParam(param);
    if (scene)
        scene->update();
}
