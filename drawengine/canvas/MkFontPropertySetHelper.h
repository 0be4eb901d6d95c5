#ifndef MKFONTPROPERTYSETHELPER_H
#define MKFONTPROPERTYSETHELPER_H

#include "MkAbstractPropertySetHelper.h"

// Rows of a text's font (MkFontParam): type ("singleLine", "doubleLine",
// "None"), wordSpac, rowSpac, font, shxFont. The manager makes no row of the
// SHX record type, so shxFont shows no row; edits by that name still apply.
class MKDRAWENGINELIB_EXPORT MkFontPropertySetHelper : public MkAbstractPropertySetHelper
{
public:
    explicit MkFontPropertySetHelper(QtVariantPropertyManager *manager);
    MkFontPropertySetHelper(const MkFontPropertySetHelper &other);
    MkFontPropertySetHelper &operator=(const MkFontPropertySetHelper &other);
    ~MkFontPropertySetHelper() override;

    void addProperty(const QObject *object, const QMetaProperty &property,
                     QtVariantProperty *parent) override;
    QVariant valueChanged(const QObject *object, const QMetaProperty &property, const QString &name,
                          const QVariant &value) override;
    void setValue(QtVariantProperty *parent, const QVariant &value) override;
    QVariant getValue(QtVariantProperty *parent) override;
};

#endif // MKFONTPROPERTYSETHELPER_H
