/*
 * Declares the 2D code undo command. It keeps the item and scene through QPointer so that a
 * deleted one is skipped, and holds the old and new parameters by value together with the flag
 * that marks the first redo.
 */
#ifndef MK2DCODECOMMAND_H
#define MK2DCODECOMMAND_H

#include "Mk2DCodeParam.h"

#include <QPointer>
#include <QUndoCommand>

class MkAbstractGraphicsItem;
class MkGraphics2DCodeItem;
class QGraphicsScene;

// A change of a 2D code's parameters, pushed after the editor made it.
class Mk2DCodeCommand : public QUndoCommand
{
public:
    Mk2DCodeCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, const Mk2DCodeParam &oldParam,
                    const Mk2DCodeParam &newParam, QUndoCommand *parent = nullptr);
    ~Mk2DCodeCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const Mk2DCodeParam &param);

    QPointer<MkGraphics2DCodeItem> item;
    QPointer<QGraphicsScene> scene;
    Mk2DCodeParam oldParam;
    Mk2DCodeParam newParam;
    bool applied = false;
};

#endif // MK2DCODECOMMAND_H
