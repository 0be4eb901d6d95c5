/*
 * Holds the fixed table that ties permission functions to the widgets they govern, and answers
 * queries over it. Functions sit in groups; each has an id that is also its untranslated display
 * text, and lists controls as a page class name plus an object name. A widget matches a control by
 * its object name and by itself or an ancestor inheriting the page class (onPage). A separate list
 * marks System-page controls as administrator-only; governedNames and isAdministratorControl read
 * it, but no function lists those controls.
 */
#include "MkPermissionTable.h"

#include <QCoreApplication>
#include <QWidget>

namespace {
// One widget a function governs: page is the class the widget must sit in, name its objectName.
struct ControlEntry
{
    // Tested with QObject::inherits, so a subclass of the page class matches too.
    const char *page;
    const char *name;
};

// id is the untranslated text of the function and the key every lookup compares.
struct Function
{
    const char *id;
    // May be empty: such a function is listed and named but governs no widget.
    QVector<ControlEntry> controls;
};

struct Group
{
    // Untranslated group title, marked for translation under the same context as the ids.
    const char *name;
    QVector<Function> functions;
};

// The pages, by class.
const char Window[] = "Z540";
// Each string must be the class name the page's meta-object reports, or onPage never matches it.
const char MarkPage[] = "MkWidgetMark";
const char Editor[] = "MkWidgetEditor";
const char ItemWindow[] = "MkWidgetItemPropertyEditor";
const char TextBlock[] = "MkWidgetItemTextEditor";
const char TextPage[] = "MkWidgetItemTextEditor2";
const char CodePage[] = "MkWidgetItem2DCodeEditor";
const char PenForm[] = "MkPenParamWidget";
const char Settings[] = "MkWidgetSetting";
const char MarkSettings[] = "MkWidgetMarkSet";
const char LineSettings[] = "MkWidgetAssemblyLineSet";
const char IoSettings[] = "MkWidgetIOSet";
const char LaserSettings[] = "MkWidgetLaserSet";
const char SystemSettings[] = "MkWidgetAboutSet";

// Built once, on first call, as a function-local static, so every query walks the same table in
// the same order; that order is the order of groupNames and functionIds.
const QVector<Group> &groups()
{
    // QT_TRANSLATE_NOOP leaves each string as written, so ids stay untranslated here and are
    // translated only by displayName.
    static const QVector<Group> table = {
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "File"),
         {{QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "New File"), {{Editor, "btnNewFile"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Open File"), {{Editor, "btnOpenFile"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Save File"), {{Editor, "btnSaveFile"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "As Save File"), {{Editor, "btnAsSaveFile"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "File Manager"), {{Editor, "btnFileManager"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Import Font"), {{SystemSettings, "btnImportFont"}}}}},
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Edit Shape"),
         {{QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Text"), {{Editor, "btnText"}, {CodePage, "btnAddText"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "QR Code"), {{Editor, "btnQRCode"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Bar Code"), {{Editor, "btnBarCode"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Geometric"), {{Editor, "btnGeometric"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Image"), {{Editor, "btnImage"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Fill"), {{Editor, "btnFill"}, {ItemWindow, "fillWidget"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Delete"), {{Editor, "btnDelete"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Undo"), {{Editor, "btnUndo"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Redo"), {{Editor, "btnRedo"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Matrix"), {{Editor, "btnMatrix"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mirror"), {{Editor, "btnMirror"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Copy"), {{Editor, "btnCopy"}}},
          // And the canvas: the selection frame is not dragged (Transform).
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Transform"),
           {{Editor, "ctrlWidget"}, {Editor, "spinBoxMove"}, {Editor, "spinBoxAngle"}, {ItemWindow, "rectWidget"}}}}},
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Shape Property"),
         {{QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Pens"), {{Editor, "cbbPens"}, {Editor, "cbbPens2"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Fixed Mode"), {{TextBlock, "rbText"}, {TextBlock, "rbVText"}, {TextBlock, "btnSet"}}},
          // No smoothing in this system.
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Smooth Factor"), {}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Rounding"), {{Editor, "btnRounding"}, {TextPage, "groupBox_2"}}}}},
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark Parame"),
         {{QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark Speed"), {{PenForm, "dspRunSpeed"}, {PenForm, "dspJumpSpeed"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark Power"), {{PenForm, "dspLaserPower"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark Frequency"), {{PenForm, "dspLaserFrequency"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Pulse Width"), {{IoSettings, "PluseWidEdit"}, {LaserSettings, "PluseWidEdit"}}}}},
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Assembly Line"),
         {{QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Direction"),
           {{LineSettings, "DirectionBox"}, {MarkSettings, "LeftToRightRatio"}, {MarkSettings, "RightToLeftRatio"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Trigger Delay"),
           {{MarkPage, "btnTriggerDelay"},
            {MarkPage, "lineEdit"},
            {MarkSettings, "TrigDaleyEdit"},
            {MarkSettings, "TrigDelayTimeEdit"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Trigger Space"),
           {{LineSettings, "MinTrigSpaceBox"}, {MarkSettings, "MTSEdit"}, {MarkSettings, "MTSTimeEdit"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Start Position"), {{MarkSettings, "StartPosiEdit"}, {MarkSettings, "StartPosiTimeEdit"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Encode Parame"), {{LineSettings, "tab_2"}, {MarkSettings, "PluseDisEdit"}}}}},
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Advanced Parame"),
         // No point item in this system, hence no point time.
         {{QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark Point Time"), {}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Open Light Delay"), {{PenForm, "dspOpenDelay"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Close Light Delay"), {{PenForm, "dspShutDelay"}}},
          // The pen form does not show these two pen parameters.
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Effective Delay"), {}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "First Skip Delay"), {}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Skip Delay"), {{PenForm, "dspMaxJumpDelay"}, {PenForm, "dspMinJumpDelay"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Turning Delay"), {{PenForm, "dspCornerDelay"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Auto Turning Delay"), {{PenForm, "cbCornerDelay"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Default Pen Parame"), {{Editor, "penParamWidget"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Other Mark Mode"), {{MarkPage, "btnFocusing"}, {MarkPage, "spinBoxAssistFocus"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Trigger Mode"), {{IoSettings, "IOSettingBox_2"}, {LineSettings, "TrigMechBox"}}},
          // Not the group's "Assembly Line": the id is spelled so.
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Assermbly Line"), {{Settings, "btnAssemblyLine"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Laser"), {{Settings, "btnLaser"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Lens"), {{Settings, "btnLens"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "IO"), {{Settings, "btnIO"}}}}},
        {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Marker"),
         // And repeat marking (ContinueMark).
         {{QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Continue Mark"), {{Settings, "btnMark"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Static Mark"), {{MarkPage, "btnStaticMark"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Fly Mark"), {{MarkSettings, "fly_mark"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Program Trigger"), {{MarkPage, "btnHandler"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark Count"),
           {{MarkPage, "labelMarkTotal"}, {MarkPage, "labelMarkTime"}, {MarkPage, "labelLeakyCount"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Reset"), {{MarkPage, "btnReset"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Online Edit"), {{Window, "btnEditor"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Mark"),
           {{MarkPage, "btnMark"}, {MarkPage, "btnHandler"}, {MarkPage, "btnSetAside"}}},
          {QT_TRANSLATE_NOOP("MkWidgetPermissionSet", "Preview"), {{MarkPage, "btnPreview"}}}}},
    };
    return table;
}

// The System page's machine services: they change the panel itself.
const ControlEntry administratorOnly[] = {
    {SystemSettings, "btnModify"},
    {SystemSettings, "btnNetWorkMode"},
    {SystemSettings, "btnTouch"},
    {SystemSettings, "btnTestMode"},
};

// Walks from the widget up its QObject parents, the widget itself included, and stops at the first
// that inherits the page class. A btnMark under MkWidgetSetting thus matches the Continue Mark
// entry, while a btnMark under MkWidgetMark matches Mark instead.
bool onPage(const QWidget *widget, const char *page)
{
    for (const QObject *object = widget; object; object = object->parent()) {
        if (object->inherits(page))
            return true;
    }
    // A widget with no such ancestor, including one not yet parented into its page, matches
    // nothing.
    return false;
}
} // namespace

// Must equal the context the table passes to QT_TRANSLATE_NOOP, or displayName finds no
// translation.
const char *const MkPermissionTable::Context = "MkWidgetPermissionSet";
// These ids must be spelled exactly as in the table, since lookups compare ids as plain text.
const char *const MkPermissionTable::Transform = "Transform";
const char *const MkPermissionTable::ContinueMark = "Continue Mark";
const char *const MkPermissionTable::SaveFile = "Save File";
const char *const MkPermissionTable::OpenFile = "Open File";
const char *const MkPermissionTable::Undo = "Undo";
const char *const MkPermissionTable::FileManager = "File Manager";

// Counts groups, not functions.
int MkPermissionTable::groupCount()
{
    return groups().size();
}

QStringList MkPermissionTable::groupNames()
{
    QStringList names;
    // The names are untranslated; displayName gives the shown text.
    for (const Group &group : groups())
        names.append(QString::fromLatin1(group.name));
    return names;
}

// One list per group, in table order, so functionIds()[g] holds the ids of groupNames()[g].
QVector<QStringList> MkPermissionTable::functionIds()
{
    QVector<QStringList> table;
    for (const Group &group : groups()) {
        QStringList ids;
        for (const Function &function : group.functions)
            ids.append(QString::fromLatin1(function.id));
        table.append(ids);
    }
    return table;
}

// Flattens functionIds in order; an id listed twice in the table would appear twice here.
QStringList MkPermissionTable::allFunctionIds()
{
    QStringList all;
    for (const QStringList &ids : functionIds())
        all.append(ids);
    return all;
}

QString MkPermissionTable::displayName(const QString &source)
{
    // The id goes back to the table's Latin-1 bytes; QCoreApplication::translate returns it
    // unchanged when no translation is installed.
    return QCoreApplication::translate(Context, source.toLatin1().constData());
}

// Collects the controls of every function whose id matches, in table order; an unknown id, or one
// such as Smooth Factor with no controls, gives an empty list.
QVector<MkPermissionTable::Control> MkPermissionTable::controlsOf(const QString &id)
{
    QVector<Control> controls;
    for (const Group &group : groups()) {
        for (const Function &function : group.functions) {
            if (id != QLatin1String(function.id))
                continue;
            for (const ControlEntry &control : function.controls)
                controls.append({QString::fromLatin1(control.page), QString::fromLatin1(control.name)});
        }
    }
    return controls;
}

// Returns every function with an entry naming this widget on a page it sits in, so a widget can be
// governed by several. A btnHandler inside MkWidgetMark gives Program Trigger, then Mark.
QStringList MkPermissionTable::functionsGoverning(const QWidget *widget)
{
    QStringList ids;
    // An unnamed widget can match no entry, so nothing governs it.
    if (!widget || widget->objectName().isEmpty())
        return ids;
    const QString name = widget->objectName();
    for (const Group &group : groups()) {
        for (const Function &function : group.functions) {
            for (const ControlEntry &control : function.controls) {
                if (name == QLatin1String(control.name) && onPage(widget, control.page)) {
                    ids.append(QString::fromLatin1(function.id));
                    // One match is enough for a function, so its id is added once even if more of
                    // its entries fit.
                    break;
                }
            }
        }
    }
    return ids;
}

// Collects object names only, pages dropped: PluseWidEdit, listed for two pages, appears once, and
// a name counts whatever page the widget is on. Administrator-only names are included.
QSet<QString> MkPermissionTable::governedNames()
{
    QSet<QString> names;
    for (const Group &group : groups()) {
        for (const Function &function : group.functions) {
            for (const ControlEntry &control : function.controls)
                names.insert(QString::fromLatin1(control.name));
        }
    }
    for (const ControlEntry &control : administratorOnly)
        names.insert(QString::fromLatin1(control.name));
    return names;
}

// Same name-and-page test as functionsGoverning, but against the administrator-only list alone;
// none of those names is in the table, so a widget true here is governed by no function.
bool MkPermissionTable::isAdministratorControl(const QWidget *widget)
{
    if (!widget || widget->objectName().isEmpty())
        return false;
    const QString name = widget->objectName();
    for (const ControlEntry &control : administratorOnly) {
        if (name == QLatin1String(control.name) && onPage(widget, control.page))
            return true;
    }
    return false;
}
