#ifndef MKLOCKASPECTCOMMAND_H
#define MKLOCKASPECTCOMMAND_H

#include <QPointer>
#include <QUndoCommand>

class MkAbstractGraphicsItem;

// Whether an item keeps its aspect ratio when resized, pushed after the
// editor changed it.
class MkLockAspectCommand : public QUndoCommand
{
public:
    MkLockAspectCommand(MkAbstractGraphicsItem *item, bool oldLocked, bool newLocked, QUndoCommand *parent = nullptr);
    ~MkLockAspectCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(bool locked);

    QPointer<MkAbstractGraphicsItem> item;
    bool oldLocked;
    bool newLocked;
    bool applied = false;
};

#endif // MKLOCKASPECTCOMMAND_H
