#ifndef MKSLICEDUNDO_H
#define MKSLICEDUNDO_H

#include <QObject>
#include <QPointer>
#include <QTimer>

class MkDeleteCommand;
class QProgressBar;
class QProgressDialog;
class QUndoStack;
class QWidget;

// Deletes, undoes and redoes on the editor's undo stack, a large deletion
// a piece a turn of the event loop (MkDeleteCommand::advance) while a
// progress window over the page takes the operator's touches; the stack
// takes the step, or moves over it, once the last piece is done, so it
// always tells what the document holds. Whatever reads or changes the
// document meanwhile (a save, closing, a hand-over to the mark page, a
// login's clearing of the stack) calls finish() first, which runs the rest
// at once. Small deletions and every other step go at once.
//     sliced.push(new MkDeleteCommand(items, scene, model));
//     sliced.undo();
class MkSlicedUndo : public QObject
{
    Q_OBJECT

public:
    // Up to this many items a deletion runs at once.
    static constexpr int AtOnce = 2000;

    MkSlicedUndo(QUndoStack *stack, QWidget *page, QObject *parent = nullptr);
    ~MkSlicedUndo() override;

    // Runs the deletion and puts it on the stack as one step.
    void push(MkDeleteCommand *command);
    void undo();
    void redo();
    bool isRunning() const;
    // Runs what is left at once.
    void finish();

private:
    enum class Kind { Push, Undo, Redo };
    void start(MkDeleteCommand *command, bool out, Kind kind);
    void piece();
    void end();
    // The deletion of the step undo or redo would run, when large.
    MkDeleteCommand *largeDeletion(int index) const;

    QPointer<QUndoStack> stack;
    QPointer<QWidget> page;
    MkDeleteCommand *command = nullptr;
    Kind kind = Kind::Push;
    QTimer pieces;
    QPointer<QProgressDialog> progress;
    QPointer<QProgressBar> bar;
};

#endif // MKSLICEDUNDO_H
