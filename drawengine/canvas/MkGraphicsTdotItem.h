/*
 * Declares the test-pattern item, with its own scene type value and a copy that takes over a shape
 * of the same kind.
 */
#ifndef MKGRAPHICSTDOTITEM_H
#define MKGRAPHICSTDOTITEM_H

#include "MkAbstractGraphicsItem.h"

// The test pattern.
class MKDRAWENGINELIB_EXPORT MkGraphicsTdotItem : public MkAbstractGraphicsItem
{
    Q_OBJECT

public:
    // Sits between the vector graph (+6) and the text item (+7), so qgraphicsitem_cast can tell
    // them apart.
    enum { Type = UserType + 5 };

    MkGraphicsTdotItem();
    ~MkGraphicsTdotItem() override;

    int type() const override { return Type; }
    void copy(MkAbstractGraphicsItem *source) override;
};

#endif // MKGRAPHICSTDOTITEM_H
