#ifndef MKPOLYGONCOMMAND_H
#define MKPOLYGONCOMMAND_H

#include <QPointer>
#include <QUndoCommand>

class MkAbstractGraphicsItem;
class MkGraphicsPolygonItem;
class QGraphicsScene;

// A change of a polygon's side count, pushed after the editor made it.
class MkPolygonCommand : public QUndoCommand
{
public:
    MkPolygonCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, int oldCount, int newCount,
                     QUndoCommand *parent = nullptr);
    ~MkPolygonCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(int count);

    QPointer<MkGraphicsPolygonItem> item;
    QPointer<QGraphicsScene> scene;
    int oldCount;
    int newCount;
    bool applied = false;
};

#endif // MKPOLYGONCOMMAND_H
