#ifndef MKMESSAGEHANDLER_H
#define MKMESSAGEHANDLER_H

#include <QtGlobal>

class QLoggingCategory;
class QString;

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

    // Logs text at Info level in category, and returns once the log file
    // holds it on the disk (MkLogMag::pushOnDisk), at most timeoutMs later:
    // a line that must outlast a power cut coming next. Never held back as a
    // repeat. False when the file does not hold it on the disk by then: no
    // log manager (the line goes the usual way), a file that cannot take it,
    // the time ran out (it follows in its turn). Not from the log
    // pipeline's own threads.
    static bool logOnDisk(const QLoggingCategory &category, const QString &text, int timeoutMs);

private:
    MkMessageHandler() = delete;
};

#endif // MKMESSAGEHANDLER_H
