#ifndef MKUNDOMACRO_H
#define MKUNDOMACRO_H

#include <QString>
#include <QUndoStack>

// One undo step for the commands pushed while it lives: begins the macro at
// construction and ends it at destruction, so every return path closes it
// and a macro with nothing in it is still recorded.
//     MkUndoMacro macro(stack, QStringLiteral("Delete"));
//     stack->push(new MkRemoveCommand(...));
class MkUndoMacro
{
public:
    MkUndoMacro(QUndoStack *stack, const QString &text)
        : stack(stack)
    {
        if (stack)
            stack->beginMacro(text);
    }
    ~MkUndoMacro()
    {
        if (stack)
            stack->endMacro();
    }

private:
    Q_DISABLE_COPY(MkUndoMacro)
    QUndoStack *stack;
};

#endif // MKUNDOMACRO_H
