#include "MkWidgetItemLineEditor.h"

MkWidgetItemLineEditor::MkWidgetItemLineEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
{
}

MkWidgetItemLineEditor::~MkWidgetItemLineEditor() = default;
