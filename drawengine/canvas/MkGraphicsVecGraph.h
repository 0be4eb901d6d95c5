/*
 * Declares the vector-drawing item, with scene type UserType + 6, a copy from another item of the
 * same kind and access to the drawing file's path.
 */
#ifndef MKGRAPHICSVECGRAPH_H
#define MKGRAPHICSVECGRAPH_H

#include "MkAbstractGraphicsItem.h"

// A vector drawing read from a .plt file.
class MKDRAWENGINELIB_EXPORT MkGraphicsVecGraph : public MkAbstractGraphicsItem
{
    Q_OBJECT

public:
    enum { Type = UserType + 6 };

    MkGraphicsVecGraph();
    ~MkGraphicsVecGraph() override;

    int type() const override { return Type; }
    void copy(MkAbstractGraphicsItem *source) override;

    QString getImagePath() const;
    void setImagePath(const QString &path);
};

#endif // MKGRAPHICSVECGRAPH_H
