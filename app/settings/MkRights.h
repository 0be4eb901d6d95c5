#ifndef MKRIGHTS_H
#define MKRIGHTS_H

#include <QSet>
#include <QString>

class QWidget;

// The functions the current login may use, and their application to every
// control of the program (MkPermissionTable's map). Read anew at every login
// and at start-up, never carried over:
// - nobody logged in (none recorded, a name the accounts file does not
//   list, the login withheld): no function;
// - a System file that holds no table (missing, or damaged: kept as
//   "System.bad" and reported): the factory table, every function for
//   administrators and none for the other types;
// - a function the file does not list yet: its factory right;
// - an entry without the login's column: denied.
// The controls MkPermissionTable keeps for administrators need a logged-in
// account of that type, whatever the table grants.
// Until the first reading every function is allowed, and the login counts
// as an administrator, as pages built alone (in tests) need.
class MkRights
{
public:
    static void load();
    static void setGranted(const QSet<QString> &functions, bool administrator = false);
    static QSet<QString> granted();

    static bool allows(const QString &function);
    // True while a listed administrator account is logged in.
    static bool isAdministrator();
    // False when a function governing the control, or a governed control
    // around it, is denied, or when it or a control around it is an
    // administrator's and the login is none.
    static bool allowsControl(const QWidget *control);
    // Locks every denied control of every window (MkControlLock) and
    // unlocks the others.
    static void apply();

private:
    MkRights() = delete;
};

#endif // MKRIGHTS_H
