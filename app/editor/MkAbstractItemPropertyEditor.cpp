/*
 * Holds the item, scene and undo stack that a concrete editor works on, and gates recording on the
 * accepted flag. Subclasses call record with a new undo command. It is pushed, which makes the
 * stack apply it, and sigItemEdited follows. Otherwise the command is deleted.
 */
#include "MkAbstractItemPropertyEditor.h"

#include "MkAbstractGraphicsItem.h"
#include "MkControlLock.h"

#include <QGraphicsScene>
#include <QUndoStack>

MkAbstractItemPropertyEditor::MkAbstractItemPropertyEditor(QWidget *parent)
    : QWidget(parent)
{
}

MkAbstractItemPropertyEditor::~MkAbstractItemPropertyEditor() = default;

MkAbstractGraphicsItem *MkAbstractItemPropertyEditor::item() const
{
    // currentItem is a QPointer, so an item deleted elsewhere reads as null here.
    return currentItem;
}

bool MkAbstractItemPropertyEditor::setItem(MkAbstractGraphicsItem *item)
{
    holdItem(item);
    // An editor the login may not use stays locked.
    MkControlLock::setEnabled(this, item != nullptr);
    // The base takes any non-null item. Subclasses narrow this with the accepted flag.
    return item != nullptr;
}

void MkAbstractItemPropertyEditor::setScene(QGraphicsScene *scene)
{
    currentScene = scene;
}

void MkAbstractItemPropertyEditor::setUndoStack(QUndoStack *stack)
{
    currentStack = stack;
}

QGraphicsScene *MkAbstractItemPropertyEditor::scene() const
{
    return currentScene;
}

QUndoStack *MkAbstractItemPropertyEditor::undoStack() const
{
    return currentStack;
}

bool MkAbstractItemPropertyEditor::isAccepted() const
{
    return accepted;
}

void MkAbstractItemPropertyEditor::holdItem(MkAbstractGraphicsItem *item)
{
    currentItem = item;
}

void MkAbstractItemPropertyEditor::setAccepted(bool value)
{
    accepted = value;
}

bool MkAbstractItemPropertyEditor::record(QUndoCommand *command)
{
    if (!accepted || !currentItem || !currentStack) {
        // The caller hands the command over, so an unpushed one is freed here.
        delete command;
        return false;
    }
    // QUndoStack takes ownership and runs the command's redo, which applies the change.
    currentStack->push(command);
    edited();
    return true;
}

void MkAbstractItemPropertyEditor::edited()
{
    emit sigItemEdited();
}
