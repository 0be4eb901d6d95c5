#ifndef MKPERMISSIONMAP_H
#define MKPERMISSIONMAP_H

#include <QHash>
#include <QString>

// The permissions of the current login as the System file gives them: the
// column of the login's account type, and that column's grant of every
// function the file lists.
class MkPermissionMap
{
public:
    // The column of the current login's account type: "D" without a valid
    // current login or without a type; a type kept as GBK bytes is decoded.
    static QString currentColumn();
    // The column's grant of every function the System file lists: true for
    // "1", false for any other value and for an entry that lacks the
    // column. False when the file holds no permission table (missing, or
    // damaged: then kept as "System.bad" and reported, MkSystemFile).
    static bool read(const QString &column, QHash<QString, bool> *grants);

private:
    MkPermissionMap() = delete;
};

#endif // MKPERMISSIONMAP_H
