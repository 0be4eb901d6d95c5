/*
 * Declares the singleton factory that hands out MkGraphicsTdotItem objects through the Factory
 * interface.
 */
#ifndef MKTDOTITEMFACTORY_H
#define MKTDOTITEMFACTORY_H

#include "Factory.h"
#include "MkSingletonTemplate.h"

// Builds test-pattern items; one instance through getInstance.
class MKDRAWENGINELIB_EXPORT MkTdotItemFactory : public Factory, public MkSingletonTemplate<MkTdotItemFactory>
{
    // The friend declaration lets the singleton template reach the private constructor and
    // destructor.
    friend class MkSingletonTemplate<MkTdotItemFactory>;

public:
    MkAbstractGraphicsItem *create() override;

private:
    MkTdotItemFactory();
    ~MkTdotItemFactory() override;
};

#endif // MKTDOTITEMFACTORY_H
