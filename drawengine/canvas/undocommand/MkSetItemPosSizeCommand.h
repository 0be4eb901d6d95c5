#ifndef MKSETITEMPOSSIZECOMMAND_H
#define MKSETITEMPOSSIZECOMMAND_H

#include "MkDrawEngineLibGlobal.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QUndoCommand>

class MkGraphicsResizeItem;
class MkGraphicsScene;

// Records a change of the selection frame's rectangle. Undo and redo do
// nothing; nothing in the system pushes it.
class MKDRAWENGINELIB_EXPORT MkSetItemPosSizeCommand : public QUndoCommand
{
public:
    MkSetItemPosSizeCommand(MkGraphicsResizeItem *frame, MkGraphicsScene *scene, QRect newRect,
                            QUndoCommand *parent = nullptr);
    ~MkSetItemPosSizeCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    QRect getOldRect() const;
    QRect getNewRect() const;

private:
    QPointer<MkGraphicsResizeItem> frame;
    QPointer<MkGraphicsScene> scene;
    QString name;
    QRect oldRect;
    QRect newRect;
};

#endif // MKSETITEMPOSSIZECOMMAND_H
