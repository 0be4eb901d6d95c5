/*
 * A property that keeps its type and an extra user type itself, while it reads attributes and
 * writes values and attributes through its manager.
 */
#include "QtVariantProperty.h"

#include "QtVariantPropertyManager.h"

QtVariantProperty::QtVariantProperty(QtVariantPropertyManager *manager, int type)
    : QtProperty(manager), type(type)
{
}

QtVariantProperty::~QtVariantProperty() = default;

// Returns the stored member; setValue only forwards to the manager.
QVariant QtVariantProperty::value() const { return stored; }

QVariant QtVariantProperty::attributeValue(const QString &attribute) const
{
    return propertyManager()->attributeValue(this, attribute);
}

int QtVariantProperty::propertyType() const { return type; }

void QtVariantProperty::setValue(const QVariant &value)
{
    propertyManager()->setValue(this, value);
}

void QtVariantProperty::setAttribute(const QString &attribute, const QVariant &value)
{
    propertyManager()->setAttribute(this, attribute, value);
}

// userType is kept apart from type, and no method here reads it.
void QtVariantProperty::setUserType(int type) { userType = type; }
int QtVariantProperty::getUserType() const { return userType; }
