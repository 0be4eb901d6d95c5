#ifndef MKPERMISSIONTABLE_H
#define MKPERMISSIONTABLE_H

#include <QString>
#include <QStringList>
#include <QVector>

// The 55 functions of the main window that the permission document
// enables per account type, in 7 groups. A function's id is its key in the
// document and part of its button's object name ("btn" + the id without
// blanks), so ids are never translated; the users page shows group names
// and ids through the translation context "MkWidgetPermissionSet".
class MkPermissionTable
{
public:
    static const char *const Context;

    static int groupCount();
    // English group names, the translation sources.
    static QStringList groupNames();
    // Per group, the ids of its functions.
    static QVector<QStringList> functionIds();
    // Every id, group by group.
    static QStringList allFunctionIds();

    // A group name or id as the current translation shows it.
    static QString displayName(const QString &source);

private:
    MkPermissionTable() = delete;
};

#endif // MKPERMISSIONTABLE_H
