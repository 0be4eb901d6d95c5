/*
 * Runs deletions, undos and redos on a QUndoStack. A deletion of more than AtOnce items runs in
 * pieces instead: start arms it and opens a modal progress dialog, piece advances it once per turn
 * of a zero-interval single-shot timer, and end closes the dialog and only then records the step
 * on the stack. Each new request calls finish first, so at most one sliced step runs at a time.
 */
#include "MkSlicedUndo.h"

#include "MkAbstractGraphicsItem.h"
#include "undocommand/MkDeleteCommand.h"

#include <QProgressBar>
#include <QProgressDialog>
#include <QUndoStack>
#include <QWidget>

MkSlicedUndo::MkSlicedUndo(QUndoStack *stack, QWidget *page, QObject *parent)
    : QObject(parent)
    , stack(stack)
    , page(page)
{
    pieces.setSingleShot(true);
    pieces.setInterval(0);
    connect(&pieces, &QTimer::timeout, this, &MkSlicedUndo::piece);
}

MkSlicedUndo::~MkSlicedUndo()
{
    finish();
}

bool MkSlicedUndo::isRunning() const
{
    return command != nullptr;
}

void MkSlicedUndo::push(MkDeleteCommand *deletion)
{
    // Completes any sliced step still running, so this push lands after it on the stack.
    finish();
    if (!stack || !deletion) {
        // Nothing can own the deletion here, so it is deleted; deleting null does nothing.
        delete deletion;
        return;
    }
    if (deletion->size() <= AtOnce) {
        stack->push(deletion);
        return;
    }
    start(deletion, true, Kind::Push);
}

void MkSlicedUndo::undo()
{
    finish();
    if (!stack || !stack->canUndo())
        return;
    // The step undo would revert sits just below the stack's index; redo's step sits at the index
    // itself.
    if (MkDeleteCommand *deletion = largeDeletion(stack->index() - 1))
        start(deletion, false, Kind::Undo);
    else
        stack->undo();
}

void MkSlicedUndo::redo()
{
    finish();
    if (!stack || !stack->canRedo())
        return;
    if (MkDeleteCommand *deletion = largeDeletion(stack->index()))
        start(deletion, true, Kind::Redo);
    else
        stack->redo();
}

MkDeleteCommand *MkSlicedUndo::largeDeletion(int index) const
{
    // command() returns a const pointer, and the cast lets the deletion be advanced in place; a
    // command of any other type gives null.
    auto *deletion = dynamic_cast<MkDeleteCommand *>(const_cast<QUndoCommand *>(stack->command(index)));
    return deletion && deletion->size() > AtOnce ? deletion : nullptr;
}

void MkSlicedUndo::start(MkDeleteCommand *deletion, bool out, Kind how)
{
    command = deletion;
    kind = how;
    command->begin(out);
    // Over the page at once: nothing the operator touches reaches the
    // document half done.
    progress = new QProgressDialog(out ? tr("Deleting %1 items...").arg(command->size())
                                       : tr("Putting %1 items back...").arg(command->size()),
                                   QString(), 0, 100, page ? page->window() : nullptr);
    bar = new QProgressBar;
    progress->setBar(bar);
    bar->setRange(0, 100);
    bar->setValue(0);
    progress->setWindowTitle(tr("Delete"));
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setCancelButton(nullptr);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->show();
    pieces.start();
}

void MkSlicedUndo::piece()
{
    if (!command)
        return;
    if (command->advance()) {
        // The bar takes the value: the dialog's own would run the event loop.
        if (bar)
            bar->setValue(command->progress());
        // Re-arming the timer hands control back to the event loop between pieces.
        pieces.start();
        return;
    }
    end();
}

void MkSlicedUndo::finish()
{
    pieces.stop();
    if (!command)
        return;
    // Runs every remaining piece in one go without yielding to the event loop.
    while (command->advance()) {
    }
    end();
}

void MkSlicedUndo::end()
{
    MkDeleteCommand *done = command;
    // Cleared before the stack is touched, so isRunning is already false while the stack pushes,
    // undoes or redoes below.
    command = nullptr;
    pieces.stop();
    if (progress)
        progress->close();
    progress = nullptr;
    // The document is where the step leaves it: the stack's own redo or
    // undo then finds nothing left to do.
    if (stack) {
        switch (kind) {
        case Kind::Push:
            stack->push(done);
            break;
        case Kind::Undo:
            stack->undo();
            break;
        case Kind::Redo:
            stack->redo();
            break;
        }
    } else if (kind == Kind::Push) {
        // With the stack gone, a pushed deletion has no owner, so it is deleted here.
        delete done;
    }
}
