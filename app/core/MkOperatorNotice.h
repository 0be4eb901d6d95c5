#ifndef MKOPERATORNOTICE_H
#define MKOPERATORNOTICE_H

#include "MkSingletonTemplate.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// What the operator must know but need not act on (a damaged settings file
// replaced by the factory values, settings that could not be saved, a
// damaged lens table) goes here from wherever it happens; the main window
// shows each notice once, without stopping production. A notice is posted as
// the way to write its text, so that it reads in the language shown, also
// when it was posted before the user's language was loaded:
//     MkOperatorNotice::post([=] { return tr("The settings could not be saved: %1").arg(reason); });
// Notices posted before anyone shows them wait until taken. A notice the
// operator must read whole (what the last closing lost) is posted to be
// read: the main window shows it in a window of its own, which the operator
// closes, with the system's own words it quotes set apart:
//     MkOperatorNotice::postToRead([=] { return tr(...); }, [=] { return MkSystemError::text(error); });
class MkOperatorNotice : public QObject, public MkSingletonTemplate<MkOperatorNotice>
{
    Q_OBJECT
    friend class MkSingletonTemplate<MkOperatorNotice>;

public:
    using Text = std::function<QString()>;

    static void post(const Text &text);
    // A notice to be read whole; system: the system's words it quotes
    // (empty, or none: nothing quoted).
    struct Reading
    {
        Text text;
        Text system;
    };
    static void postToRead(const Text &text, const Text &system = Text());
    // The notices not taken yet, oldest first; the list is emptied.
    QList<Text> take();
    QList<Reading> takeToRead();
    // Whether one of notices writes text now.
    static bool contains(const QList<Text> &notices, const QString &text);

signals:
    void posted();

private:
    MkOperatorNotice() = default;

    QList<Text> pending;
    QList<Reading> toRead;
};

#endif // MKOPERATORNOTICE_H
