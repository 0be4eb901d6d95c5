/*
 * A read-only tree of a document's items that shows the shape column translated through a
 * delegate, and sets header labels and column widths on each new model and each language change.
 */
#include "MkObjectTreeWidget.h"

#include "MkDrawEngineLib.h"

#include <QEvent>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {
// Column 2 holds the shape type's registry name; it shows in the interface's language.
const int shapeColumn = 2;
const int textColumn = 1;

class ShapeNameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only the text shown is translated; the model keeps the registry name.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        return ShapeTypeDisplayName(QStyledItemDelegate::displayText(value, locale));
    }
};
} // namespace

MkObjectTreeWidget::MkObjectTreeWidget(QWidget *parent)
    : QTreeView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegateForColumn(shapeColumn, new ShapeNameDelegate(this));
}

MkObjectTreeWidget::~MkObjectTreeWidget() = default;

void MkObjectTreeWidget::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    nameColumns();
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Guards against models with fewer than two columns.
    if (header()->count() > textColumn)
        header()->setSectionResizeMode(textColumn, QHeaderView::Stretch);
}

void MkObjectTreeWidget::nameColumns()
{
    // Only a QStandardItemModel gets these labels; other models keep their own headers.
    if (auto *standardModel = qobject_cast<QStandardItemModel *>(model()))
        standardModel->setHorizontalHeaderLabels({tr("id"), tr("text"), tr("shape")});
}

void MkObjectTreeWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        nameColumns();
        // The shape names change their width.
        scheduleDelayedItemsLayout();
        // The language change is handled here and not passed on to QTreeView.
        return;
    }
    QTreeView::changeEvent(event);
}
