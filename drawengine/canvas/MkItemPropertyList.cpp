/*
 * Builds a property panel for one QObject. setObject makes browser rows for its Qt properties
 * through insertProperty, with record types expanded by the property-set helper registered for
 * their meta-type, then runs the object's first disable function once per row. An edit reaches
 * slotValueChanged, which converts millimetres and font-type indexes back, resolves a row inside a
 * record group to the whole record through processParentProperty, and pushes an
 * MkItemPropertyCommand unless the object already holds the value. A one-second timer runs
 * updateProperty, which copies current values into the rows under showingValues, so those changes
 * push no command. Rows made for an object are tracked in objectRows and deleted when another
 * object is shown.
 */
#include "MkItemPropertyList.h"

#include "MkCoord.h"
#include "MkFillParam.h"
#include "MkFillParamPropertySetHelper.h"
#include "MkFontParam.h"
#include "MkFontPropertySetHelper.h"
#include "MkRoundingParam.h"
#include "MkRoundingParamPropertySetHelper.h"
#include "MkShapeMetaTypes.h"
#include "MkShapeTypes.h"
#include "MkShxFontParam.h"
#include "MkShxFontPropertySetHelper.h"
#include "QtBrowserItem.h"
#include "QtTreePropertyBrowser.h"
#include "QtVariantEditorFactory.h"
#include "QtVariantProperty.h"
#include "QtVariantPropertyManager.h"
#include "undocommand/MkItemPropertyCommand.h"

#include <QEvent>
#include <QGridLayout>
#include <QMetaProperty>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <QUndoStack>

namespace {
const QString posName = QStringLiteral("pos");

double pixelsPerMm()
{
    // The pixels in one millimetre scale "pos" both ways. Example: at 4 pixels per mm, a position
    // of (40, 20) shows as (10, 5).
    return MkCoord::getInstance()->mm2pix(1.0);
}

bool isFontType(const QMetaProperty &property)
{
    return property.userType() == qMetaTypeId<FontType>();
}

// The value a row shows for a value read from the object: "pos" in
// millimetres, a font type as its index.
QVariant shownValue(const QMetaProperty &property, const QVariant &value)
{
    if (QLatin1String(property.name()) == posName)
        return value.toPointF() / pixelsPerMm();
    // The enum row holds an int index; slotValueChanged casts it back to FontType before writing.
    if (isFontType(property))
        return int(value.value<FontType>());
    return value;
}

// Records compare by their own equality (registered with their meta-types),
// points fuzzily: a position goes through millimetres and back.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // QPointF's == is fuzzy, so the rounding of a round trip through millimetres does not count as
    // a change.
    if (a.userType() == QMetaType::QPointF && b.userType() == QMetaType::QPointF)
        return a.toPointF() == b.toPointF();
    // Different type ids never compare equal, so an int index against a FontType counts as a
    // change.
    return a.userType() == b.userType() && a == b;
}
}

MkItemPropertyList::MkItemPropertyList(QWidget *parent)
    : QWidget(parent)
{
    MkShapeMetaTypes::registerComparators();

    variantManager = new QtVariantPropertyManager();
    connect(variantManager, &QtVariantPropertyManager::valueChanged, this, &MkItemPropertyList::slotValueChanged);

    editorFactory = new QtVariantEditorFactory();
    browser = new QtTreePropertyBrowser();
    browser->setIndentation(10);
    browser->setFactoryForManager(variantManager, editorFactory);

    auto *layout = new QGridLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser, 0, 0, 1, 1);

    // Helpers are keyed by meta-type id; insertProperty looks them up by the property's type,
    // updateProperty by the type of the value read.
    addPropertySetHelper(qMetaTypeId<MkRoundingParam>(), new MkRoundingParamPropertySetHelper(variantManager));
    addPropertySetHelper(qMetaTypeId<MkFillParam>(), new MkFillParamPropertySetHelper(variantManager));
    addPropertySetHelper(qMetaTypeId<MkShxFontParam>(), new MkShxFontPropertySetHelper(variantManager));
    addPropertySetHelper(qMetaTypeId<MkFontParam>(), new MkFontPropertySetHelper(variantManager));

    refreshTimer = new QTimer(this);
    connect(refreshTimer, &QTimer::timeout, this, &MkItemPropertyList::updateProperty);
    refreshTimer->start(1000);
}

MkItemPropertyList::~MkItemPropertyList()
{
    delete browser;
    delete editorFactory;
    delete variantManager;
    qDeleteAll(helpers);
}

void MkItemPropertyList::setObject(QObject *newObject)
{
    // Showing the same object again keeps its rows; null always clears them.
    if (newObject && newObject == object)
        return;
    clearRows();
    object = newObject;
    if (!newObject) {
        setEnabled(false);
        return;
    }
    // disableFunctions outlives setObject, so an object shown again does not get the font-type
    // function a second time.
    if (!disableFunctions.contains(newObject))
        addDisableFunction(newObject, &MkItemPropertyList::fontTypeDisableFunction);
    setEnabled(true);
    objectShown = true;

    const QMetaObject *meta = newObject->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i)
        insertProperty(meta->property(i));

    // A row made with the value it had anyway reported no change: run the
    // function for every row once, so that the font rows match the font type.
    const QList<QtProperty *> shown = browser->properties();
    for (QtProperty *row : shown) {
        const int index = meta->indexOfProperty(row->propertyName().toLatin1().constData());
        // object is a QPointer and is checked again, since it turns null if the object is
        // destroyed.
        if (index >= 0 && object)
            runDisableFunction(row->propertyName(), meta->property(index).read(object));
    }
}

QObject *MkItemPropertyList::getObject() const
{
    return object;
}

void MkItemPropertyList::setUndoStack(QUndoStack *stack)
{
    undoStack = stack;
}

QUndoStack *MkItemPropertyList::getUndoStack() const
{
    return undoStack;
}

QtVariantPropertyManager *MkItemPropertyList::getVariantManager() const
{
    return variantManager;
}

void MkItemPropertyList::insertProperty(const QMetaProperty &property)
{
    if (!object)
        return;
    const QString name = QLatin1String(property.name());
    // objectName is never listed.
    if (name == QLatin1String("objectName"))
        return;

    // The manager's rows before and after are compared to find every row this property made,
    // helper sub-rows included, so clearRows can delete them.
    const QSet<QtProperty *> rowsBefore = variantManager->properties();
    const int userType = property.userType();
    MkAbstractPropertySetHelper *helper = nullptr;
    QtVariantProperty *row = nullptr;
    if (isFontType(property)) {
        row = variantManager->addProperty(QtVariantPropertyManager::enumTypeId(), name);
        // Blocked so that setting the enum names sends no valueChanged into slotValueChanged.
        const QSignalBlocker blocker(variantManager);
        row->setAttribute(QStringLiteral("enumNames"),
                          QStringList{ QStringLiteral("singleLine"), QStringLiteral("doubleLine") });
    } else if (userType >= QMetaType::User) {
        // A record without a helper shows as an empty group.
        helper = helpers.value(userType);
        row = variantManager->addProperty(QtVariantPropertyManager::groupTypeId(), name);
    } else {
        row = variantManager->addProperty(userType, name);
    }
    if (!row)
        return;

    // While showingValues is set, slotValueChanged pushes nothing as the row takes its first
    // value; the rollback resets the flag on return.
    const QScopedValueRollback<bool> guard(showingValues, true);
    row->setValue(shownValue(property, property.read(object)));
    browser->addProperty(row);
    if (helper) {
        // The user type set on the group lets getParentPropertyName match the group to the
        // object's record property.
        row->setUserType(userType);
        helper->addProperty(object, property, row);
    }
    objectRows += variantManager->properties() - rowsBefore;
}

void MkItemPropertyList::addPropertySetHelper(int type, MkAbstractPropertySetHelper *helper)
{
    if (!helper || helpers.contains(type))
        return;
    helpers.insert(type, helper);
}

MkAbstractPropertySetHelper *MkItemPropertyList::getPropertySetHelper(int type) const
{
    return helpers.value(type);
}

void MkItemPropertyList::removePropertySetHelper(int type)
{
    delete helpers.take(type);
}

void MkItemPropertyList::addDisableFunction(QObject *target, const DisableFunction &function)
{
    if (!target || !function)
        return;
    // Connected only with the object's first function; forgetObject drops all of them once the
    // object is destroyed.
    if (!disableFunctions.contains(target))
        connect(target, &QObject::destroyed, this, &MkItemPropertyList::forgetObject);
    disableFunctions[target].append(function);
}

QString MkItemPropertyList::getParentPropertyName(QtVariantProperty *property, const QMetaObject *meta)
{
    const QList<QtProperty *> parents = property->parentProperty();
    for (QtProperty *holder : parents) {
        const auto *parent = dynamic_cast<QtVariantProperty *>(holder);
        if (!parent)
            continue;
        // A parent of a built-in type is not a record group, so the row belongs to no record.
        if (parent->propertyType() < QMetaType::User)
            return QString();
        // The group is matched to the object's properties by meta-type, so the first property of
        // that record type wins.
        for (int i = 0; i < meta->propertyCount(); ++i) {
            if (meta->property(i).userType() == parent->getUserType())
                return parent->propertyName();
        }
    }
    return QString();
}

bool MkItemPropertyList::processParentProperty(const QMetaObject *meta, const QVariant &value,
                                               QtVariantProperty *property, QString &name, QVariant &newValue)
{
    // A top-level row is the Qt property of its name. A row inside a group
    // edits its record even where the object has a property of the same name
    // (the fill's "angle" on a line item).
    if (property->parentProperty().isEmpty())
        return meta->indexOfProperty(name.toLatin1().constData()) >= 0;

    const QString parent = getParentPropertyName(property, meta);
    if (parent.isEmpty())
        return false;
    const QMetaProperty record = meta->property(meta->indexOfProperty(parent.toLatin1().constData()));
    if (record.userType() < QMetaType::User)
        return false;
    MkAbstractPropertySetHelper *helper = helpers.value(record.userType());
    if (!helper)
        return false;
    // The helper builds the record's whole new value from the edited field; an invalid result
    // means nothing is written.
    const QVariant whole = helper->valueChanged(object, record, name, value);
    if (!whole.isValid())
        return false;
    // name becomes the group's property, so the write replaces the whole record.
    name = parent;
    newValue = whole;
    return true;
}

void MkItemPropertyList::slotValueChanged(QtProperty *property, const QVariant &value)
{
    auto *row = dynamic_cast<QtVariantProperty *>(property);
    if (!row || !object)
        return;
    QString name = row->propertyName();
    QVariant newValue = value;
    if (name == posName)
        newValue = value.toPointF() * pixelsPerMm();
    const QMetaObject *meta = object->metaObject();
    if (!processParentProperty(meta, value, row, name, newValue))
        return;
    // An index does not write an enum-class property.
    if (isFontType(meta->property(meta->indexOfProperty(name.toLatin1().constData()))))
        newValue = QVariant::fromValue(FontType(newValue.toInt()));

    // Runs even for changes the panel makes itself, so the font rows follow the font type on every
    // refresh.
    runDisableFunction(name, newValue);
    // No command while the panel is showing values, without an undo stack, or when the object
    // already holds the value, so a refresh never reaches the undo stack.
    if (showingValues || !undoStack || sameValue(object->property(name.toLatin1().constData()), newValue))
        return;
    undoStack->push(new MkItemPropertyCommand(object, name, newValue));
}

void MkItemPropertyList::updateProperty()
{
    if (!object)
        return;
    const QScopedValueRollback<bool> guard(showingValues, true);
    const QMetaObject *meta = object->metaObject();
    const QList<QtProperty *> rows = browser->properties();
    for (QtProperty *property : rows) {
        auto *row = dynamic_cast<QtVariantProperty *>(property);
        const int index = row ? meta->indexOfProperty(row->propertyName().toLatin1().constData()) : -1;
        if (index < 0 || !object)
            continue;
        const QMetaProperty metaProperty = meta->property(index);
        const QVariant value = metaProperty.read(object);
        // A record with a helper updates its sub-rows through that helper; a record type without a
        // helper is left as it is.
        if (MkAbstractPropertySetHelper *helper = helpers.value(value.userType())) {
            helper->setValue(row, value);
            continue;
        }
        const QVariant shown = shownValue(metaProperty, value);
        // Set only when it differs, so a row that already holds its value sends no change.
        if (!sameValue(row->value(), shown))
            row->setValue(shown);
    }
}

void MkItemPropertyList::fontTypeDisableFunction(QtAbstractPropertyBrowser *browser, const QString &name,
                                                 const QVariant &value)
{
    if (name != QLatin1String("fontType"))
        return;
    // A value that is neither a FontType nor convertible to int leaves singleLine.
    FontType type = FontType::singleLine;
    bool converted = false;
    if (value.userType() == qMetaTypeId<FontType>())
        type = value.value<FontType>();
    else if (const int index = value.toInt(&converted); converted)
        type = FontType(index);
    // singleLine is the SHX case: the shxFont row is enabled and the font row disabled.
    const bool shx = type == FontType::singleLine;
    // Only top-level rows are checked, by name.
    const QList<QtBrowserItem *> items = browser->topLevelItems();
    for (QtBrowserItem *item : items) {
        QtProperty *row = item->property();
        if (row->propertyName() == QLatin1String("font"))
            row->setEnabled(!shx);
        else if (row->propertyName() == QLatin1String("shxFont"))
            row->setEnabled(shx);
    }
}

void MkItemPropertyList::changeEvent(QEvent *event)
{
    // LanguageChange is swallowed before QWidget sees it.
    if (event->type() == QEvent::LanguageChange)
        return;
    QWidget::changeEvent(event);
}

void MkItemPropertyList::clearRows()
{
    browser->clear();
    // Only rows the manager still holds are deleted; tracked rows no longer in the manager are
    // just forgotten.
    const QSet<QtProperty *> rows = objectRows & variantManager->properties();
    objectRows.clear();
    qDeleteAll(rows);
    objectShown = false;
}

void MkItemPropertyList::forgetObject(QObject *gone)
{
    disableFunctions.remove(gone);
    // A null object means the shown object is the one destroyed, so its rows are cleared and the
    // panel is disabled.
    if (objectShown && !object) {
        clearRows();
        setEnabled(false);
    }
}

void MkItemPropertyList::runDisableFunction(const QString &name, const QVariant &value)
{
    const QList<DisableFunction> functions = disableFunctions.value(object);
    // Only the first function registered for the object runs.
    if (!functions.isEmpty())
        functions.first()(browser, name, value);
}
