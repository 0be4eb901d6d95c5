#include "MkWidgetItemFillEditor.h"

MkWidgetItemFillEditor::MkWidgetItemFillEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
{
}

MkWidgetItemFillEditor::~MkWidgetItemFillEditor() = default;
