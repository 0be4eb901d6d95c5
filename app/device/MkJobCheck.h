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
// for the whole mark) and, for a real mark of the whole document, the image
// items handed over; the first in the object list that cannot be built
// (MkItemCheck) is named by the number the list shows for it and its type.
// With a cache, an item unchanged since it was last checked is not looked
// at again.
class MkJobCheck
{
    Q_DECLARE_TR_FUNCTIONS(MkJobCheck)

public:
    // whole: documentItems are the whole document (no selection), so every
    // image item handed over is marked too.
    MkJobCheck(const QList<MkAbstractGraphicsItem *> &documentItems, bool whole,
               const QList<QPointer<MkAbstractGraphicsItem>> &handedOver, bool realMark,
               QAbstractItemModel *objectList, MkItemCheckCache *cache = nullptr);

    QList<MkAbstractGraphicsItem *> items() const;
    // The pen numbers of the job's items, each once.
    QList<int> pens() const;
    // Why the job cannot be marked, naming its first item that cannot be
    // built; empty when it can. paintedOnly: items changed since their last
    // paint are not looked at.
    QString problem(bool paintedOnly) const;
    // "item N of the object list (Type)": N the number the list shows for
    // the item, its shape's id (also for an item the list does not hold).
    QString itemName(MkAbstractGraphicsItem *item) const;
    // That N alone.
    int number(MkAbstractGraphicsItem *item) const;
    // Where the item stands in the object list, from 0; an item the list
    // does not hold comes after every listed one, by its place in its scene.
    int listPlace(MkAbstractGraphicsItem *item) const;

private:
    const QList<MkAbstractGraphicsItem *> &documentItems;
    bool whole;
    const QList<QPointer<MkAbstractGraphicsItem>> &handedOver;
    bool realMark;
    QAbstractItemModel *objectList;
    MkItemCheckCache *cache;
};

#endif // MKJOBCHECK_H
