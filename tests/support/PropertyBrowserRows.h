#ifndef PROPERTYBROWSERROWS_H
#define PROPERTYBROWSERROWS_H

// Finding the rows of a tree property browser and opening their editors as a
// user does, for the tests of the property panel.

#include "QtBrowserItem.h"
#include "QtPropertyEditorView.h"
#include "QtTreePropertyBrowser.h"
#include "QtVariantProperty.h"

#include <QStringList>

namespace PropertyBrowserRows {

inline QtBrowserItem *childNamed(const QList<QtBrowserItem *> &items, const QString &name)
{
    for (QtBrowserItem *item : items) {
        if (item->property()->propertyName() == name)
            return item;
    }
    return nullptr;
}

// The top-level row of that name, or a row below it: row(browser, "fillParam", "spac").
inline QtBrowserItem *row(QtAbstractPropertyBrowser *browser, const QString &name, const QString &subName = QString())
{
    QtBrowserItem *item = childNamed(browser->topLevelItems(), name);
    if (item && !subName.isEmpty())
        item = childNamed(item->children(), subName);
    return item;
}

inline QtVariantProperty *variant(QtBrowserItem *item)
{
    return item ? dynamic_cast<QtVariantProperty *>(item->property()) : nullptr;
}

inline QStringList names(const QList<QtBrowserItem *> &items)
{
    QStringList result;
    for (const QtBrowserItem *item : items)
        result << item->property()->propertyName();
    return result;
}

// Taps the row and returns the editor it opens in the value column.
template <typename Editor>
Editor *openEditor(QtTreePropertyBrowser *browser, QtBrowserItem *item)
{
    browser->editItem(item);
    auto *view = browser->findChild<QtPropertyEditorView *>();
    return view ? qobject_cast<Editor *>(view->itemWidget(view->currentItem(), 1)) : nullptr;
}

} // namespace PropertyBrowserRows

#endif // PROPERTYBROWSERROWS_H
