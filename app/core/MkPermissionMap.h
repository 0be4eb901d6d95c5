#ifndef MKPERMISSIONMAP_H
#define MKPERMISSIONMAP_H

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>

class QWidget;

// The permissions of the current login: every key of the System file with
// the value ("1" or "0") of the login's account-type column, and their
// application to the main window's pages, where key "Open File" governs the
// first widget named "btnOpenFile" of each page.
class MkPermissionMap
{
public:
    typedef QMap<QStringList, QVariantList> Map;

    // The column of the current login's account type: "D" without a valid
    // current login or without a type; a type kept as GBK bytes is decoded.
    static QString currentColumn();
    // One entry: all keys of the System file, in the order the settings list
    // them, to the values of the column, one per key that has one.
    static Map build(const QString &column);
    static Map build();
    // Sets each key's first matching widget on every page; does nothing at
    // all when keys and values differ in number or a page has no widgets.
    static void apply(const Map &map, const QList<QList<QWidget *>> &pages);
    // The object names ("btn" + key without blanks) of the keys whose value
    // is "0", in the map's order; none when apply would change nothing.
    static QStringList deniedNames(const Map &map);
    static QString widgetName(const QString &key);

private:
    MkPermissionMap() = delete;
};

#endif // MKPERMISSIONMAP_H
