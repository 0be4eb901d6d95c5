#ifndef MK2DCODEPARAMPROPERTYSETHELPER_H
#define MK2DCODEPARAMPROPERTYSETHELPER_H

#include "MkAbstractPropertySetHelper.h"
#include "MkQRCodeLibGlobal.h"

#include <QStringList>

class Mk2DCodeParam;

// Rows of a 2D code's settings (Mk2DCodeParam): type, version, mask, ecc,
// mode, reversal, del, ratio, xMultiple, yMultiple. Refreshing also switches
// off the rows that do not apply to the symbology or drawing mode, and lists
// Han Xin's four masks for a Han Xin code. A host registers it on its panel:
//
//     panel->addPropertySetHelper(qMetaTypeId<Mk2DCodeParam>(),
//             new Mk2DCodeParamPropertySetHelper(panel->getVariantManager()));
class MKQRCODELIB_EXPORT Mk2DCodeParamPropertySetHelper : public MkAbstractPropertySetHelper
{
public:
    explicit Mk2DCodeParamPropertySetHelper(QtVariantPropertyManager *manager);
    Mk2DCodeParamPropertySetHelper(const Mk2DCodeParamPropertySetHelper &other);
    Mk2DCodeParamPropertySetHelper &operator=(const Mk2DCodeParamPropertySetHelper &other);
    ~Mk2DCodeParamPropertySetHelper() override;

    void addProperty(const QObject *object, const QMetaProperty &property,
                     QtVariantProperty *parent) override;
    QVariant valueChanged(const QObject *object, const QMetaProperty &property, const QString &name,
                          const QVariant &value) override;
    void setValue(QtVariantProperty *parent, const QVariant &value) override;
    QVariant getValue(QtVariantProperty *parent) override;

private:
    QStringList maskNames;
    QStringList hanXinMaskNames;
};

#endif // MK2DCODEPARAMPROPERTYSETHELPER_H
