#ifndef MKJOBCHECK_H
#define MKJOBCHECK_H

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QString>

class MkAbstractGraphicsItem;
class MkItemCheckCache;
class QAbstractItemModel;

// Whether a job can be marked whole. The job's items are those a mark of
// the document takes (MkShapeManager::markItems, listed by the caller once
// for the whole mark) and, for a real mark, the image items handed over; the first that cannot be built (MkItemCheck)
// is named by its row in the object list and its type. With a cache, an
// item unchanged since it was last checked is not looked at again.
class MkJobCheck
{
    Q_DECLARE_TR_FUNCTIONS(MkJobCheck)

public:
    MkJobCheck(const QList<MkAbstractGraphicsItem *> &documentItems,
               const QList<QPointer<MkAbstractGraphicsItem>> &handedOver, bool realMark,
               QAbstractItemModel *objectList, MkItemCheckCache *cache = nullptr);

    QList<MkAbstractGraphicsItem *> items() const;
    // The pen numbers of the job's items, each once.
    QList<int> pens() const;
    // Why the job cannot be marked, naming its first item that cannot be
    // built; empty when it can. paintedOnly: items changed since their last
    // paint are not looked at.
    QString problem(bool paintedOnly) const;
    // The item's row in the object list, from 1; an item the list does not
    // hold (or, without a list, any item) is counted by its place in its
    // scene, bottom first.
    int row(MkAbstractGraphicsItem *item) const;

private:
    const QList<MkAbstractGraphicsItem *> &documentItems;
    const QList<QPointer<MkAbstractGraphicsItem>> &handedOver;
    bool realMark;
    QAbstractItemModel *objectList;
    MkItemCheckCache *cache;
};

#endif // MKJOBCHECK_H
