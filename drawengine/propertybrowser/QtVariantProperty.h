#ifndef QTVARIANTPROPERTY_H
#define QTVARIANTPROPERTY_H

#include "QtProperty.h"

#include <QMap>
#include <QVariant>

// A property whose value is a QVariant of its manager's types, with named
// attributes ("minimum", "enumNames", ...) and an integer tag that the
// manager never reads.
class MKDRAWENGINELIB_EXPORT QtVariantProperty : public QtProperty
{
public:
    ~QtVariantProperty() override;

    QVariant value() const;
    QVariant attributeValue(const QString &attribute) const;
    // The manager's type: a QVariant type, or the enum or group type id.
    int propertyType() const;

    void setValue(const QVariant &value);
    void setAttribute(const QString &attribute, const QVariant &value);

    // A tag for the property's user; 0 until set.
    void setUserType(int type);
    int getUserType() const;

private:
    friend class QtVariantPropertyManager;
    QtVariantProperty(QtVariantPropertyManager *manager, int type);

    int type;
    QVariant stored;
    QMap<QString, QVariant> attributes;
    int userType = 0;
};

#endif // QTVARIANTPROPERTY_H
