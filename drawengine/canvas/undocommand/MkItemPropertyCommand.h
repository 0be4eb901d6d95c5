#ifndef MKITEMPROPERTYCOMMAND_H
#define MKITEMPROPERTYCOMMAND_H

#include "MkDrawEngineLibGlobal.h"

#include <QByteArray>
#include <QPointer>
#include <QUndoCommand>
#include <QVariant>

// Sets one Qt property of an object by name; undo restores the value read
// when the command was built.
class MKDRAWENGINELIB_EXPORT MkItemPropertyCommand : public QUndoCommand
{
public:
    MkItemPropertyCommand(QObject *object, const QString &propertyName, const QVariant &newValue,
                          QUndoCommand *parent = nullptr);
    ~MkItemPropertyCommand() override;

    void undo() override;
    void redo() override;

private:
    QPointer<QObject> object;
    QByteArray propertyName;
    QVariant oldValue;
    QVariant newValue;
};

#endif // MKITEMPROPERTYCOMMAND_H
