/*
 * Declares the line item. Its angle and length are Qt properties, so a property browser can read
 * and set them by name, and type() reports UserType + 4.
 */
#ifndef MKGRAPHICSLINEITEM_H
#define MKGRAPHICSLINEITEM_H

#include "MkAbstractGraphicsItem.h"

class MkLineShape;

// A straight line, edited by its angle and length.
class MKDRAWENGINELIB_EXPORT MkGraphicsLineItem : public MkAbstractGraphicsItem
{
    Q_OBJECT
    Q_PROPERTY(double angle READ angle WRITE setAngle)
    Q_PROPERTY(double length READ length WRITE setLength)

public:
    enum { Type = UserType + 4 };

    MkGraphicsLineItem();
    ~MkGraphicsLineItem() override;

    int type() const override { return Type; }
    void copy(MkAbstractGraphicsItem *source) override;

    double angle() const;
    void setAngle(double angle);
    double length() const;
    void setLength(double length);

private:
    // The same object as the base's shapeBase, typed as a line.
    MkLineShape *lineShape = nullptr;
};

#endif // MKGRAPHICSLINEITEM_H
