/*
 * Routes each Qt message to the current log manager, unless it was raised in a pipeline thread,
 * and then to the handler installed before, filtered by level. install and restore each swap the
 * handler once. logOnDisk sends a line past the repeat check and waits until it is on the disk.
 */
#include "MkMessageHandler.h"

#include "MkLogMag.h"
#include "Msg.h"

#include <QLoggingCategory>

#include <atomic>

namespace {
std::atomic<QtMessageHandler> s_previous{nullptr};
std::atomic<bool> s_installed{false};
std::atomic<bool> s_debugToCommandLine{false};

const int fatalWaitMs = 2000;
} // namespace

namespace {
// Warnings and worse always reach the command line, the rest on request.
void toCommandLine(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const bool quiet = type == QtDebugMsg || type == QtInfoMsg;
    // The atomic is read once, so a concurrent restore cannot change it between the test and the
    // call.
    const QtMessageHandler previous = s_previous;
    if (previous && (!quiet || s_debugToCommandLine))
        previous(type, context, text);
}
} // namespace

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    MkLogMag *manager = MkLogMag::current();
    if (manager && !MkLogMag::isPipelineThread()) {
        Msg msg(type, context, text);
        manager->push(msg);
        // waitForDelivery covers every record queued so far, the fatal one included.
        if (type == QtFatalMsg)
            manager->waitForDelivery(fatalWaitMs);
    }
    toCommandLine(type, context, text);
}

void MkMessageHandler::install()
{
    // exchange makes a second install do nothing, so s_previous never ends up holding this handler
    // itself.
    if (s_installed.exchange(true))
        return;
    s_previous = qInstallMessageHandler(messageHandler);
}

void MkMessageHandler::restore()
{
    if (!s_installed.exchange(false))
        return;
    qInstallMessageHandler(s_previous);
    s_previous = nullptr;
}

void MkMessageHandler::setDebugToCommandLine(bool on)
{
    s_debugToCommandLine = on;
}

bool MkMessageHandler::debugToCommandLine()
{
    return s_debugToCommandLine;
}

bool MkMessageHandler::logOnDisk(const QLoggingCategory &category, const QString &text, int timeoutMs)
{
    MkLogMag *manager = MkLogMag::current();
    if (!manager || MkLogMag::isPipelineThread()) {
        // Without a manager, or inside the pipeline, the line takes the ordinary Qt path.
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).info("%s", qUtf8Printable(text));
        return false;
    }
    const QMessageLogContext context(nullptr, 0, nullptr, category.categoryName());
    const bool onDisk = manager->pushOnDisk(Msg(QtInfoMsg, context, text), timeoutMs);
    // The command line gets the line as an Info message would, but only while this handler is
    // installed.
    if (s_installed)
        toCommandLine(QtInfoMsg, context, text);
    return onDisk;
}
