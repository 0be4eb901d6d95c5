#include "MkWidgetItemRectEditor.h"

MkWidgetItemRectEditor::MkWidgetItemRectEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
{
}

MkWidgetItemRectEditor::~MkWidgetItemRectEditor() = default;
