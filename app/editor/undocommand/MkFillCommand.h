/*
 * Declares the fill command: both fills are held by value, and item and scene by QPointer, so a
 * deleted item or scene becomes null and apply() skips it.
 */
#ifndef MKFILLCOMMAND_H
#define MKFILLCOMMAND_H

#include "MkFillParam.h"

#include <QPointer>
#include <QUndoCommand>

class MkAbstractGraphicsItem;
class QGraphicsScene;

// A change of an item's hatch fill, pushed after the caller made it.
class MkFillCommand : public QUndoCommand
{
public:
    MkFillCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, const MkFillParam &oldParam,
                  const MkFillParam &newParam, QUndoCommand *parent = nullptr);
    ~MkFillCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const MkFillParam &param);

    QPointer<MkAbstractGraphicsItem> item;
    QPointer<QGraphicsScene> scene;
    MkFillParam oldParam;
    MkFillParam newParam;
    // Stays false until the push's own redo, which only sets it.
    bool applied = false;
};

#endif // MKFILLCOMMAND_H
