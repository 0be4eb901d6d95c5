/*
 * Edits a polygon item's side count. setItem loads the count into the spin box under a signal
 * blocker and accepts only a polygon. A finished entry sets the count on the item, and it records
 * an MkPolygonCommand only when the item's count actually changed.
 */
#include "MkWidgetItemPolygonEditor.h"
#include "ui_MkWidgetItemPolygonEditor.h"

#include "MkGraphicsPolygonItem.h"
#include "MkPolygonCommand.h"
#include "MkUntouchedFields.h"

#include <QEvent>

MkWidgetItemPolygonEditor::MkWidgetItemPolygonEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
    , ui(new Ui::MkWidgetItemPolygonEditor)
    , untouched(new MkUntouchedFields(this))
{
    ui->setupUi(this);
}

MkWidgetItemPolygonEditor::~MkWidgetItemPolygonEditor()
{
    delete ui;
}

bool MkWidgetItemPolygonEditor::setItem(MkAbstractGraphicsItem *item)
{
    setAccepted(false);
    polygonItem = dynamic_cast<MkGraphicsPolygonItem *>(item);
    if (polygonItem) {
        const QSignalBlocker blocker(ui->sideCount);
        ui->sideCount->setValue(polygonItem->getSideCount());
        // True when the box's range changes the stored count on display.
        untouched->load(ui->sideCount, ui->sideCount->value() != polygonItem->getSideCount());
        setAccepted(true);
    }
    return MkAbstractItemPropertyEditor::setItem(item);
}

void MkWidgetItemPolygonEditor::on_sideCount_editingFinished()
{
    if (!isAccepted() || !polygonItem || untouched->keeps(ui->sideCount))
        return;
    // Recorded as entered: the item raises a count below 3 itself.
    const int count = ui->sideCount->value();
    const int old = polygonItem->getSideCount();
    polygonItem->setSideCount(count);
    // A count the item keeps as it was changes nothing.
    if (polygonItem->getSideCount() != old)
        record(new MkPolygonCommand(polygonItem, scene(), old, count));
}

void MkWidgetItemPolygonEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    MkAbstractItemPropertyEditor::changeEvent(event);
}
