#include "MkWidgetItemPolygonEditor.h"

MkWidgetItemPolygonEditor::MkWidgetItemPolygonEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
{
}

MkWidgetItemPolygonEditor::~MkWidgetItemPolygonEditor() = default;
