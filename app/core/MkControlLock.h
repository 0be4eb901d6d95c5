#ifndef MKCONTROLLOCK_H
#define MKCONTROLLOCK_H

#include <QObject>

class QWidget;

// Keeps a control the logged-in account may not use disabled, whatever
// enables it meanwhile (its page, a group box, an item editor), and shows it
// greyed (MkDeniedLook). Unlocked, it takes the state its page asked for
// last. A page that enables and disables a control by its own rules does so
// through setEnabled here, so that the lock knows what to give back:
//     MkControlLock::setEnabled(ui->btnMark, !items.isEmpty());
class MkControlLock : public QObject
{
    Q_OBJECT

public:
    static void setLocked(QWidget *control, bool locked);
    static bool isLocked(const QWidget *control);
    // The page's own state for the control: shown at once while it is not
    // locked, kept for the unlocking while it is.
    static void setEnabled(QWidget *control, bool enabled);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MkControlLock(QWidget *control);
    static MkControlLock *of(const QWidget *control);

    QWidget *control;
    bool wanted;
};

#endif // MKCONTROLLOCK_H
