/*
 * A plain holder tying one shown property to its browser and parent item. The browser fills
 * childItems and deletes items; the item itself owns nothing.
 */
#include "QtBrowserItem.h"

QtBrowserItem::QtBrowserItem(QtAbstractPropertyBrowser *browser, QtProperty *property,
                             QtBrowserItem *parent)
    : owner(browser), shown(property), parentItem(parent)
{
}

QtBrowserItem::~QtBrowserItem() = default;

QtProperty *QtBrowserItem::property() const { return shown; }
QtBrowserItem *QtBrowserItem::parent() const { return parentItem; }
QList<QtBrowserItem *> QtBrowserItem::children() const { return childItems; }
QtAbstractPropertyBrowser *QtBrowserItem::browser() const { return owner; }
