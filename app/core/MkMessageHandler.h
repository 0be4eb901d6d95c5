#ifndef MKMESSAGEHANDLER_H
#define MKMESSAGEHANDLER_H

#include <QtGlobal>

// The Qt message handler of the program: every message becomes a record
// (Msg) pushed into the log manager, when one exists. It also passes each
// message to the handler installed before it (Qt's output on the command
// line): warnings and worse always, debug and info only with the command
// line's "debug" option. Messages raised in the log pipeline's own threads
// go only to that previous handler. A fatal message waits (at most 2 s) until
// the log file has it, since Qt aborts as soon as the handler returns.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);

// Start-up:
//     MkMessageHandler::setDebugToCommandLine(parser.isSet("debug"));
//     MkMessageHandler::install();
//     ... app.exec() ...
//     MkMessageHandler::restore();
//     MkLogMag::getInstance()->stop();
class MkMessageHandler
{
public:
    static void install();
    static void restore();

    static void setDebugToCommandLine(bool on);
    static bool debugToCommandLine();

private:
    MkMessageHandler() = delete;
};

#endif // MKMESSAGEHANDLER_H
