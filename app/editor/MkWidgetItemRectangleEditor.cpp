#include "MkWidgetItemRectangleEditor.h"

MkWidgetItemRectangleEditor::MkWidgetItemRectangleEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
{
}

MkWidgetItemRectangleEditor::~MkWidgetItemRectangleEditor() = default;
