/*
 * Property page for a 2D-code item. setItem shows the item's parameters in five lists, a check box
 * and four number boxes. Each list change, check-box click or finished box edit builds a changed
 * copy of the parameters, and applyParam sets that copy on the item and records it as a command.
 * Acceptance gates recording: setItem and changeEvent clear it while they fill the widgets, so the
 * slots firing then change nothing. The mask list's entries depend on the code type, so showType
 * runs whenever the type changes.
 */
#include "MkWidgetItem2DCodeEditor.h"
#include "ui_MkWidgetItem2DCodeEditor.h"

#include "Mk2DCodeCommand.h"
#include "Mk2DCodeParam.h"
#include "MkGraphics2DCodeItem.h"
#include "MkUntouchedFields.h"

#include <QEvent>

namespace {
// The indexes of cbbType, in the order fillLists adds them; showType switches on them.
enum CodeType { QRCode = 0, DataMatrix = 1, Gs1DataMatrix = 2, AztecCode = 3, HanXinCode = 4, DotCode = 5 };

// Both ends are included: numbered("Mask", 0, 7) gives Mask0 to Mask7, eight names, and a from
// above to gives an empty list.
QStringList numbered(const QString &prefix, int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names.append(prefix + QString::number(i));
    return names;
}
} // namespace

MkWidgetItem2DCodeEditor::MkWidgetItem2DCodeEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
    , ui(new Ui::MkWidgetItem2DCodeEditor)
    , untouched(new MkUntouchedFields(this))
{
    ui->setupUi(this);
    fillLists();
}

MkWidgetItem2DCodeEditor::~MkWidgetItem2DCodeEditor()
{
    delete ui;
}

void MkWidgetItem2DCodeEditor::fillLists()
{
    // Index 0 is Default, so for QR index 1 is Mask0 and index 8 is Mask7; Han Xin has five
    // entries. Both lists are kept so cbbMask can be refilled when the type changes.
    qrMaskNames = QStringList{tr("Default")} + numbered(QStringLiteral("Mask"), 0, 7);
    hanXinMaskNames = QStringList{tr("Default")} + numbered(QStringLiteral("Mask"), 1, 4);
    ui->cbbType->clear();
    ui->cbbType->addItems({tr("QRCode"), tr("DataMatrix"), tr("GS1-DataMatrix"), tr("AztecCode"), tr("HanXinCode"),
                           tr("DotCode")});
    ui->cbbVersion->clear();
    // Index n picks version n for n from 1 to 10, and index 0 is Default.
    ui->cbbVersion->addItems(QStringList{tr("Default")} + numbered(QString(), 1, 10));
    ui->cbbMask->clear();
    ui->cbbMask->addItems(qrMaskNames);
    ui->cbbEcc->clear();
    ui->cbbEcc->addItems(QStringList{tr("Default")} + numbered(QString(), 1, 4));
    ui->cbbMode->clear();
    ui->cbbMode->addItems({tr("OutLine"), tr("Rectangle"), tr("Ellipse"), tr("Point"), tr("Line")});
}

bool MkWidgetItem2DCodeEditor::setItem(MkAbstractGraphicsItem *item)
{
    // An item that is not a 2D code leaves the page unaccepted, so none of its slots reach an
    // item.
    setAccepted(false);
    codeItem = dynamic_cast<MkGraphics2DCodeItem *>(item);
    if (codeItem) {
        load(codeItem->Get2DCodeParam());
        setAccepted(true);
    }
    // The text block gets the item even when it is not a 2D code.
    ui->textEditor->setItem(item);
    return MkAbstractItemPropertyEditor::setItem(item);
}

void MkWidgetItem2DCodeEditor::load(const Mk2DCodeParam &param)
{
    // The list slots run as for a choice, but record nothing until the
    // item is accepted. The type goes first: it sets the mask list.
    ui->cbbType->setCurrentIndex(param.type);
    ui->cbbVersion->setCurrentIndex(param.version);
    ui->cbbMask->setCurrentIndex(param.mask);
    ui->cbbEcc->setCurrentIndex(param.ecc);
    ui->cbbMode->setCurrentIndex(param.mode);
    ui->cbReversal->setChecked(param.reversal);
    // load is told whether the box shows something other than the item's value, such as a value
    // held to the box's range. While untouched keeps the box, its finished edit writes nothing.
    const QList<QPair<QSpinBox *, int>> counts = {
        {ui->sbDelete, param.del}, {ui->sbXMultiple, param.xMultiple}, {ui->sbYMultiple, param.yMultiple}};
    for (const auto &count : counts) {
        count.first->setValue(count.second);
        untouched->load(count.first, count.first->value() != count.second);
    }
    ui->dsbRatio->setValue(param.ratio);
    untouched->load(ui->dsbRatio, ui->dsbRatio->value() != param.ratio);
}

void MkWidgetItem2DCodeEditor::setScene(QGraphicsScene *scene)
{
    ui->textEditor->setScene(scene);
    MkAbstractItemPropertyEditor::setScene(scene);
}

void MkWidgetItem2DCodeEditor::setUndoStack(QUndoStack *stack)
{
    ui->textEditor->setUndoStack(stack);
    MkAbstractItemPropertyEditor::setUndoStack(stack);
}

void MkWidgetItem2DCodeEditor::applyParam(const Mk2DCodeParam &param)
{
    if (!isAccepted() || !codeItem)
        return;
    // Equal parameters record nothing, so a slot that fires with the value the item already has
    // adds no undo step.
    const Mk2DCodeParam old = codeItem->Get2DCodeParam();
    if (param == old)
        return;
    // The item takes the new parameters first; the command carries both old and new.
    codeItem->Set2DCodeParam(param);
    record(new Mk2DCodeCommand(codeItem, scene(), old, param));
}

// field points to an int member. For example, change(&Mk2DCodeParam::mask, 3) copies the item's
// parameters, sets mask to 3 and hands the copy to applyParam.
void MkWidgetItem2DCodeEditor::change(int Mk2DCodeParam::*field, int value)
{
    if (!codeItem)
        return;
    Mk2DCodeParam param = codeItem->Get2DCodeParam();
    param.*field = value;
    applyParam(param);
}

void MkWidgetItem2DCodeEditor::showType(int type)
{
    // Both lists start enabled, and each case disables what its type does not use; an unknown type
    // keeps both enabled.
    ui->cbbMask->setEnabled(true);
    ui->cbbEcc->setEnabled(true);
    switch (type) {
    case QRCode:
        // QR offers nine mask entries and Han Xin five; the other types leave the last list in
        // place.
        ui->cbbMask->clear();
        ui->cbbMask->addItems(qrMaskNames);
        break;
    case DataMatrix:
    case Gs1DataMatrix:
    case DotCode:
        ui->cbbMask->setEnabled(false);
        ui->cbbEcc->setEnabled(false);
        break;
    case AztecCode:
        ui->cbbMask->setEnabled(false);
        break;
    case HanXinCode:
        ui->cbbMask->clear();
        ui->cbbMask->addItems(hanXinMaskNames);
        break;
    default:
        break;
    }
}

void MkWidgetItem2DCodeEditor::showMode(int mode)
{
    // An index outside the five modes, such as -1 from a cleared list, leaves the boxes as they
    // are.
    if (mode < 0 || mode > 4)
        return;
    // Mode 0 is OutLine, the first entry fillLists adds to cbbMode.
    for (QWidget *box : {static_cast<QWidget *>(ui->dsbRatio), static_cast<QWidget *>(ui->sbXMultiple),
                         static_cast<QWidget *>(ui->sbYMultiple)})
        box->setEnabled(mode != 0);
}

// Refilling the mask list for QR Code or Han Xin Code records the mask
// twice more: none while the list is empty, then its first entry.
void MkWidgetItem2DCodeEditor::on_cbbType_currentIndexChanged(int index)
{
    // The type is recorded before showType refills the mask list, so the item already has the new
    // type when the mask changes are recorded.
    change(&Mk2DCodeParam::type, index);
    showType(index);
}

void MkWidgetItem2DCodeEditor::on_cbbVersion_currentIndexChanged(int index)
{
    change(&Mk2DCodeParam::version, index);
}

void MkWidgetItem2DCodeEditor::on_cbbMask_currentIndexChanged(int index)
{
    change(&Mk2DCodeParam::mask, index);
}

void MkWidgetItem2DCodeEditor::on_cbbEcc_currentIndexChanged(int index)
{
    change(&Mk2DCodeParam::ecc, index);
}

void MkWidgetItem2DCodeEditor::on_cbbMode_currentIndexChanged(int index)
{
    // The boxes are enabled or disabled even when no item is accepted.
    showMode(index);
    change(&Mk2DCodeParam::mode, index);
}

void MkWidgetItem2DCodeEditor::on_cbReversal_clicked(bool checked)
{
    if (!codeItem)
        return;
    // reversal is not an int member, so change cannot set it; the copy is edited here instead.
    Mk2DCodeParam param = codeItem->Get2DCodeParam();
    param.reversal = checked;
    applyParam(param);
}

void MkWidgetItem2DCodeEditor::on_sbDelete_editingFinished()
{
    // A box that untouched still keeps writes nothing; otherwise its value goes through change.
    if (!untouched->keeps(ui->sbDelete))
        change(&Mk2DCodeParam::del, ui->sbDelete->value());
}

void MkWidgetItem2DCodeEditor::on_dsbRatio_editingFinished()
{
    // The ratio is a double, so it is set here rather than through change.
    if (!codeItem || untouched->keeps(ui->dsbRatio))
        return;
    Mk2DCodeParam param = codeItem->Get2DCodeParam();
    param.ratio = ui->dsbRatio->value();
    applyParam(param);
}

void MkWidgetItem2DCodeEditor::on_sbXMultiple_editingFinished()
{
    if (!untouched->keeps(ui->sbXMultiple))
        change(&Mk2DCodeParam::xMultiple, ui->sbXMultiple->value());
}

void MkWidgetItem2DCodeEditor::on_sbYMultiple_editingFinished()
{
    if (!untouched->keeps(ui->sbYMultiple))
        change(&Mk2DCodeParam::yMultiple, ui->sbYMultiple->value());
}

void MkWidgetItem2DCodeEditor::on_btnAddText_clicked()
{
    emit sigCloneText();
}

// A language change refills the lists without reaching the item, then
// shows the item's values again.
void MkWidgetItem2DCodeEditor::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::LanguageChange) {
        MkAbstractItemPropertyEditor::changeEvent(event);
        return;
    }
    ui->retranslateUi(this);
    // The old acceptance is put back at the end, after the lists and values are restored.
    const bool wasAccepted = isAccepted();
    setAccepted(false);
    // The indexes are read before fillLists clears every list.
    const int type = ui->cbbType->currentIndex();
    const int mode = ui->cbbMode->currentIndex();
    const QList<QComboBox *> lists = {ui->cbbType, ui->cbbVersion, ui->cbbMask, ui->cbbEcc, ui->cbbMode};
    QList<int> indexes;
    for (QComboBox *list : lists)
        indexes.append(list->currentIndex());
    {
        // While the lists are blocked their slots do not fire, so showType and showMode are called
        // by hand with the saved type and mode.
        const QSignalBlocker t(ui->cbbType), v(ui->cbbVersion), m(ui->cbbMask), e(ui->cbbEcc), o(ui->cbbMode);
        fillLists();
        showType(type);
        showMode(mode);
        // showType has already refilled cbbMask for the saved type, so the mask index is restored
        // into the right list.
        for (int i = 0; i < lists.size(); ++i)
            lists[i]->setCurrentIndex(indexes[i]);
    }
    // With the signals no longer blocked, load puts the item's own values back, and the page is
    // still unaccepted, so nothing is recorded.
    if (codeItem)
        load(codeItem->Get2DCodeParam());
    setAccepted(wasAccepted);
}
