#ifndef MSG_H
#define MSG_H

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>

class QMessageLogContext;

// One log record, stamped with the time it was made (MkClock). It keeps its
// own copies of the file, function and category texts: records wait in a
// queue and cross threads, long after the message's context is gone. A
// context without file or function leaves them null, which prints as empty
// text.
class Msg
{
public:
    Msg() = default;
    Msg(QtMsgType type, const QMessageLogContext &context, const QString &text);

    // Lets records travel through queued signals; safe to call more than once.
    static void registerMetaType();

    int version = 0;
    int line = 0;
    QByteArray file;
    QByteArray function;
    QByteArray category;
    int type = QtDebugMsg;
    QString msg;
    QDateTime time;
};

Q_DECLARE_METATYPE(Msg)

#endif // MSG_H
