/*
 * An undo command that switches one named property between the value read at construction and a
 * new value.
 */
#include "MkItemPropertyCommand.h"

#include <QCoreApplication>

// The name is converted to UTF-8 once, since QObject::property and setProperty take a char
// pointer.
MkItemPropertyCommand::MkItemPropertyCommand(QObject *object, const QString &propertyName,
                                             const QVariant &newValue, QUndoCommand *parent)
    : QUndoCommand(parent), object(object), propertyName(propertyName.toUtf8()), newValue(newValue)
{
    // With a null object, oldValue stays an invalid QVariant and the command never touches
    // anything.
    if (object)
        oldValue = object->property(this->propertyName.constData());
    setText(QCoreApplication::translate("QObject", "Property"));
}

MkItemPropertyCommand::~MkItemPropertyCommand() = default;

void MkItemPropertyCommand::undo()
{
    if (object)
        object->setProperty(propertyName.constData(), oldValue);
}

void MkItemPropertyCommand::redo()
{
    if (object)
        object->setProperty(propertyName.constData(), newValue);
}
