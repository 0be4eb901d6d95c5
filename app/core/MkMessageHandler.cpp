#include "MkMessageHandler.h"

#include "MkLogMag.h"
#include "Msg.h"

#include <atomic>

namespace {
std::atomic<QtMessageHandler> s_previous{nullptr};
std::atomic<bool> s_installed{false};
std::atomic<bool> s_debugToCommandLine{false};

const int fatalWaitMs = 2000;
} // namespace

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    MkLogMag *manager = MkLogMag::current();
    if (manager && !MkLogMag::isPipelineThread()) {
        Msg msg(type, context, text);
        manager->push(msg);
        if (type == QtFatalMsg)
            manager->waitForDelivery(fatalWaitMs);
    }

    const bool quiet = type == QtDebugMsg || type == QtInfoMsg;
    const QtMessageHandler previous = s_previous;
    if (previous && (!quiet || s_debugToCommandLine))
        previous(type, context, text);
}

void MkMessageHandler::install()
{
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
