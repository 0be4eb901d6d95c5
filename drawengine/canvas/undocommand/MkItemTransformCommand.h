/*
 * Declares the transform undo command; its private apply is the single path by which undo and redo
 * change the item.
 */
#ifndef MKITEMTRANSFORMCOMMAND_H
#define MKITEMTRANSFORMCOMMAND_H

#include "MkDrawEngineLibGlobal.h"

#include <QPointer>
#include <QTransform>
#include <QUndoCommand>

class MkAbstractGraphicsItem;

// Changes one item's transform parameter; undo restores the old one.
class MKDRAWENGINELIB_EXPORT MkItemTransformCommand : public QUndoCommand
{
public:
    MkItemTransformCommand(MkAbstractGraphicsItem *item, const QTransform &oldTransform,
                           QTransform newTransform, QUndoCommand *parent = nullptr);
    ~MkItemTransformCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const QTransform &transform);

    // The QPointer becomes null when the item is destroyed, so any later undo or redo does
    // nothing.
    QPointer<MkAbstractGraphicsItem> item;
    QTransform oldTransform;
    QTransform newTransform;
};

#endif // MKITEMTRANSFORMCOMMAND_H
