#ifndef MK2DCODEITEMFACTORY_H
#define MK2DCODEITEMFACTORY_H

#include "Factory.h"
#include "MkQRCodeLibGlobal.h"

// Builds 2D-code items; the program registers its one instance under "QRCode".
class MKQRCODELIB_EXPORT Mk2DCodeItemFactory : public Factory
{
public:
    Mk2DCodeItemFactory(const Mk2DCodeItemFactory &) = default;
    Mk2DCodeItemFactory(Mk2DCodeItemFactory &&) = default;
    Mk2DCodeItemFactory &operator=(const Mk2DCodeItemFactory &) = default;
    Mk2DCodeItemFactory &operator=(Mk2DCodeItemFactory &&) = default;

    // The one factory, created on first use and never deleted.
    static Mk2DCodeItemFactory *getInstance();

    MkAbstractGraphicsItem *create() override;

    static Mk2DCodeItemFactory *s_this;

private:
    Mk2DCodeItemFactory();
};

#endif // MK2DCODEITEMFACTORY_H
