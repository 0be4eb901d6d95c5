#ifndef MKWIDGETITEMRECTANGLEEDITOR_H
#define MKWIDGETITEMRECTANGLEEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

namespace Ui {
class MkWidgetItemRectangleEditor;
}

// The rectangle page of the property panel (rectangles and ellipses): an
// empty page; the fill and position-and-size groups edit them.
class MkWidgetItemRectangleEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemRectangleEditor(QWidget *parent = nullptr);
    ~MkWidgetItemRectangleEditor() override;

private:
    Ui::MkWidgetItemRectangleEditor *ui;
};

#endif // MKWIDGETITEMRECTANGLEEDITOR_H
