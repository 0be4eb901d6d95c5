#include "QtPropertyEditorView.h"

#include <QHeaderView>
#include <QScrollBar>

namespace {
// A scroll area lays its scroll bar out by the bar's size hint; this bar's
// hint keeps to the width it is fixed at.
class FixedWidthScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

    QSize sizeHint() const override
    {
        QSize hint = QScrollBar::sizeHint();
        if (minimumWidth() == maximumWidth())
            hint.setWidth(minimumWidth());
        return hint;
    }
};
}

QtPropertyEditorView::QtPropertyEditorView(QWidget *parent)
    : QTreeWidget(parent)
{
    connect(header(), &QHeaderView::sectionDoubleClicked, this, &QTreeView::resizeColumnToContents);
    setVerticalScrollBar(new FixedWidthScrollBar(Qt::Vertical, this));
    verticalScrollBar()->setFixedWidth(200);
    setStyleSheet(QStringLiteral("QtPropertyEditorView::item{height:75px;}"));
}

QtPropertyEditorView::~QtPropertyEditorView() = default;
