/*
 * Records a text item's fixed text before and after an edit. Undo writes back the old text; each
 * redo after the first writes the new text, and both repaint the scene.
 */
#include "MkFixedTextCommand.h"

#include "MkAbstractGraphicsTextItem.h"

#include <QGraphicsScene>

MkFixedTextCommand::MkFixedTextCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, const QString &oldText,
                                       const QString &newText, QUndoCommand *parent)
    : QUndoCommand(parent), item(item), scene(scene), oldText(oldText), newText(newText)
{
}

MkFixedTextCommand::~MkFixedTextCommand() = default;

void MkFixedTextCommand::undo()
{
    apply(oldText);
}

void MkFixedTextCommand::redo()
{
    if (!applied) {
        applied = true;
        return;
    }
    apply(newText);
}

void MkFixedTextCommand::apply(const QString &text)
{
    // An item that is not an MkAbstractGraphicsTextItem, or one already deleted, is left alone;
    // the scene is repainted either way.
    if (auto *textItem = dynamic_cast<MkAbstractGraphicsTextItem *>(item.data()))
        textItem->setFixedText(text);
    if (scene)
        scene->update();
}
