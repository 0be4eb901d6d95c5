#include "MkObjectTreeWidget.h"

#include <QEvent>
#include <QStandardItemModel>

MkObjectTreeWidget::MkObjectTreeWidget(QWidget *parent)
    : QTreeView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

MkObjectTreeWidget::~MkObjectTreeWidget() = default;

void MkObjectTreeWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        if (auto *standardModel = qobject_cast<QStandardItemModel *>(model()))
            standardModel->setHorizontalHeaderLabels({tr("id"), tr("text"), tr("shape")});
        return;
    }
    QTreeView::changeEvent(event);
}
