#ifndef QTTREEPROPERTYBROWSER_H
#define QTTREEPROPERTYBROWSER_H

#include "QtAbstractPropertyBrowser.h"

#include <QHash>

class QtPropertyEditorView;
class QTreeWidgetItem;

// A browser that shows its properties as a two-column tree: the display name
// of each row, then its value. Groups are expanded; the current row shows
// the editor of its value; disabled rows show disabled.
class MKDRAWENGINELIB_EXPORT QtTreePropertyBrowser : public QtAbstractPropertyBrowser
{
    Q_OBJECT

public:
    explicit QtTreePropertyBrowser(QWidget *parent = nullptr);
    ~QtTreePropertyBrowser() override;

    int indentation() const;
    void setIndentation(int pixels);
    bool isExpanded(QtBrowserItem *item) const;
    void setExpanded(QtBrowserItem *item, bool expanded);
    // Makes the item current and opens the editor of its value.
    void editItem(QtBrowserItem *item);

protected:
    void itemInserted(QtBrowserItem *item, QtBrowserItem *afterItem) override;
    void itemRemoved(QtBrowserItem *item) override;
    void itemChanged(QtBrowserItem *item) override;

private:
    friend class QtPropertyEditorDelegate;
    QWidget *createEditorFor(const QModelIndex &index, QWidget *parent);
    void updateItem(QTreeWidgetItem *treeItem);
    void openEditor(QTreeWidgetItem *treeItem);
    void slotViewCurrentChanged(QTreeWidgetItem *treeItem, QTreeWidgetItem *previous);
    void slotBrowserCurrentChanged(QtBrowserItem *item);

    QtPropertyEditorView *view;
    QHash<QtBrowserItem *, QTreeWidgetItem *> treeItemOf;
    QHash<QTreeWidgetItem *, QtBrowserItem *> browserItemOf;
};

#endif // QTTREEPROPERTYBROWSER_H
