#include "MkWidgetItemImageEditor.h"

MkWidgetItemImageEditor::MkWidgetItemImageEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
{
}

MkWidgetItemImageEditor::~MkWidgetItemImageEditor() = default;

void MkWidgetItemImageEditor::showTypePage(const QString &type)
{
    typePage = type;
}

QString MkWidgetItemImageEditor::shownTypePage() const
{
    return typePage;
}
