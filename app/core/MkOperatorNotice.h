#ifndef MKOPERATORNOTICE_H
#define MKOPERATORNOTICE_H

#include "MkSingletonTemplate.h"

#include <QObject>
#include <QStringList>

// What the operator must know but need not act on (a damaged settings file
// replaced by the factory values, settings that could not be saved, a
// damaged lens table) goes here from wherever it happens; the main window
// shows each notice once, without stopping production:
//     MkOperatorNotice::post(tr("The settings could not be saved: %1").arg(reason));
// Notices posted before anyone shows them wait until taken.
class MkOperatorNotice : public QObject, public MkSingletonTemplate<MkOperatorNotice>
{
    Q_OBJECT
    friend class MkSingletonTemplate<MkOperatorNotice>;

public:
    static void post(const QString &text);
    // The notices not taken yet, oldest first; the list is emptied.
    QStringList take();

signals:
    void posted();

private:
    MkOperatorNotice() = default;

    QStringList pending;
};

#endif // MKOPERATORNOTICE_H
