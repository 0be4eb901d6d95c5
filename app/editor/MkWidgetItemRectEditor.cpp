/*
 * Shows an item's scene bounding rect in millimetres and moves or resizes the item through the
 * scene's resize frame. setItem converts the rect from pixels with MkCoord and loads the four
 * boxes under signal blockers. The X and Y boxes set the frame's position. The width and height
 * boxes set its rect and then call the frame's adjust steps in order. An edit equal to the current
 * value, or one made while the item is outside an MkGraphicsScene, changes nothing.
 */
#include "MkWidgetItemRectEditor.h"
#include "ui_MkWidgetItemRectEditor.h"

#include "MkAbstractGraphicsItem.h"
#include "MkCoord.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"
#include "MkUntouchedFields.h"

#include <QEvent>

MkWidgetItemRectEditor::MkWidgetItemRectEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
    , ui(new Ui::MkWidgetItemRectEditor)
    , untouched(new MkUntouchedFields(this))
{
    ui->setupUi(this);
    ui->checkBox->hide();
}

MkWidgetItemRectEditor::~MkWidgetItemRectEditor()
{
    delete ui;
}

bool MkWidgetItemRectEditor::setItem(MkAbstractGraphicsItem *item)
{
    // When the base does not take the item, the boxes keep their previous values.
    if (!MkAbstractItemPropertyEditor::setItem(item))
        return false;
    const MkCoord *coord = MkCoord::getInstance();
    const QRectF bounds = item->sceneBoundingRect();
    const QList<QPair<QDoubleSpinBox *, double>> values = {{ui->spinBoxX, bounds.x()},
                                                           {ui->spinBoxY, bounds.y()},
                                                           {ui->spinBoxWidth, bounds.width()},
                                                           {ui->spinBoxHeight, bounds.height()}};
    for (const auto &value : values) {
        const QSignalBlocker blocker(value.first);
        const double mm = coord->pix2mm(value.second);
        value.first->setValue(mm);
        // True when the box's range or decimals change the converted value on display.
        untouched->load(value.first, value.first->value() != mm);
    }
    return true;
}

MkGraphicsResizeItem *MkWidgetItemRectEditor::frame() const
{
    MkAbstractGraphicsItem *current = item();
    auto *documentScene = current ? qobject_cast<MkGraphicsScene *>(current->scene()) : nullptr;
    // The frame comes from the item's own scene; a scene of any other class gives null.
    return documentScene ? documentScene->getGraphicsResizeItem() : nullptr;
}

void MkWidgetItemRectEditor::move(QDoubleSpinBox *box, bool horizontal)
{
    MkGraphicsResizeItem *resizeItem = frame();
    if (!resizeItem || untouched->keeps(box))
        return;
    const double to = MkCoord::getInstance()->mm2pix(box->value());
    QPointF pos = resizeItem->pos();
    // The reference writes into the copy pos, which setPos then applies.
    double &coordinate = horizontal ? pos.rx() : pos.ry();
    if (qFuzzyCompare(to, coordinate))
        return;
    coordinate = to;
    resizeItem->setPos(pos);
}

void MkWidgetItemRectEditor::resize(QDoubleSpinBox *box, bool horizontal)
{
    MkGraphicsResizeItem *resizeItem = frame();
    if (!resizeItem || untouched->keeps(box))
        return;
    const double to = MkCoord::getInstance()->mm2pix(box->value());
    QRectF old = resizeItem->rect();
    if (qFuzzyCompare(to, horizontal ? old.width() : old.height()))
        return;
    // A zero side becomes 0.0001 before the rect is copied, so the old rect stored under
    // OldRectKey never has a zero side.
    if (old.width() == 0)
        old.setWidth(0.0001);
    if (old.height() == 0)
        old.setHeight(0.0001);
    QRectF rect = old;
    if (horizontal)
        rect.setWidth(to);
    else
        rect.setHeight(to);
    // The old rect is stored and beforeAdjust is called before setRect, so both see the size from
    // before this edit; updateChildSize and resizeFromChild then follow the new rect.
    resizeItem->setData(MkGraphicsResizeItem::OldRectKey, old);
    resizeItem->beforeAdjust();
    resizeItem->setRect(rect);
    resizeItem->updateChildSize();
    resizeItem->resizeFromChild();
}

void MkWidgetItemRectEditor::on_spinBoxX_editingFinished()
{
    move(ui->spinBoxX, true);
}

void MkWidgetItemRectEditor::on_spinBoxY_editingFinished()
{
    move(ui->spinBoxY, false);
}

void MkWidgetItemRectEditor::on_spinBoxWidth_editingFinished()
{
    resize(ui->spinBoxWidth, true);
}

void MkWidgetItemRectEditor::on_spinBoxHeight_editingFinished()
{
    resize(ui->spinBoxHeight, false);
}

void MkWidgetItemRectEditor::on_checkBox_clicked(bool)
{
}

void MkWidgetItemRectEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    MkAbstractItemPropertyEditor::changeEvent(event);
}
