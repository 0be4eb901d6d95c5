#include "MkWidgetItemBarcodeEditor.h"

MkWidgetItemBarcodeEditor::MkWidgetItemBarcodeEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
{
}

MkWidgetItemBarcodeEditor::~MkWidgetItemBarcodeEditor() = default;

void MkWidgetItemBarcodeEditor::updateFromItem()
{
}
