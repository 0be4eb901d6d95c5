/*
 * Keeps a property's texts, enabled state and a tree of sub-properties, and reports every change
 * to its manager. Setters notify only when the value really differs. Inserts and removals go
 * through insertSubProperty and removeSubProperty, which keep each child's parents set in step
 * with the parent's subs list. A property may sit under several parents, but insertSubProperty
 * refuses any insert that would make a cycle.
 */
#include "QtProperty.h"

#include "QtVariantPropertyManager.h"

QtProperty::QtProperty(QtVariantPropertyManager *manager)
    : manager(manager)
{
}

QtProperty::~QtProperty()
{
    // Copied because removeSubProperty erases this from parents while the loop runs.
    const QSet<QtProperty *> holders = parents;
    for (QtProperty *parent : holders)
        parent->removeSubProperty(this);
    manager->propertyDestroying(this);
    // Sub-properties are not deleted here, only unlinked from this one.
    for (QtProperty *sub : qAsConst(subs))
        sub->parents.remove(this);
}

QList<QtProperty *> QtProperty::subProperties() const { return subs; }
QList<QtProperty *> QtProperty::parentProperty() const { return parents.values(); }
QtVariantPropertyManager *QtProperty::propertyManager() const { return manager; }
QString QtProperty::propertyName() const { return name; }
QString QtProperty::descriptionToolTip() const { return toolTip; }
QString QtProperty::statusTip() const { return status; }
QString QtProperty::whatsThis() const { return help; }
bool QtProperty::isEnabled() const { return enabled; }
bool QtProperty::hasValue() const { return manager->hasValue(this); }
QString QtProperty::valueText() const { return manager->valueText(this); }
QIcon QtProperty::valueIcon() const { return manager->valueIcon(this); }

void QtProperty::setPropertyName(const QString &text)
{
    if (name == text)
        return;
    name = text;
    propertyChanged();
}

void QtProperty::setDescriptionToolTip(const QString &text)
{
    if (toolTip == text)
        return;
    toolTip = text;
    propertyChanged();
}

void QtProperty::setStatusTip(const QString &text)
{
    if (status == text)
        return;
    status = text;
    propertyChanged();
}

void QtProperty::setWhatsThis(const QString &text)
{
    if (help == text)
        return;
    help = text;
    propertyChanged();
}

void QtProperty::setEnabled(bool enable)
{
    if (enabled == enable)
        return;
    enabled = enable;
    propertyChanged();
}

void QtProperty::addSubProperty(QtProperty *property)
{
    // With no subs yet, a null afterProperty places the property first, which is also last.
    insertSubProperty(property, subs.isEmpty() ? nullptr : subs.last());
}

bool QtProperty::holds(const QtProperty *property) const
{
    for (const QtProperty *sub : subs) {
        // Searches depth first through every level below, so insertSubProperty can refuse a
        // property that already holds this one.
        if (sub == property || sub->holds(property))
            return true;
    }
    return false;
}

void QtProperty::insertSubProperty(QtProperty *property, QtProperty *afterProperty)
{
    if (!property || property == this || subs.contains(property) || property->holds(this))
        return;
    // indexOf gives -1 when afterProperty is not a sub, so at becomes 0 and the insert is dropped.
    // With subs [a, b] and afterProperty b, at is 2 and the property goes last.
    const int at = afterProperty ? subs.indexOf(afterProperty) + 1 : 0;
    if (afterProperty && at == 0)
        return;
    subs.insert(at, property);
    property->parents.insert(this);
    manager->propertyInserted(property, this, afterProperty);
}

void QtProperty::removeSubProperty(QtProperty *property)
{
    if (!subs.removeOne(property))
        return;
    property->parents.remove(this);
    manager->propertyRemoved(property, this);
}

void QtProperty::removeAllSubProperty()
{
    // Iterates a copy, since each removal shrinks subs.
    const QList<QtProperty *> rows = subs;
    for (QtProperty *row : rows)
        removeSubProperty(row);
}

void QtProperty::propertyChanged()
{
    manager->propertyChanged(this);
}
