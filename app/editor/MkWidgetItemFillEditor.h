#ifndef MKWIDGETITEMFILLEDITOR_H
#define MKWIDGETITEMFILLEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

struct MkFillParam;
class MkUntouchedFields;

namespace Ui {
class MkWidgetItemFillEditor;
}

// The hatch-fill editor of the property panel's fill group: every item has
// a fill. A change that differs from the item's value is applied at once
// and recorded as one undo step.
class MkWidgetItemFillEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemFillEditor(QWidget *parent = nullptr);
    ~MkWidgetItemFillEditor() override;

    bool setItem(MkAbstractGraphicsItem *item) override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_fillType_activated(int index);
    void on_spac_editingFinished();
    void on_angle_editingFinished();
    void on_isEnableBorder_clicked(bool checked);

private:
    void retranslate();
    void load(const MkFillParam &param);
    void applyParam(const MkFillParam &param);

    Ui::MkWidgetItemFillEditor *ui;
    MkUntouchedFields *untouched;
};

#endif // MKWIDGETITEMFILLEDITOR_H
