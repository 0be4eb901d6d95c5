#ifndef MKABSTRACTPROPERTYSETHELPER_H
#define MKABSTRACTPROPERTYSETHELPER_H

#include "MkDrawEngineLibGlobal.h"

#include <QMetaProperty>
#include <QVariant>

class QObject;
class QtVariantProperty;
class QtVariantPropertyManager;

// Shows one record type in a property browser: unfolds the record held by a
// Qt property into one row per field under the property's group row, turns
// the edit of a row into a whole new record and refreshes the rows from a
// record. Rows belong to the manager; the helper keeps no pointer to them.
class MKDRAWENGINELIB_EXPORT MkAbstractPropertySetHelper
{
public:
    explicit MkAbstractPropertySetHelper(QtVariantPropertyManager *manager);
    MkAbstractPropertySetHelper(const MkAbstractPropertySetHelper &other);
    MkAbstractPropertySetHelper &operator=(const MkAbstractPropertySetHelper &other);
    virtual ~MkAbstractPropertySetHelper();

    // Builds the rows of the record that property holds on object under parent.
    virtual void addProperty(const QObject *object, const QMetaProperty &property,
                             QtVariantProperty *parent) = 0;
    // The record of property on object with the row called name set to value,
    // or an invalid QVariant when that changes nothing.
    virtual QVariant valueChanged(const QObject *object, const QMetaProperty &property,
                                  const QString &name, const QVariant &value) = 0;
    // Shows the record held by value in the rows under parent.
    virtual void setValue(QtVariantProperty *parent, const QVariant &value) = 0;
    // A record built from the rows under parent; fields without a row keep
    // their defaults.
    virtual QVariant getValue(QtVariantProperty *parent) = 0;

protected:
    QtVariantPropertyManager *manager;
};

#endif // MKABSTRACTPROPERTYSETHELPER_H
