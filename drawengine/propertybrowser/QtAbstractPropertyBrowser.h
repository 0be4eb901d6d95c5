#ifndef QTABSTRACTPROPERTYBROWSER_H
#define QTABSTRACTPROPERTYBROWSER_H

#include "MkDrawEngineLibGlobal.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QtBrowserItem;
class QtProperty;
class QtVariantEditorFactory;
class QtVariantPropertyManager;

// Base of the browsers: keeps the top-level properties and one item per place
// a property is shown, follows the managers' changes and asks the factory set
// for a manager for editors. A subclass draws the items.
class MKDRAWENGINELIB_EXPORT QtAbstractPropertyBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit QtAbstractPropertyBrowser(QWidget *parent = nullptr);
    ~QtAbstractPropertyBrowser() override;

    // The top-level properties, in order.
    QList<QtProperty *> properties() const;
    QList<QtBrowserItem *> topLevelItems() const;
    QtBrowserItem *topLevelItem(QtProperty *property) const;
    QList<QtBrowserItem *> items(QtProperty *property) const;
    void clear();

    void setFactoryForManager(QtVariantPropertyManager *manager, QtVariantEditorFactory *factory);

    QtBrowserItem *currentItem() const;
    void setCurrentItem(QtBrowserItem *item);

public slots:
    // Null when the property is shown at the top level already.
    QtBrowserItem *addProperty(QtProperty *property);
    QtBrowserItem *insertProperty(QtProperty *property, QtProperty *afterProperty);
    void removeProperty(QtProperty *property);

signals:
    void currentItemChanged(QtBrowserItem *item);

protected:
    virtual void itemInserted(QtBrowserItem *item, QtBrowserItem *afterItem) = 0;
    virtual void itemRemoved(QtBrowserItem *item) = 0;
    virtual void itemChanged(QtBrowserItem *item) = 0;
    // An editor from the factory set for the property's manager, or null.
    virtual QWidget *createEditor(QtProperty *property, QWidget *parent);
    // Deletes every item without telling the subclass (for destructors).
    void dropItems();

private:
    void watch(QtVariantPropertyManager *manager);
    QtBrowserItem *createItem(QtProperty *property, QtBrowserItem *parent, QtBrowserItem *after);
    void deleteItem(QtBrowserItem *item, bool tell);
    void slotPropertyInserted(QtProperty *property, QtProperty *parent, QtProperty *after);
    void slotPropertyRemoved(QtProperty *property, QtProperty *parent);
    void slotPropertyChanged(QtProperty *property);
    void slotPropertyDestroyed(QtProperty *property);

    QList<QtBrowserItem *> topItems;
    QHash<QtProperty *, QList<QtBrowserItem *>> itemsOf;
    QHash<QtVariantPropertyManager *, QPointer<QtVariantEditorFactory>> factories;
    QtBrowserItem *current = nullptr;
};

#endif // QTABSTRACTPROPERTYBROWSER_H
