/*
 * Keeps editors behind QPointer and hands them one document item as the selection changes.
 * setEditorItem climbs from the given graphics item to the first ancestor, itself included, that
 * is an MkAbstractGraphicsItem.
 */
#include "MkItemPropertyEditorManager.h"

#include "MkAbstractGraphicsItem.h"
#include "MkAbstractItemPropertyEditor.h"

MkItemPropertyEditorManager::MkItemPropertyEditorManager(QObject *parent)
    : QObject(parent)
{
}

MkItemPropertyEditorManager::~MkItemPropertyEditorManager() = default;

void MkItemPropertyEditorManager::addEditor(MkAbstractItemPropertyEditor *editor)
{
    editors.append(editor);
}

void MkItemPropertyEditorManager::setItems(const QList<QGraphicsItem *> &selection)
{
    items = selection;
    if (items.isEmpty())
        setEditorItem(nullptr);
    else if (items.size() == 1)
        setEditorItem(items.first());
}

void MkItemPropertyEditorManager::setEditorItem(QGraphicsItem *item)
{
    MkAbstractGraphicsItem *graphicsItem = nullptr;
    // A selected child part yields the nearest document item above it; none found hands null to
    // every editor.
    for (QGraphicsItem *up = item; up && !graphicsItem; up = up->parentItem())
        graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(up);
    for (const QPointer<MkAbstractItemPropertyEditor> &editor : qAsConst(editors)) {
        if (editor)
            editor->setItem(graphicsItem);
    }
}
