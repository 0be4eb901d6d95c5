/*
 * Sets up the rectangle page's generated form in the constructor and deletes it in the destructor;
 * nothing else happens here.
 */
#include "MkWidgetItemRectangleEditor.h"
#include "ui_MkWidgetItemRectangleEditor.h"

MkWidgetItemRectangleEditor::MkWidgetItemRectangleEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
    , ui(new Ui::MkWidgetItemRectangleEditor)
{
    ui->setupUi(this);
}

MkWidgetItemRectangleEditor::~MkWidgetItemRectangleEditor()
{
    delete ui;
}
