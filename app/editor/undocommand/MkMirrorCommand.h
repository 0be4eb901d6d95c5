#ifndef MKMIRRORCOMMAND_H
#define MKMIRRORCOMMAND_H

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QUndoCommand>

class MkAbstractGraphicsItem;
class MkGraphicsScene;

// Mirrors the items selected when it was made, 1 horizontally, 2
// vertically, inside the frame they had then. Undo mirrors them the same
// way again, which restores them; whatever is selected meanwhile is left alone.
class MkMirrorCommand : public QUndoCommand
{
public:
    MkMirrorCommand(MkGraphicsScene *scene, int orientation, QUndoCommand *parent = nullptr);
    ~MkMirrorCommand() override;

    void undo() override;
    void redo() override;

private:
    void mirror();

    QPointer<MkGraphicsScene> scene;
    int orientation;
    QList<QPointer<MkAbstractGraphicsItem>> items;
    QRectF bounds;
};

#endif // MKMIRRORCOMMAND_H
