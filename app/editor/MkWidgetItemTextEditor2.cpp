#include "MkWidgetItemTextEditor2.h"

MkWidgetItemTextEditor2::MkWidgetItemTextEditor2(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
{
}

MkWidgetItemTextEditor2::~MkWidgetItemTextEditor2() = default;
