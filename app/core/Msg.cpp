/*
 * Copies a message context's fields into a record stamped with MkClock's time. registerMetaType
 * registers the type by name so records can travel through queued signals.
 */
#include "Msg.h"

#include "MkClock.h"

#include <QtGlobal>

Msg::Msg(QtMsgType type, const QMessageLogContext &context, const QString &text)
    : version(context.version)
    , line(context.line)
    , file(context.file)
    , function(context.function)
    , category(context.category)
    , type(type)
    , msg(text)
    , time(MkClock::now())
{
}

void Msg::registerMetaType()
{
    qRegisterMetaType<Msg>("Msg");
}
