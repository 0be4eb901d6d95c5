/*
 * Keeps the current login's granted function ids and administrator flag in file-level state. load
 * or setGranted fill that state; allows, isAdministrator, allowsControl and apply read it. load
 * works out the grants from the accounts file and the permission map's column for the login. apply
 * then walks every widget of the application and locks or unlocks the governed ones through
 * MkControlLock.
 */
#include "MkRights.h"

#include "MkAccountType.h"
#include "MkAccountsFile.h"
#include "MkControlLock.h"
#include "MkLogging.h"
#include "MkPermissionMap.h"
#include "MkPermissionTable.h"

#include <QApplication>
#include <QWidget>

MK_LOGGING_CATEGORY(MkRights)

namespace {
// This stays false until the first setGranted, and while it is false allows and isAdministrator
// return true.
bool s_read = false;
QSet<QString> s_granted;
bool s_administrator = false;

bool allowsEvery(const QStringList &functions)
{
    for (const QString &function : functions) {
        if (!MkRights::allows(function))
            return false;
    }
    return true;
}
} // namespace

void MkRights::load()
{
    QSet<QString> functions;
    bool administrator = false;
    const QString login = MkAccountsFile::currentLogin();
    // An empty login, or one that is not among the account names, leaves functions empty and
    // administrator false.
    if (!login.isEmpty() && MkAccountsFile::accountNames().contains(login)) {
        const QString column = MkPermissionMap::currentColumn();
        administrator = column == MkAccountType::column(MkAccountType::Administrator);
        QHash<QString, bool> grants;
        const bool table = MkPermissionMap::read(column, &grants);
        for (const QString &id : MkPermissionTable::allFunctionIds()) {
            // This reads as (table && listed) ? grant : administrator. With a table, a listed id
            // takes its grant; an unlisted id, or any id when there is no table, goes to
            // administrators only.
            if (table && grants.contains(id) ? grants.value(id) : administrator)
                functions.insert(id);
        }
        if (!table)
            qCInfo(lcMk) << "no permission table: the factory rights of column" << column << "apply";
    } else {
        qCInfo(lcMk) << "nobody is logged in: no function may be used";
    }
    setGranted(functions, administrator);
}

void MkRights::setGranted(const QSet<QString> &functions, bool administrator)
{
    s_read = true;
    s_granted = functions;
    s_administrator = administrator;
}

QSet<QString> MkRights::granted()
{
    return s_granted;
}

bool MkRights::allows(const QString &function)
{
    return !s_read || s_granted.contains(function);
}

bool MkRights::isAdministrator()
{
    return !s_read || s_administrator;
}

bool MkRights::allowsControl(const QWidget *control)
{
    // The check covers the control and each parent up to the window, so one denied ancestor denies
    // the child.
    for (const QWidget *widget = control; widget; widget = widget->parentWidget()) {
        if (!allowsEvery(MkPermissionTable::functionsGoverning(widget)))
            return false;
        if (!isAdministrator() && MkPermissionTable::isAdministratorControl(widget))
            return false;
    }
    return true;
}

void MkRights::apply()
{
    const QSet<QString> names = MkPermissionTable::governedNames();
    for (QWidget *widget : QApplication::allWidgets()) {
        if (!names.contains(widget->objectName()))
            continue;
        // Administrator controls depend only on the login type; the function table is not
        // consulted for them.
        if (MkPermissionTable::isAdministratorControl(widget)) {
            MkControlLock::setLocked(widget, !isAdministrator());
            continue;
        }
        const QStringList functions = MkPermissionTable::functionsGoverning(widget);
        // A widget whose object name matches but that no function governs keeps its current lock
        // state.
        if (!functions.isEmpty())
            MkControlLock::setLocked(widget, !allowsEvery(functions));
    }
}
