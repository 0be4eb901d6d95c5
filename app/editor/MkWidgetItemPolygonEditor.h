#ifndef MKWIDGETITEMPOLYGONEDITOR_H
#define MKWIDGETITEMPOLYGONEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

// The polygon page of the property panel.
class MkWidgetItemPolygonEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemPolygonEditor(QWidget *parent = nullptr);
    ~MkWidgetItemPolygonEditor() override;
};

#endif // MKWIDGETITEMPOLYGONEDITOR_H
