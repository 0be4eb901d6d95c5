/*
 * Captures Qt log messages while an instance lives: the constructor installs a handler that
 * appends each message, prefixed by its category, to one static list, and the destructor puts the
 * earlier handler back.
 */
#ifndef MKMESSAGELOG_H
#define MKMESSAGELOG_H

#include <QStringList>
#include <QtGlobal>

// Collects the log lines written while it lives, as "category: text".
class MkMessageLog
{
public:
    MkMessageLog()
    {
        lines().clear();
        previous = qInstallMessageHandler(&MkMessageLog::handle);
    }
    ~MkMessageLog() { qInstallMessageHandler(previous); }

    QStringList all() const { return lines(); }
    int count(const QString &line) const { return lines().count(line); }

private:
    static QStringList &lines()
    {
        // Shared by every instance, so a second log clears the lines of the first.
        static QStringList collected;
        return collected;
    }
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        lines().append(QString::fromLatin1(context.category) + QStringLiteral(": ") + text);
    }

    QtMessageHandler previous;
};

#endif // MKMESSAGELOG_H
