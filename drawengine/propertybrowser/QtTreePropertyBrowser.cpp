/*
 * Mirrors the browser's items as QTreeWidgetItems in a QtPropertyEditorView. The base class calls
 * itemInserted, itemRemoved and itemChanged, and two hashes map each browser item to its tree item
 * and back. The current row is kept in step in both directions. Pressing or selecting a row opens
 * a persistent editor in its value column, which the delegate builds through createEditorFor.
 */
#include "QtTreePropertyBrowser.h"

#include "QtBrowserItem.h"
#include "QtProperty.h"
#include "QtPropertyDisplayName.h"
#include "QtPropertyEditorDelegate.h"
#include "QtPropertyEditorView.h"

#include <QHBoxLayout>
#include <QHeaderView>

QtTreePropertyBrowser::QtTreePropertyBrowser(QWidget *parent)
    : QtAbstractPropertyBrowser(parent), view(new QtPropertyEditorView(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);

    view->setColumnCount(2);
    view->setHeaderLabels({ tr("Property"), tr("Value") });
    view->header()->setSectionsMovable(false);
    view->header()->setSectionResizeMode(QHeaderView::Stretch);
    view->setAlternatingRowColors(true);
    // Only the edit key starts Qt's own editing; editors are normally opened by openEditor on a
    // press or a change of current row.
    view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view->setItemDelegate(new QtPropertyEditorDelegate(this, view));

    // The view's current row drives the browser's current item, and the browser's current item
    // drives the view, through the two slots.
    connect(view, &QTreeWidget::currentItemChanged, this, &QtTreePropertyBrowser::slotViewCurrentChanged);
    connect(view, &QTreeWidget::itemPressed, this, &QtTreePropertyBrowser::openEditor);
    connect(this, &QtAbstractPropertyBrowser::currentItemChanged, this,
            &QtTreePropertyBrowser::slotBrowserCurrentChanged);
}

QtTreePropertyBrowser::~QtTreePropertyBrowser()
{
    dropItems();
}

int QtTreePropertyBrowser::indentation() const
{
    return view->indentation();
}

void QtTreePropertyBrowser::setIndentation(int pixels)
{
    view->setIndentation(pixels);
}

bool QtTreePropertyBrowser::isExpanded(QtBrowserItem *item) const
{
    // An unknown item, including null, yields a null tree item and so false.
    const QTreeWidgetItem *treeItem = treeItemOf.value(item);
    return treeItem && treeItem->isExpanded();
}

void QtTreePropertyBrowser::setExpanded(QtBrowserItem *item, bool expanded)
{
    if (QTreeWidgetItem *treeItem = treeItemOf.value(item))
        treeItem->setExpanded(expanded);
}

void QtTreePropertyBrowser::editItem(QtBrowserItem *item)
{
    QTreeWidgetItem *treeItem = treeItemOf.value(item);
    if (!treeItem)
        return;
    setCurrentItem(item);
    openEditor(treeItem);
}

void QtTreePropertyBrowser::openEditor(QTreeWidgetItem *treeItem)
{
    // Disabled rows get no editor, and an editor that is already open is not reopened.
    if (treeItem && !treeItem->isDisabled() && !view->isPersistentEditorOpen(treeItem, 1))
        view->openPersistentEditor(treeItem, 1);
}

void QtTreePropertyBrowser::itemInserted(QtBrowserItem *item, QtBrowserItem *afterItem)
{
    // A null afterItem, or a null parent for a top-level item, gives null here; the new row then
    // goes first, directly under the view when it has no parent.
    QTreeWidgetItem *after = treeItemOf.value(afterItem);
    QTreeWidgetItem *parent = treeItemOf.value(item->parent());
    auto *treeItem = parent ? new QTreeWidgetItem(parent, after) : new QTreeWidgetItem(view, after);
    treeItemOf.insert(item, treeItem);
    browserItemOf.insert(treeItem, item);
    // browserItemOf must be filled before updateItem runs, because updateItem reads the property
    // through it.
    updateItem(treeItem);
    treeItem->setExpanded(true);
}

void QtTreePropertyBrowser::itemRemoved(QtBrowserItem *item)
{
    // take clears the forward entry, and deleting the tree item removes it from the view.
    QTreeWidgetItem *treeItem = treeItemOf.take(item);
    browserItemOf.remove(treeItem);
    delete treeItem;
}

void QtTreePropertyBrowser::itemChanged(QtBrowserItem *item)
{
    if (QTreeWidgetItem *treeItem = treeItemOf.value(item))
        updateItem(treeItem);
}

void QtTreePropertyBrowser::updateItem(QTreeWidgetItem *treeItem)
{
    const QtProperty *property = browserItemOf.value(treeItem)->property();
    const QString name = property->propertyName();
    treeItem->setText(0, translatedPropertyName(name));
    // Falls back to the untranslated name when no tool tip is set.
    treeItem->setToolTip(0, property->descriptionToolTip().isEmpty() ? name : property->descriptionToolTip());
    treeItem->setStatusTip(0, property->statusTip());
    treeItem->setWhatsThis(0, property->whatsThis());
    treeItem->setText(1, property->valueText());
    treeItem->setIcon(1, property->valueIcon());
    treeItem->setToolTip(1, property->valueText());

    // ItemIsEditable is never set; a disabled property also loses ItemIsEnabled.
    treeItem->setFlags(property->isEnabled() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsSelectable);
    // Closes an editor left open on a row that has just become disabled.
    if (treeItem->isDisabled() && view->isPersistentEditorOpen(treeItem, 1))
        view->closePersistentEditor(treeItem, 1);
    // Rows without a value get a midlight band across both columns.
    if (!property->hasValue()) {
        const QBrush band = view->palette().brush(QPalette::Midlight);
        treeItem->setBackground(0, band);
        treeItem->setBackground(1, band);
    }
}

QWidget *QtTreePropertyBrowser::createEditorFor(const QModelIndex &index, QWidget *parent)
{
    QTreeWidgetItem *treeItem = view->indexToItem(index);
    const QtBrowserItem *item = browserItemOf.value(treeItem);
    if (!item || treeItem->isDisabled())
        return nullptr;
    return createEditor(item->property(), parent);
}

void QtTreePropertyBrowser::slotViewCurrentChanged(QTreeWidgetItem *treeItem, QTreeWidgetItem *previous)
{
    // Closing the previous row's editor leaves at most one editor opened by this path.
    if (previous && view->isPersistentEditorOpen(previous, 1))
        view->closePersistentEditor(previous, 1);
    setCurrentItem(browserItemOf.value(treeItem));
    openEditor(treeItem);
}

void QtTreePropertyBrowser::slotBrowserCurrentChanged(QtBrowserItem *item)
{
    QTreeWidgetItem *treeItem = treeItemOf.value(item);
    // The check stops a round trip back into slotViewCurrentChanged when the view already shows
    // this row.
    if (view->currentItem() != treeItem)
        view->setCurrentItem(treeItem);
}
