#ifndef MKWIDGETITEMRECTEDITOR_H
#define MKWIDGETITEMRECTEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

class MkGraphicsResizeItem;
class MkUntouchedFields;
class QDoubleSpinBox;

namespace Ui {
class MkWidgetItemRectEditor;
}

// The position-and-size editor of the property panel's rect group: the
// selection frame's position and size in millimetres. Entries act on the
// frame, which moves or resizes the selected items and records the change.
class MkWidgetItemRectEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemRectEditor(QWidget *parent = nullptr);
    ~MkWidgetItemRectEditor() override;

    // Shows the item's bounds in the scene, which the frame takes.
    bool setItem(MkAbstractGraphicsItem *item) override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_spinBoxX_editingFinished();
    void on_spinBoxY_editingFinished();
    void on_spinBoxWidth_editingFinished();
    void on_spinBoxHeight_editingFinished();
    void on_checkBox_clicked(bool checked);

private:
    // The scene's selection frame, when the item is in a document scene.
    MkGraphicsResizeItem *frame() const;
    void move(QDoubleSpinBox *box, bool horizontal);
    void resize(QDoubleSpinBox *box, bool horizontal);

    Ui::MkWidgetItemRectEditor *ui;
    MkUntouchedFields *untouched;
};

#endif // MKWIDGETITEMRECTEDITOR_H
