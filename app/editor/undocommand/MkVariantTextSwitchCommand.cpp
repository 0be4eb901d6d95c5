/*
 * Undo command for switching a text item between fixed and variable text. apply sets the flag only
 * while the item lives and is a text item, then repaints the scene.
 */
#include "MkVariantTextSwitchCommand.h"

#include "MkAbstractGraphicsTextItem.h"

#include <QGraphicsScene>

MkVariantTextSwitchCommand::MkVariantTextSwitchCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene,
                                                       bool oldVariant, bool newVariant, QUndoCommand *parent)
    : QUndoCommand(parent), item(item), scene(scene), oldVariant(oldVariant), newVariant(newVariant)
{
}

MkVariantTextSwitchCommand::~MkVariantTextSwitchCommand() = default;

void MkVariantTextSwitchCommand::undo()
{
    apply(oldVariant);
}

void MkVariantTextSwitchCommand::redo()
{
    // The push's redo is skipped because the editor already switched the item.
    if (!applied) {
        applied = true;
        return;
    }
    apply(newVariant);
}

void MkVariantTextSwitchCommand::apply(bool variant)
{
    if (auto *textItem = dynamic_cast<MkAbstractGraphicsTextItem *>(item.data()))
        textItem->setEnableVariantText(variant);
    if (scene)
        scene->update();
}
