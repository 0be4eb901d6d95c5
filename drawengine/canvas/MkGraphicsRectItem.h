/*
 * Declares the rectangle drawing item; type() reports UserType + 1 so casts can test for it.
 */
#ifndef MKGRAPHICSRECTITEM_H
#define MKGRAPHICSRECTITEM_H

#include "MkAbstractGraphicsItem.h"

// A rectangle.
class MKDRAWENGINELIB_EXPORT MkGraphicsRectItem : public MkAbstractGraphicsItem
{
    Q_OBJECT

public:
    enum { Type = UserType + 1 };

    MkGraphicsRectItem();
    ~MkGraphicsRectItem() override;

    int type() const override { return Type; }
    void copy(MkAbstractGraphicsItem *source) override;
};

#endif // MKGRAPHICSRECTITEM_H
