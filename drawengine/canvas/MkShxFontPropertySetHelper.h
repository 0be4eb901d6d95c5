#ifndef MKSHXFONTPROPERTYSETHELPER_H
#define MKSHXFONTPROPERTYSETHELPER_H

#include "MkAbstractPropertySetHelper.h"

// Rows of an SHX font pair (MkShxFontParam): zhName and enName choose from the
// big and regular fonts of the font folder, listed anew every time; height.
// Choosing a font binds the record's parser pair to both files.
class MKDRAWENGINELIB_EXPORT MkShxFontPropertySetHelper : public MkAbstractPropertySetHelper
{
public:
    explicit MkShxFontPropertySetHelper(QtVariantPropertyManager *manager);
    MkShxFontPropertySetHelper(const MkShxFontPropertySetHelper &other);
    MkShxFontPropertySetHelper &operator=(const MkShxFontPropertySetHelper &other);
    ~MkShxFontPropertySetHelper() override;

    void addProperty(const QObject *object, const QMetaProperty &property,
                     QtVariantProperty *parent) override;
    QVariant valueChanged(const QObject *object, const QMetaProperty &property, const QString &name,
                          const QVariant &value) override;
    void setValue(QtVariantProperty *parent, const QVariant &value) override;
    QVariant getValue(QtVariantProperty *parent) override;
};

#endif // MKSHXFONTPROPERTYSETHELPER_H
