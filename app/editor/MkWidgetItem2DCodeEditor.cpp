#include "MkWidgetItem2DCodeEditor.h"

MkWidgetItem2DCodeEditor::MkWidgetItem2DCodeEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
{
}

MkWidgetItem2DCodeEditor::~MkWidgetItem2DCodeEditor() = default;
