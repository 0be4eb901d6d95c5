#ifndef MKWIDGETITEMRECTANGLEEDITOR_H
#define MKWIDGETITEMRECTANGLEEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

// The rectangle page of the property panel (rectangles and ellipses).
class MkWidgetItemRectangleEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemRectangleEditor(QWidget *parent = nullptr);
    ~MkWidgetItemRectangleEditor() override;
};

#endif // MKWIDGETITEMRECTANGLEEDITOR_H
