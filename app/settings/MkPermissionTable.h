#ifndef MKPERMISSIONTABLE_H
#define MKPERMISSIONTABLE_H

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

// The 56 functions of the permission document, in 7 groups, and the one map
// from each function to the controls it governs. A function's id is its key
// in the document and is never translated; the users page shows group names
// and ids through the translation context "MkWidgetPermissionSet".
//
// A control is named by the class of the page that holds it and its object
// name there. A control governed by two functions needs both (Start Mark:
// "Mark" and "Program Trigger"); a control inside a governed one (a pen field
// in the pen form) needs the functions of both. Some functions also govern
// an action that no control shows, checked where it happens (Transform,
// ContinueMark, SaveFile, FileManager). The README's accounts section lists
// the map.
//
// Beside the functions, the panel's machine services of the System page
// (setting the clock, the network, touch calibration, the service prompt)
// are for a logged-in administrator only, whatever the table grants.
class MkPermissionTable
{
public:
    struct Control
    {
        QString page;
        QString name;
    };

    static const char *const Context;
    // Dragging the selection frame on the canvas (and the move and rotate
    // controls of the map).
    static const char *const Transform;
    // Repeat marking (and the settings' Mark page).
    static const char *const ContinueMark;
    // The saves at closing and at a termination (and the editor's Save).
    static const char *const SaveFile;
    // The file dialogs' operations: new folder, rename, copy, cut, paste,
    // delete (and the editor's File).
    static const char *const FileManager;
    // The editor's Open File and Undo, which a refused mark offers only to a
    // login that has them.
    static const char *const OpenFile;
    static const char *const Undo;

    static int groupCount();
    // English group names, the translation sources.
    static QStringList groupNames();
    // Per group, the ids of its functions.
    static QVector<QStringList> functionIds();
    // Every id, group by group.
    static QStringList allFunctionIds();

    // A group name or id as the current translation shows it.
    static QString displayName(const QString &source);

    // The controls a function governs; none for the functions this system
    // has no control of.
    static QVector<Control> controlsOf(const QString &id);
    // The functions that govern this very widget (not its parents).
    static QStringList functionsGoverning(const QWidget *widget);
    // The object names of every governed control, the administrators' ones
    // too, for a quick first look.
    static QSet<QString> governedNames();

    // Whether this very widget is one only a logged-in administrator may use
    // (not its parents).
    static bool isAdministratorControl(const QWidget *widget);

private:
    MkPermissionTable() = delete;
};

#endif // MKPERMISSIONTABLE_H
