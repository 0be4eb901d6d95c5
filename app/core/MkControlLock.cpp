#include "MkControlLock.h"

#include "MkDeniedLook.h"

#include <QEvent>
#include <QWidget>

namespace {
const char LockName[] = "MkControlLock";
} // namespace

MkControlLock::MkControlLock(QWidget *control)
    : QObject(control)
    , control(control)
    // The page's last explicit choice; a control disabled only through its
    // parent is one the page wants enabled.
    , wanted(!control->testAttribute(Qt::WA_ForceDisabled))
{
    setObjectName(QLatin1String(LockName));
    control->installEventFilter(this);
    control->setEnabled(false);
    control->setGraphicsEffect(new MkDeniedLook);
}

MkControlLock *MkControlLock::of(const QWidget *control)
{
    return control ? control->findChild<MkControlLock *>(QLatin1String(LockName), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

void MkControlLock::setLocked(QWidget *control, bool locked)
{
    if (!control)
        return;
    MkControlLock *lock = of(control);
    if (locked == (lock != nullptr))
        return;
    if (locked) {
        new MkControlLock(control);
        return;
    }
    const bool enabled = lock->wanted;
    delete lock;
    control->setGraphicsEffect(nullptr);
    control->setEnabled(enabled);
}

bool MkControlLock::isLocked(const QWidget *control)
{
    return of(control) != nullptr;
}

void MkControlLock::setEnabled(QWidget *control, bool enabled)
{
    if (!control)
        return;
    if (MkControlLock *lock = of(control))
        lock->wanted = enabled;
    else
        control->setEnabled(enabled);
}

bool MkControlLock::eventFilter(QObject *watched, QEvent *event)
{
    // Whatever enables the control again, it stays disabled, and the page
    // gets what it asked for once the lock goes.
    if (watched == control && event->type() == QEvent::EnabledChange && control->isEnabled()) {
        wanted = true;
        control->setEnabled(false);
    }
    return QObject::eventFilter(watched, event);
}
