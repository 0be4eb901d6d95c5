/*
 * Declares the property helper for hatch records. It overrides the four
 * MkAbstractPropertySetHelper hooks so a property browser can build, refresh, read and apply edits
 * to the hatch's rows, using the manager given to the constructor. valueChanged receives rows by
 * field name.
 */
#ifndef MKFILLPARAMPROPERTYSETHELPER_H
#define MKFILLPARAMPROPERTYSETHELPER_H

#include "MkAbstractPropertySetHelper.h"

// Rows of a hatch (MkFillParam): fillType ("Line", "ULine", "None",
// translated), spac in millimetres (step 0.1, at least 0.01), angle,
// isEnableBorder.
class MKDRAWENGINELIB_EXPORT MkFillParamPropertySetHelper : public MkAbstractPropertySetHelper
{
public:
    explicit MkFillParamPropertySetHelper(QtVariantPropertyManager *manager);
    MkFillParamPropertySetHelper(const MkFillParamPropertySetHelper &other);
    MkFillParamPropertySetHelper &operator=(const MkFillParamPropertySetHelper &other);
    ~MkFillParamPropertySetHelper() override;

    void addProperty(const QObject *object, const QMetaProperty &property,
                     QtVariantProperty *parent) override;
    QVariant valueChanged(const QObject *object, const QMetaProperty &property, const QString &name,
                          const QVariant &value) override;
    void setValue(QtVariantProperty *parent, const QVariant &value) override;
    QVariant getValue(QtVariantProperty *parent) override;
};

#endif // MKFILLPARAMPROPERTYSETHELPER_H
