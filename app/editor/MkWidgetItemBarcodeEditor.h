#ifndef MKWIDGETITEMBARCODEEDITOR_H
#define MKWIDGETITEMBARCODEEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

// The barcode page of the property panel. The panel hands it the item,
// the undo stack and the scene when it shows the page, then updateFromItem
// loads the form.
class MkWidgetItemBarcodeEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemBarcodeEditor(QWidget *parent = nullptr);
    ~MkWidgetItemBarcodeEditor() override;

    // Loads the form from the item handed last.
    void updateFromItem();
};

#endif // MKWIDGETITEMBARCODEEDITOR_H
