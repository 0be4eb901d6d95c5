/*
 * Keeps the tree of QtBrowserItem objects. topItems holds the top-level items in order, each
 * item's childItems holds its sub-items, and itemsOf maps each property to every item that shows
 * it, since one property can appear under several parents. createItem builds items recursively,
 * parent before children, and deleteItem removes them children first. Its tell flag decides
 * whether the subclass's itemRemoved and the currentItemChanged signal fire. The slots follow a
 * manager's inserts, removals, changes and destructions, so the tree stays in step with the
 * properties.
 */
#include "QtAbstractPropertyBrowser.h"

#include "QtBrowserItem.h"
#include "QtProperty.h"
#include "QtVariantEditorFactory.h"
#include "QtVariantPropertyManager.h"

QtAbstractPropertyBrowser::QtAbstractPropertyBrowser(QWidget *parent)
    : QWidget(parent)
{
}

QtAbstractPropertyBrowser::~QtAbstractPropertyBrowser()
{
    // Items are dropped without calling itemRemoved, because the subclass part of the object is
    // already destroyed by the time this destructor runs.
    dropItems();
}

QList<QtProperty *> QtAbstractPropertyBrowser::properties() const
{
    QList<QtProperty *> result;
    for (const QtBrowserItem *item : topItems)
        result.append(item->property());
    return result;
}

QList<QtBrowserItem *> QtAbstractPropertyBrowser::topLevelItems() const
{
    return topItems;
}

QtBrowserItem *QtAbstractPropertyBrowser::topLevelItem(QtProperty *property) const
{
    for (QtBrowserItem *item : topItems) {
        if (item->property() == property)
            return item;
    }
    return nullptr;
}

QList<QtBrowserItem *> QtAbstractPropertyBrowser::items(QtProperty *property) const
{
    return itemsOf.value(property);
}

void QtAbstractPropertyBrowser::clear()
{
    while (!topItems.isEmpty())
        deleteItem(topItems.last(), true);
}

void QtAbstractPropertyBrowser::setFactoryForManager(QtVariantPropertyManager *manager,
                                                     QtVariantEditorFactory *factory)
{
    if (!manager || !factory)
        return;
    // A second call for the same manager replaces its factory. The QPointer makes a destroyed
    // factory read as null in createEditor.
    factories.insert(manager, factory);
    factory->addPropertyManager(manager);
    watch(manager);
}

QtBrowserItem *QtAbstractPropertyBrowser::currentItem() const
{
    return current;
}

void QtAbstractPropertyBrowser::setCurrentItem(QtBrowserItem *item)
{
    // An item belonging to another browser is ignored; null clears the current item.
    if (item == current || (item && item->browser() != this))
        return;
    current = item;
    emit currentItemChanged(item);
}

QtBrowserItem *QtAbstractPropertyBrowser::addProperty(QtProperty *property)
{
    return insertProperty(property, topItems.isEmpty() ? nullptr : topItems.last()->property());
}

QtBrowserItem *QtAbstractPropertyBrowser::insertProperty(QtProperty *property, QtProperty *afterProperty)
{
    if (!property || topLevelItem(property))
        return nullptr;
    watch(property->propertyManager());
    // An afterProperty that is not at the top level gives a null after, so the item goes first.
    return createItem(property, nullptr, afterProperty ? topLevelItem(afterProperty) : nullptr);
}

void QtAbstractPropertyBrowser::removeProperty(QtProperty *property)
{
    if (QtBrowserItem *item = topLevelItem(property))
        deleteItem(item, true);
}

QWidget *QtAbstractPropertyBrowser::createEditor(QtProperty *property, QWidget *parent)
{
    QtVariantEditorFactory *factory = factories.value(property->propertyManager());
    return factory ? factory->createEditor(property, parent) : nullptr;
}

void QtAbstractPropertyBrowser::dropItems()
{
    while (!topItems.isEmpty())
        deleteItem(topItems.last(), false);
}

void QtAbstractPropertyBrowser::watch(QtVariantPropertyManager *manager)
{
    // UniqueConnection keeps a single connection when the same manager is watched again, which
    // happens on every insertProperty.
    connect(manager, &QtVariantPropertyManager::propertyInserted, this,
            &QtAbstractPropertyBrowser::slotPropertyInserted, Qt::UniqueConnection);
    connect(manager, &QtVariantPropertyManager::propertyRemoved, this,
            &QtAbstractPropertyBrowser::slotPropertyRemoved, Qt::UniqueConnection);
    connect(manager, &QtVariantPropertyManager::propertyChanged, this,
            &QtAbstractPropertyBrowser::slotPropertyChanged, Qt::UniqueConnection);
    connect(manager, &QtVariantPropertyManager::propertyDestroyed, this,
            &QtAbstractPropertyBrowser::slotPropertyDestroyed, Qt::UniqueConnection);
}

QtBrowserItem *QtAbstractPropertyBrowser::createItem(QtProperty *property, QtBrowserItem *parent,
                                                     QtBrowserItem *after)
{
    auto *item = new QtBrowserItem(this, property, parent);
    QList<QtBrowserItem *> &siblings = parent ? parent->childItems : topItems;
    // The item goes just after after, or at index 0 when after is null. For example, siblings [A,
    // B, C] with after B give index 2 and the list [A, B, X, C].
    siblings.insert(after ? siblings.indexOf(after) + 1 : 0, item);
    itemsOf[property].append(item);
    // The subclass is told before the children are made, so a parent is always shown before its
    // children. Each child goes after the previous one, keeping the order of subProperties.
    itemInserted(item, after);
    QtBrowserItem *previous = nullptr;
    const QList<QtProperty *> subs = property->subProperties();
    for (QtProperty *sub : subs)
        previous = createItem(sub, item, previous);
    return item;
}

void QtAbstractPropertyBrowser::deleteItem(QtBrowserItem *item, bool tell)
{
    // Children are removed first, from last to first, so the subclass never keeps a child whose
    // parent is already gone.
    while (!item->childItems.isEmpty())
        deleteItem(item->childItems.last(), tell);
    if (tell)
        itemRemoved(item);
    (item->parentItem ? item->parentItem->childItems : topItems).removeOne(item);
    QList<QtBrowserItem *> &shown = itemsOf[item->property()];
    shown.removeOne(item);
    // The key is removed with its last item, so items() returns empty and the hash holds no dead
    // keys.
    if (shown.isEmpty())
        itemsOf.remove(item->property());
    if (current == item) {
        current = nullptr;
        if (tell)
            emit currentItemChanged(nullptr);
    }
    delete item;
}

void QtAbstractPropertyBrowser::slotPropertyInserted(QtProperty *property, QtProperty *parent,
                                                     QtProperty *after)
{
    // The new sub-property is added under every item that shows parent, after the last child that
    // shows after, or first when there is none. A parent that is not shown gets nothing.
    const QList<QtBrowserItem *> parentItems = items(parent);
    for (QtBrowserItem *parentItem : parentItems) {
        QtBrowserItem *afterItem = nullptr;
        for (QtBrowserItem *child : qAsConst(parentItem->childItems)) {
            if (after && child->property() == after)
                afterItem = child;
        }
        createItem(property, parentItem, afterItem);
    }
}

void QtAbstractPropertyBrowser::slotPropertyRemoved(QtProperty *property, QtProperty *parent)
{
    const QList<QtBrowserItem *> parentItems = items(parent);
    for (QtBrowserItem *parentItem : parentItems) {
        for (QtBrowserItem *child : qAsConst(parentItem->childItems)) {
            if (child->property() == property) {
                // The loop stops right after the delete, which has just changed the list it walks.
                deleteItem(child, true);
                break;
            }
        }
    }
}

void QtAbstractPropertyBrowser::slotPropertyChanged(QtProperty *property)
{
    const QList<QtBrowserItem *> shown = items(property);
    for (QtBrowserItem *item : shown)
        itemChanged(item);
}

void QtAbstractPropertyBrowser::slotPropertyDestroyed(QtProperty *property)
{
    // itemsOf is read again on each pass because deleteItem shrinks the list and removes the key
    // when its last item goes.
    while (!itemsOf.value(property).isEmpty())
        deleteItem(itemsOf.value(property).last(), true);
}
