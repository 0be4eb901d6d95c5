#ifndef MKROTATECOMMAND_H
#define MKROTATECOMMAND_H

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QUndoCommand>

class MkAbstractGraphicsItem;
class MkGraphicsResizeItem;
class QGraphicsScene;

// Turns the items selected when it was made about the centre their frame
// had then: redo by the redo angle, undo (once a redo ran) by the undo
// angle. The angles are relative turns, so (a, -a) undoes exactly.
class MkRotateCommand : public QUndoCommand
{
public:
    MkRotateCommand(MkGraphicsResizeItem *frame, QGraphicsScene *scene, double undoAngle, double redoAngle,
                    QUndoCommand *parent = nullptr);
    ~MkRotateCommand() override;

    void undo() override;
    void redo() override;

private:
    void turn(double angle);

    QPointer<MkGraphicsResizeItem> frame;
    QPointer<QGraphicsScene> scene;
    double undoAngle;
    double redoAngle;
    bool applied = false;
    QList<QPointer<MkAbstractGraphicsItem>> items;
    QPointF centre;
};

#endif // MKROTATECOMMAND_H
