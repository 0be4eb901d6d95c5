/*
 * Declares the singleton factory that hands out MkGraphicsTextItem objects through the Factory
 * interface.
 */
#ifndef MKTEXTITEMFACTORY_H
#define MKTEXTITEMFACTORY_H

#include "Factory.h"
#include "MkSingletonTemplate.h"

// Builds text items; one instance through getInstance.
class MKDRAWENGINELIB_EXPORT MkTextItemFactory : public Factory, public MkSingletonTemplate<MkTextItemFactory>
{
    // The friend declaration lets the singleton template reach the private constructor and
    // destructor.
    friend class MkSingletonTemplate<MkTextItemFactory>;

public:
    MkAbstractGraphicsItem *create() override;

private:
    MkTextItemFactory();
    ~MkTextItemFactory() override;
};

#endif // MKTEXTITEMFACTORY_H
