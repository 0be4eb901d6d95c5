/*
 * Holds Qt's log messages while armed: onMessage queues each non-fatal message with its category
 * and text. On a fatal message it prints MkDisplayGuard::message(), flushes stderr itself because
 * _exit skips stdio cleanup, and ends with status 1. disarm puts back the previous handler and
 * replays the held messages through qt_message_output in arrival order.
 */
#include "MkDisplayGuard.h"

#include <QByteArray>
#include <QList>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <unistd.h>

namespace {
struct Held
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previous = nullptr;
bool armed = false;

QList<Held> &held()
{
    static QList<Held> messages;
    return messages;
}

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", MkDisplayGuard::message());
        std::fflush(stderr);
        _exit(1);
    }
    held().append(Held{ type, QByteArray(context.category ? context.category : ""), text });
}
} // namespace

void MkDisplayGuard::arm()
{
    if (armed)
        return;
    armed = true;
    previous = qInstallMessageHandler(onMessage);
}

void MkDisplayGuard::disarm()
{
    if (!armed)
        return;
    armed = false;
    qInstallMessageHandler(previous);
    // Copied and cleared before the replay, so the queue is empty once disarm returns.
    const QList<Held> messages = held();
    held().clear();
    for (const Held &message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}
