#ifndef MKOBJECTTREEWIDGET_H
#define MKOBJECTTREEWIDGET_H

#include "MkDrawEngineLibGlobal.h"

#include <QTreeView>

// The list of a document's items, shown beside the canvas: id, text and
// shape, the shape in the interface's language. The id and the shape are
// shown whole; the text takes the room left.
class MKDRAWENGINELIB_EXPORT MkObjectTreeWidget : public QTreeView
{
    Q_OBJECT

public:
    explicit MkObjectTreeWidget(QWidget *parent = nullptr);
    ~MkObjectTreeWidget() override;

    void setModel(QAbstractItemModel *model) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void nameColumns();
};

#endif // MKOBJECTTREEWIDGET_H
