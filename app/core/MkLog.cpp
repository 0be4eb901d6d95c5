/*
 * Turns a record into the line that file-like sinks write: the level word and the time text,
 * joined in format, which adds the file, line and function for a fatal record only.
 */
#include "MkLog.h"

const char *MkLog::levelName(int type)
{
    switch (type) {
    case QtDebugMsg:
        return "Debug";
    case QtInfoMsg:
        return "Info";
    case QtWarningMsg:
        return "Warning";
    case QtCriticalMsg:
        return "Critical";
    case QtFatalMsg:
        return "Fatal";
    }
    return "Unknown";
}

QString MkLog::timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

QByteArray MkLog::format(const Msg &msg) const
{
    // The time text holds only digits and punctuation, so Latin-1 loses nothing; the message text
    // goes as UTF-8.
    QByteArray line = timeText(msg.time).toLatin1();
    line += ' ';
    line += levelName(msg.type);
    line += ": ";
    line += msg.msg.toUtf8();
    if (msg.type == QtFatalMsg) {
        line += " (" + msg.file + ':' + QByteArray::number(static_cast<uint>(msg.line)) + ", " + msg.function
                + ')';
    }
    line += "\r\n";
    return line;
}
