/*
 * Builds editor widgets for a manager's properties and keeps them in step with it. createEditor
 * picks a widget by the property's type, records it in editorsOf and propertyOf, and wires its
 * edit signal to editorEdited, which writes into the manager. The manager's valueChanged and
 * attributeChanged signals flow back through showValue and showAttributes with the widget's
 * signals blocked. The destroyed signals of editors, properties and managers prune the maps.
 */
#include "QtVariantEditorFactory.h"

#include "QtProperty.h"
#include "QtVariantPropertyManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

QtVariantEditorFactory::QtVariantEditorFactory(QObject *parent)
    : QObject(parent)
{
}

QtVariantEditorFactory::~QtVariantEditorFactory()
{
    // Keys are copied, and each editor is disconnected before it is deleted, so editorDestroyed
    // does not change propertyOf during the loop.
    const QList<QObject *> editors = propertyOf.keys();
    for (QObject *editor : editors) {
        disconnect(editor, nullptr, this, nullptr);
        delete editor;
    }
}

void QtVariantEditorFactory::addPropertyManager(QtVariantPropertyManager *manager)
{
    // Null managers and managers already added are ignored, so each manager is connected only
    // once.
    if (!manager || managers.contains(manager))
        return;
    managers.insert(manager);
    connect(manager, &QtVariantPropertyManager::valueChanged, this, &QtVariantEditorFactory::slotValueChanged);
    connect(manager, &QtVariantPropertyManager::attributeChanged, this,
            &QtVariantEditorFactory::slotAttributeChanged);
    connect(manager, &QtVariantPropertyManager::propertyDestroyed, this,
            &QtVariantEditorFactory::slotPropertyDestroyed);
    // Drops the pointer from the set once the manager is gone.
    connect(manager, &QObject::destroyed, this, [this, manager] { managers.remove(manager); });
}

QWidget *QtVariantEditorFactory::createEditor(QtProperty *property, QWidget *parent)
{
    QtVariantPropertyManager *manager = property ? property->propertyManager() : nullptr;
    // A null property gives a null manager, which is never in the set.
    if (!managers.contains(manager))
        return nullptr;
    // Types other than the five handled below get no editor, and nothing is recorded for them.
    const int type = manager->propertyType(property);
    QWidget *editor = nullptr;
    if (type == QMetaType::Bool) {
        auto *box = new QCheckBox(parent);
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) { editorEdited(box, on); });
        editor = box;
    } else if (type == QMetaType::Int) {
        auto *box = new QSpinBox(parent);
        // Without keyboard tracking, the spin box reports a value when the user presses Enter or
        // leaves it, not on every digit typed.
        box->setKeyboardTracking(false);
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this, box](int value) { editorEdited(box, value); });
        editor = box;
    } else if (type == QMetaType::Double) {
        auto *box = new QDoubleSpinBox(parent);
        box->setKeyboardTracking(false);
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this, box](double value) { editorEdited(box, value); });
        editor = box;
    } else if (type == QMetaType::QString) {
        auto *line = new QLineEdit(parent);
        // The text is written once, when editing ends, not on every keystroke.
        connect(line, &QLineEdit::editingFinished, this, [this, line] { editorEdited(line, line->text()); });
        editor = line;
    } else if (type == QtVariantPropertyManager::enumTypeId()) {
        auto *combo = new QComboBox(parent);
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, combo](int index) { editorEdited(combo, index); });
        editor = combo;
    } else {
        return nullptr;
    }
    editorsOf[property].append(editor);
    propertyOf.insert(editor, property);
    showAttributes(editor, property);
    showValue(editor, manager->value(property));
    // Connected after the maps are filled, so editorDestroyed can find the entry to remove.
    connect(editor, &QObject::destroyed, this, &QtVariantEditorFactory::editorDestroyed);
    return editor;
}

void QtVariantEditorFactory::editorEdited(QObject *editor, const QVariant &value)
{
    // An editor whose property was destroyed is no longer in propertyOf, so its edits are dropped.
    if (QtProperty *property = propertyOf.value(editor))
        property->propertyManager()->setValue(property, value);
}

void QtVariantEditorFactory::showValue(QWidget *editor, const QVariant &value)
{
    // Blocking the editor's signals keeps a displayed value from being written back into the
    // manager.
    const QSignalBlocker blocker(editor);
    if (auto *box = qobject_cast<QCheckBox *>(editor))
        box->setChecked(value.toBool());
    else if (auto *spin = qobject_cast<QSpinBox *>(editor))
        spin->setValue(value.toInt());
    else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
        spin->setValue(value.toDouble());
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(value.toString());
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(value.toInt());
}

void QtVariantEditorFactory::showAttributes(QWidget *editor, QtProperty *property)
{
    const QSignalBlocker blocker(editor);
    const QtVariantPropertyManager *manager = property->propertyManager();
    const auto attribute = [manager, property](const char *name) {
        return manager->attributeValue(property, QLatin1String(name));
    };
    if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        // setRange may clamp the shown value, so showAttributes ends by showing the manager's
        // value again.
        spin->setRange(attribute("minimum").toInt(), attribute("maximum").toInt());
        spin->setSingleStep(attribute("singleStep").toInt());
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
        spin->setDecimals(attribute("decimals").toInt());
        spin->setRange(attribute("minimum").toDouble(), attribute("maximum").toDouble());
        spin->setSingleStep(attribute("singleStep").toDouble());
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // The items are rebuilt from enumNames, and the current index is restored by the showValue
        // call below.
        combo->clear();
        combo->addItems(attribute("enumNames").toStringList());
    }
    showValue(editor, manager->value(property));
}

void QtVariantEditorFactory::slotValueChanged(QtProperty *property, const QVariant &value)
{
    const QList<QWidget *> editors = editorsOf.value(property);
    for (QWidget *editor : editors)
        showValue(editor, value);
}

void QtVariantEditorFactory::slotAttributeChanged(QtProperty *property, const QString &, const QVariant &)
{
    const QList<QWidget *> editors = editorsOf.value(property);
    for (QWidget *editor : editors)
        showAttributes(editor, property);
}

void QtVariantEditorFactory::slotPropertyDestroyed(QtProperty *property)
{
    // The editors stay alive but are unlinked, so their later edits and their destruction touch no
    // property.
    const QList<QWidget *> editors = editorsOf.take(property);
    for (QWidget *editor : editors)
        propertyOf.remove(editor);
}

void QtVariantEditorFactory::editorDestroyed(QObject *editor)
{
    QtProperty *property = propertyOf.take(editor);
    if (!property)
        return;
    QList<QWidget *> &editors = editorsOf[property];
    // The pointer is only compared here, because the widget is already being torn down when
    // destroyed fires.
    editors.removeOne(static_cast<QWidget *>(editor));
    // An empty list is removed, so editorsOf holds only properties that still have editors.
    if (editors.isEmpty())
        editorsOf.remove(property);
}
