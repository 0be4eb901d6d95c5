#ifndef MKWIDGETITEMBARCODEEDITOR_H
#define MKWIDGETITEMBARCODEEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

#include <functional>

class MkGraphicsBarCodeItem;
struct MkBarCodeParam;
class MkUntouchedFields;

namespace Ui {
class MkWidgetItemBarcodeEditor;
}

// The barcode page of the property panel: the code's content through the
// text block, and its symbology, sizes, reversal and text line, each change
// one undo step. The sizes take only what the barcode library makes (the
// keypad shows and keeps their ranges). The panel hands it the item, the
// undo stack and the scene when it shows the page, then updateFromItem
// loads the form (again after every undo and redo); it keeps that item
// afterwards and never touches it outside every scene.
class MkWidgetItemBarcodeEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemBarcodeEditor(QWidget *parent = nullptr);
    ~MkWidgetItemBarcodeEditor() override;

    // Loads the form from the item handed last.
    void updateFromItem();
    // Also the text block's.
    void setScene(QGraphicsScene *scene) override;
    void setUndoStack(QUndoStack *stack) override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_comboBox_currentIndexChanged(int index);
    void on_lineEdit_editingFinished();
    void on_lineEdit_2_editingFinished();
    void on_lineEdit_3_editingFinished();
    void on_checkBox_stateChanged(int state);
    void on_checkBox_2_stateChanged(int state);

private:
    void fillTypes();
    // The held barcode while it is in a scene, else null.
    MkGraphicsBarCodeItem *barcode() const;
    // Changes the held barcode's settings as one undo step.
    void change(const std::function<void(MkBarCodeParam &)> &edit);

    Ui::MkWidgetItemBarcodeEditor *ui;
    MkUntouchedFields *untouched;
};

#endif // MKWIDGETITEMBARCODEEDITOR_H
