#ifndef QTPROPERTYEDITORDELEGATE_H
#define QTPROPERTYEDITORDELEGATE_H

#include "MkDrawEngineLibGlobal.h"

#include <QStyledItemDelegate>

class QtTreePropertyBrowser;

// Draws the rows of a tree property browser with a grid, makes each row 20
// pixels higher than Qt's own hint and asks the browser for the editor of the
// value column.
class MKDRAWENGINELIB_EXPORT QtPropertyEditorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit QtPropertyEditorDelegate(QtTreePropertyBrowser *browser, QObject *parent = nullptr);
    ~QtPropertyEditorDelegate() override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Editors write into the manager themselves.
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
    void setEditorData(QWidget *, const QModelIndex &) const override {}

private:
    QtTreePropertyBrowser *browser;
};

#endif // QTPROPERTYEDITORDELEGATE_H
