/*
 * Declares the polygon item. Its side count is the Qt property SideCount, read and written through
 * getSideCount and setSideCount, and type() reports UserType + 3.
 */
#ifndef MKGRAPHICSPOLYGONITEM_H
#define MKGRAPHICSPOLYGONITEM_H

#include "MkAbstractGraphicsItem.h"

class MkPolygonShape;

// A regular polygon; at least three sides.
class MKDRAWENGINELIB_EXPORT MkGraphicsPolygonItem : public MkAbstractGraphicsItem
{
    Q_OBJECT
    Q_PROPERTY(int SideCount READ getSideCount WRITE setSideCount)

public:
    enum { Type = UserType + 3 };

    MkGraphicsPolygonItem();
    ~MkGraphicsPolygonItem() override;

    int type() const override { return Type; }
    void copy(MkAbstractGraphicsItem *source) override;

    int getSideCount() const;
    void setSideCount(int count);

private:
    // The same object as the base's shapeBase, typed as a polygon.
    MkPolygonShape *polygonShape = nullptr;
};

#endif // MKGRAPHICSPOLYGONITEM_H
