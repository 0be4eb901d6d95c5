#ifndef MKROUNDINGPARAMPROPERTYSETHELPER_H
#define MKROUNDINGPARAMPROPERTYSETHELPER_H

#include "MkAbstractPropertySetHelper.h"

// Rows of a text's arc placement (MkRoundingParam): isEnableRounding, startAngle,
// spanAngle, diameter, itemRotate. The record's int field has no row: an edit
// keeps the object's, getValue gives 0.
class MKDRAWENGINELIB_EXPORT MkRoundingParamPropertySetHelper : public MkAbstractPropertySetHelper
{
public:
    explicit MkRoundingParamPropertySetHelper(QtVariantPropertyManager *manager);
    MkRoundingParamPropertySetHelper(const MkRoundingParamPropertySetHelper &other);
    MkRoundingParamPropertySetHelper &operator=(const MkRoundingParamPropertySetHelper &other);
    ~MkRoundingParamPropertySetHelper() override;

    void addProperty(const QObject *object, const QMetaProperty &property,
                     QtVariantProperty *parent) override;
    QVariant valueChanged(const QObject *object, const QMetaProperty &property, const QString &name,
                          const QVariant &value) override;
    void setValue(QtVariantProperty *parent, const QVariant &value) override;
    QVariant getValue(QtVariantProperty *parent) override;
};

#endif // MKROUNDINGPARAMPROPERTYSETHELPER_H
