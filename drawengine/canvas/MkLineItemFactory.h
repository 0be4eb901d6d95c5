/*
 * Declares the line item factory as a singleton: its constructor and destructor are private,
 * reachable only through the befriended singleton template.
 */
#ifndef MKLINEITEMFACTORY_H
#define MKLINEITEMFACTORY_H

#include "Factory.h"
#include "MkSingletonTemplate.h"

// Builds line items; one instance through getInstance.
class MKDRAWENGINELIB_EXPORT MkLineItemFactory : public Factory, public MkSingletonTemplate<MkLineItemFactory>
{
    friend class MkSingletonTemplate<MkLineItemFactory>;

public:
    MkAbstractGraphicsItem *create() override;

private:
    MkLineItemFactory();
    ~MkLineItemFactory() override;
};

#endif // MKLINEITEMFACTORY_H
