#include "MkPermissionTable.h"

#include <QCoreApplication>

namespace {
struct Group
{
    const char *name;
    QVector<const char *> ids;
};

const QVector<Group> &groups()
{
    static const QVector<Group> table = {
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "File"),
         {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "New File"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Open File"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Save File"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "As Save File"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "File Manager"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Import Font")}},
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Edit Shape"),
         {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Text"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "QR Code"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Bar Code"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Geometric"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Image"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Fill"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Delete"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Undo"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Redo"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Matrix"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mirror"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Copy"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Transform")}},
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Shape Property"),
         {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Pens"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Fixed Mode"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Smooth Factor"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Rounding")}},
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark Parame"),
         {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark Speed"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark Power"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark Frequency"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Pulse Width")}},
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Assembly Line"),
         {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Direction"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Trigger Delay"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Trigger Space"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Start Position"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Encode Parame")}},
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Advanced Parame"),
         {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark Point Time"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Open Light Delay"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Close Light Delay"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Effective Delay"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "First Skip Delay"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Skip Delay"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Turning Delay"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Auto Turning Delay"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Default Pen Parame"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Other Mark Mode"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Trigger Mode"),
          // Not the group's "Assembly Line": the id is spelled so.
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Assermbly Line"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Laser"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Lens"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "IO")}},
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Marker"),
         {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Continue Mark"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Static Mark"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Fly Mark"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Program Trigger"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark Count"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Reset"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Online Edit"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark"),
          QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Preview")}},
    };
    return table;
}
} // namespace

const char *const MkPermissionTable::Context = "MkWidgetPermissionSet";

int MkPermissionTable::groupCount()
{
    return groups().size();
}

QStringList MkPermissionTable::groupNames()
{
    QStringList names;
    for (const Group &group : groups())
        names.append(QString::fromLatin1(group.name));
    return names;
}

QVector<QStringList> MkPermissionTable::functionIds()
{
    QVector<QStringList> table;
    for (const Group &group : groups()) {
        QStringList ids;
        for (const char *id : group.ids)
            ids.append(QString::fromLatin1(id));
        table.append(ids);
    }
    return table;
}

QStringList MkPermissionTable::allFunctionIds()
{
    QStringList all;
    for (const QStringList &ids : functionIds())
        all.append(ids);
    return all;
}

QString MkPermissionTable::displayName(const QString &source)
{
    return QCoreApplication::translate(Context, source.toLatin1().constData());
}
