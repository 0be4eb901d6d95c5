#ifndef MKVARIANTTEXTSWITCHCOMMAND_H
#define MKVARIANTTEXTSWITCHCOMMAND_H

#include <QPointer>
#include <QUndoCommand>

class MkAbstractGraphicsItem;
class QGraphicsScene;

// A text item switched between its fixed and its variable text, pushed
// after the editor switched it.
class MkVariantTextSwitchCommand : public QUndoCommand
{
public:
    MkVariantTextSwitchCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, bool oldVariant, bool newVariant,
                               QUndoCommand *parent = nullptr);
    ~MkVariantTextSwitchCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(bool variant);

    QPointer<MkAbstractGraphicsItem> item;
    QPointer<QGraphicsScene> scene;
    bool oldVariant;
    bool newVariant;
    bool applied = false;
};

#endif // MKVARIANTTEXTSWITCHCOMMAND_H
