#include "QtPropertyEditorView.h"

#include <QHeaderView>
#include <QScrollBar>

QtPropertyEditorView::QtPropertyEditorView(QWidget *parent)
    : QTreeWidget(parent)
{
    connect(header(), &QHeaderView::sectionDoubleClicked, this, &QTreeView::resizeColumnToContents);
    verticalScrollBar()->setFixedWidth(200);
    setStyleSheet(QStringLiteral("QtPropertyEditorView::item{height:75px;}"));
}

QtPropertyEditorView::~QtPropertyEditorView() = default;
