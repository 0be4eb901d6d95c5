#ifndef QTBROWSERITEM_H
#define QTBROWSERITEM_H

#include "MkDrawEngineLibGlobal.h"

#include <QList>

class QtAbstractPropertyBrowser;
class QtProperty;

// One place where a browser shows a property: a property held by two groups
// has two items. The browser creates and deletes its items.
class MKDRAWENGINELIB_EXPORT QtBrowserItem
{
public:
    QtProperty *property() const;
    QtBrowserItem *parent() const;
    QList<QtBrowserItem *> children() const;
    QtAbstractPropertyBrowser *browser() const;

private:
    friend class QtAbstractPropertyBrowser;
    QtBrowserItem(QtAbstractPropertyBrowser *browser, QtProperty *property, QtBrowserItem *parent);
    ~QtBrowserItem();
    Q_DISABLE_COPY(QtBrowserItem)

    QtAbstractPropertyBrowser *owner;
    QtProperty *shown;
    QtBrowserItem *parentItem;
    QList<QtBrowserItem *> childItems;
};

#endif // QTBROWSERITEM_H
