#ifndef MKWIDGETITEMFILLEDITOR_H
#define MKWIDGETITEMFILLEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

// The hatch-fill editor of the property panel's fill group.
class MkWidgetItemFillEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemFillEditor(QWidget *parent = nullptr);
    ~MkWidgetItemFillEditor() override;
};

#endif // MKWIDGETITEMFILLEDITOR_H
