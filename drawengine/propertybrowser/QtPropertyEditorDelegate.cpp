/*
 * Draws each browser row with grid lines and enlarges its size hint. Editor creation for the value
 * column is handed to the tree browser, which maps the index to a property.
 */
#include "QtPropertyEditorDelegate.h"

#include "QtTreePropertyBrowser.h"

#include <QApplication>
#include <QPainter>

QtPropertyEditorDelegate::QtPropertyEditorDelegate(QtTreePropertyBrowser *browser, QObject *parent)
    : QStyledItemDelegate(parent), browser(browser)
{
}

QtPropertyEditorDelegate::~QtPropertyEditorDelegate() = default;

QWidget *QtPropertyEditorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                const QModelIndex &index) const
{
    // Column 0 holds the name and never gets an editor.
    if (index.column() != 1)
        return nullptr;
    QWidget *editor = browser->createEditorFor(index, parent);
    // Filling the background hides the cell text painted under the editor.
    if (editor)
        editor->setAutoFillBackground(true);
    return editor;
}

void QtPropertyEditorDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                    const QModelIndex &) const
{
    // One pixel shorter than the cell, so the bottom grid line drawn by paint stays visible.
    editor->setGeometry(option.rect.adjusted(0, 0, 0, -1));
}

void QtPropertyEditorDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QColor grid = QColor::fromRgba(
            uint(QApplication::style()->styleHint(QStyle::SH_Table_GridLineColor, &option)));
    painter->save();
    painter->setPen(QPen(grid));
    painter->drawLine(option.rect.x(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
    // Only the name column draws a right edge, which separates it from the value.
    if (index.column() == 0)
        painter->drawLine(option.rect.right(), option.rect.y(), option.rect.right(), option.rect.bottom());
    painter->restore();
}

QSize QtPropertyEditorDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Adds 3 to the width and 20 to the height; a hint of 100x18 becomes 103x38.
    return QStyledItemDelegate::sizeHint(option, index) + QSize(3, 20);
}
