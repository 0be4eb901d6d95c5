/*
 * Edits an item's hatch fill (type, spacing, angle and border) in the property panel. setItem
 * loads the item's MkFillParam into the form while setAccepted is false. Each slot then reads the
 * item's current param, changes one field and passes it to applyParam. applyParam sets it on the
 * item and records an MkFillCommand holding the old and new param. A value equal to the stored one
 * adds no undo step.
 */
#include "MkWidgetItemFillEditor.h"
#include "ui_MkWidgetItemFillEditor.h"

#include "MkAbstractGraphicsItem.h"
#include "MkFillCommand.h"
#include "MkFillParam.h"
#include "MkUntouchedFields.h"

#include <QEvent>
#include <QListView>

MkWidgetItemFillEditor::MkWidgetItemFillEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
    , ui(new Ui::MkWidgetItemFillEditor)
    , untouched(new MkUntouchedFields(this))
{
    ui->setupUi(this);
    ui->fillType->setView(new QListView(ui->fillType));
    retranslate();
}

MkWidgetItemFillEditor::~MkWidgetItemFillEditor()
{
    delete ui;
}

void MkWidgetItemFillEditor::retranslate()
{
    // Only activated() reaches the item, so refilling changes nothing.
    const int index = ui->fillType->currentIndex();
    // clear() drops the current index to -1, so the index is read first and put back after the new
    // texts.
    ui->fillType->clear();
    ui->fillType->addItems({tr("Line"), tr("ULine"), tr("None")});
    ui->fillType->setCurrentIndex(index);
}

bool MkWidgetItemFillEditor::setItem(MkAbstractGraphicsItem *item)
{
    setAccepted(false);
    if (!item)
        return MkAbstractItemPropertyEditor::setItem(nullptr);
    load(item->getFillParam());
    setAccepted(true);
    return MkAbstractItemPropertyEditor::setItem(item);
}

void MkWidgetItemFillEditor::load(const MkFillParam &param)
{
    // setCurrentIndex can raise currentIndexChanged but never activated, so loading does not reach
    // on_fillType_activated.
    ui->fillType->setCurrentIndex(param.fillType);
    const QList<QPair<QDoubleSpinBox *, double>> values = {{ui->spac, param.spac}, {ui->angle, param.angle}};
    for (const auto &value : values) {
        const QSignalBlocker blocker(value.first);
        value.first->setValue(value.second);
        // The flag is true when the box cannot show the stored value exactly, e.g. 0.125 in a box
        // with two decimals shows 0.13; the slots ask keeps() before writing the box back.
        untouched->load(value.first, value.first->value() != value.second);
    }
    // setChecked does not emit clicked, so loading never reaches on_isEnableBorder_clicked.
    ui->isEnableBorder->setChecked(param.isEnableBorder);
}

void MkWidgetItemFillEditor::on_fillType_activated(int index)
{
    if (!item())
        return;
    MkFillParam param = item()->getFillParam();
    // Choosing the type already stored adds no undo step.
    if (index == param.fillType)
        return;
    param.fillType = index;
    applyParam(param);
}

void MkWidgetItemFillEditor::on_spac_editingFinished()
{
    if (!item() || untouched->keeps(ui->spac))
        return;
    MkFillParam param = item()->getFillParam();
    // A stored 0 equals only an entered 0.
    if (qFuzzyCompare(ui->spac->value(), param.spac))
        return;
    param.spac = ui->spac->value();
    applyParam(param);
}

void MkWidgetItemFillEditor::on_angle_editingFinished()
{
    if (!item() || untouched->keeps(ui->angle))
        return;
    MkFillParam param = item()->getFillParam();
    if (qFuzzyCompare(ui->angle->value(), param.angle))
        return;
    param.angle = ui->angle->value();
    applyParam(param);
}

void MkWidgetItemFillEditor::on_isEnableBorder_clicked(bool checked)
{
    if (!item())
        return;
    MkFillParam param = item()->getFillParam();
    if (checked == param.isEnableBorder)
        return;
    param.isEnableBorder = checked;
    applyParam(param);
}

void MkWidgetItemFillEditor::applyParam(const MkFillParam &param)
{
    // Callers have checked item(); isAccepted() is false from the start of setItem until it has
    // loaded an item, and stays false for a null item.
    if (!isAccepted())
        return;
    // The old param is read before setFillParam, so the command holds the values from both before
    // and after the change.
    const MkFillParam old = item()->getFillParam();
    item()->setFillParam(param);
    record(new MkFillCommand(item(), scene(), old, param));
}

void MkWidgetItemFillEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
        return;
    }
    MkAbstractItemPropertyEditor::changeEvent(event);
}
