#ifndef MKOBJECTTREEWIDGET_H
#define MKOBJECTTREEWIDGET_H

#include "MkDrawEngineLibGlobal.h"

#include <QTreeView>

// The list of a document's items, shown beside the canvas.
class MKDRAWENGINELIB_EXPORT MkObjectTreeWidget : public QTreeView
{
    Q_OBJECT

public:
    explicit MkObjectTreeWidget(QWidget *parent = nullptr);
    ~MkObjectTreeWidget() override;

protected:
    void changeEvent(QEvent *event) override;
};

#endif // MKOBJECTTREEWIDGET_H
