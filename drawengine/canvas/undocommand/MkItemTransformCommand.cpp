/*
 * An undo command that switches one item's transform parameter between two stored transforms; its
 * text carries the item's shape id.
 */
#include "MkItemTransformCommand.h"

#include "MkAbstractGraphicsItem.h"
#include "MkShapeBase.h"

#include <QCoreApplication>

MkItemTransformCommand::MkItemTransformCommand(MkAbstractGraphicsItem *item, const QTransform &oldTransform,
                                               QTransform newTransform, QUndoCommand *parent)
    : QUndoCommand(parent), item(item), oldTransform(oldTransform), newTransform(newTransform)
{
    // The id is -1 when the item or its shape base is missing.
    const int id = item && item->getShapeBase() ? item->getShapeBase()->getId() : -1;
    setText(QCoreApplication::translate("QObject", "Transform %1").arg(id));
}

MkItemTransformCommand::~MkItemTransformCommand() = default;

void MkItemTransformCommand::undo()
{
    apply(oldTransform);
}

void MkItemTransformCommand::redo()
{
    apply(newTransform);
}

void MkItemTransformCommand::apply(const QTransform &transform)
{
    // The setter is skipped when the item is gone or already holds the transform, such as when
    // QUndoStack::push runs redo at once after the caller applied the change.
    if (item && item->getTransformParam() != transform)
        item->setTransformParam(transform);
}
