#ifndef MKWIDGETITEMRECTEDITOR_H
#define MKWIDGETITEMRECTEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

// The position-and-size editor of the property panel's rect group.
class MkWidgetItemRectEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemRectEditor(QWidget *parent = nullptr);
    ~MkWidgetItemRectEditor() override;
};

#endif // MKWIDGETITEMRECTEDITOR_H
