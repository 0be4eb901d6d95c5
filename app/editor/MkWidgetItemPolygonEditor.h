#ifndef MKWIDGETITEMPOLYGONEDITOR_H
#define MKWIDGETITEMPOLYGONEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

#include <QPointer>

class MkGraphicsPolygonItem;
class MkUntouchedFields;

namespace Ui {
class MkWidgetItemPolygonEditor;
}

// The polygon page of the property panel: the side count, each entry one
// undo step holding the value entered.
class MkWidgetItemPolygonEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemPolygonEditor(QWidget *parent = nullptr);
    ~MkWidgetItemPolygonEditor() override;

    bool setItem(MkAbstractGraphicsItem *item) override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_sideCount_editingFinished();

private:
    Ui::MkWidgetItemPolygonEditor *ui;
    MkUntouchedFields *untouched;
    QPointer<MkGraphicsPolygonItem> polygonItem;
};

#endif // MKWIDGETITEMPOLYGONEDITOR_H
