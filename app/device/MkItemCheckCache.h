#ifndef MKITEMCHECKCACHE_H
#define MKITEMCHECKCACHE_H

#include <QHash>
#include <QString>

class MkAbstractGraphicsItem;
class MkShapeBase;

// The items' check results (MkItemCheck::problem) a device keeps between
// marks: an item is looked at again only once its shape's revision or pen
// changed, so a repeat mark of an unchanged job checks nothing again. A
// dirty shape, or an item without one, is always looked at.
class MkItemCheckCache
{
public:
    QString problem(const MkAbstractGraphicsItem *item);
    // Starts a pass over a whole job; endPass() drops the items it did not see.
    void beginPass();
    void endPass();
    void clear();

private:
    struct Entry
    {
        const MkShapeBase *shape = nullptr;
        quint64 revision = 0;
        int penId = 0;
        quint64 pass = 0;
        QString problem;
    };
    QHash<const MkAbstractGraphicsItem *, Entry> entries;
    quint64 pass = 0;
    int seen = 0;  // entries looked up in this pass
};

#endif // MKITEMCHECKCACHE_H
