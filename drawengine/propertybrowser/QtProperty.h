#ifndef QTPROPERTY_H
#define QTPROPERTY_H

#include "MkDrawEngineLibGlobal.h"

#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>

class QtVariantPropertyManager;

// One row of a property browser: a name, tips, an enabled state and rows
// below it. The manager that created a property holds its value and owns it;
// deleting a property takes it out of its parents and out of every browser.
class MKDRAWENGINELIB_EXPORT QtProperty
{
public:
    virtual ~QtProperty();

    QList<QtProperty *> subProperties() const;
    // The properties that hold this one as a sub-property, in no set order.
    QList<QtProperty *> parentProperty() const;
    QtVariantPropertyManager *propertyManager() const;

    QString propertyName() const;
    QString descriptionToolTip() const;
    QString statusTip() const;
    QString whatsThis() const;
    bool isEnabled() const;
    bool hasValue() const;
    QString valueText() const;
    QIcon valueIcon() const;

    void setPropertyName(const QString &name);
    void setDescriptionToolTip(const QString &text);
    void setStatusTip(const QString &text);
    void setWhatsThis(const QString &text);
    void setEnabled(bool enable);

    void addSubProperty(QtProperty *property);
    // Inserts after afterProperty, or first when it is null. Refused for a
    // property already below this one, this one itself, or one of its parents.
    void insertSubProperty(QtProperty *property, QtProperty *afterProperty);
    void removeSubProperty(QtProperty *property);
    void removeAllSubProperty();

protected:
    explicit QtProperty(QtVariantPropertyManager *manager);
    // Tells the browsers to redraw the row.
    void propertyChanged();

private:
    Q_DISABLE_COPY(QtProperty)
    bool holds(const QtProperty *property) const;

    QtVariantPropertyManager *manager;
    QString name;
    QString toolTip;
    QString status;
    QString help;
    bool enabled = true;
    QList<QtProperty *> subs;
    QSet<QtProperty *> parents;
};

Q_DECLARE_METATYPE(QtProperty *)

#endif // QTPROPERTY_H
