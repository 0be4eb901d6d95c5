/*
 * Declares the ellipse drawing item; type() reports UserType + 2, while the rectangle, polygon and
 * line items take 1, 3 and 4.
 */
#ifndef MKGRAPHICSELLIPSEITEM_H
#define MKGRAPHICSELLIPSEITEM_H

#include "MkAbstractGraphicsItem.h"

// An ellipse.
class MKDRAWENGINELIB_EXPORT MkGraphicsEllipseItem : public MkAbstractGraphicsItem
{
    Q_OBJECT

public:
    enum { Type = UserType + 2 };

    MkGraphicsEllipseItem();
    ~MkGraphicsEllipseItem() override;

    int type() const override { return Type; }
    void copy(MkAbstractGraphicsItem *source) override;
};

#endif // MKGRAPHICSELLIPSEITEM_H
