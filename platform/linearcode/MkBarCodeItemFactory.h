#ifndef MKBARCODEITEMFACTORY_H
#define MKBARCODEITEMFACTORY_H

#include "Factory.h"
#include "MkLinearCodeGlobal.h"

#include <QPointer>

class MkGraphicsBarCodeItem;

// Builds barcode items; the program registers its one instance under
// "BarCode". It remembers the item it built last for the barcode dialog.
class MKLINEARCODE_EXPORT MkBarCodeItemFactory : public Factory
{
public:
    // The one factory, created on first use and never deleted.
    static MkBarCodeItemFactory *getInstance();

    MkAbstractGraphicsItem *create() override;
    // The item built last; null once it is deleted.
    MkAbstractGraphicsItem *item() const;

private:
    MkBarCodeItemFactory();

    QPointer<MkGraphicsBarCodeItem> lastItem;
};

#endif // MKBARCODEITEMFACTORY_H
