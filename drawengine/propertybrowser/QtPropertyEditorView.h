#ifndef QTPROPERTYEDITORVIEW_H
#define QTPROPERTYEDITORVIEW_H

#include "MkDrawEngineLibGlobal.h"

#include <QTreeWidget>

// The tree of a tree property browser, sized for a finger: a 200-pixel wide
// vertical scroll bar and rows 75 pixels high, set by a style sheet that
// selects the view by its class name.
class MKDRAWENGINELIB_EXPORT QtPropertyEditorView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit QtPropertyEditorView(QWidget *parent = nullptr);
    ~QtPropertyEditorView() override;

    QTreeWidgetItem *indexToItem(const QModelIndex &index) const { return itemFromIndex(index); }
};

#endif // QTPROPERTYEDITORVIEW_H
