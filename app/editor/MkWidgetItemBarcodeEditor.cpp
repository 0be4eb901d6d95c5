/*
 * Property page for a barcode item. updateFromItem shows the item's parameters in the type list,
 * three size fields and two check boxes. Every edit of these goes through change, which sets the
 * edited copy on the item and records the before and after parameters as one MkBarCodeCommand. The
 * page follows the undo stack: each index change reloads it, so undo and redo show the item's
 * current settings. The code's text is edited by the embedded text block widget_3, which shares
 * the page's scene and undo stack.
 */
#include "MkWidgetItemBarcodeEditor.h"
#include "ui_MkWidgetItemBarcodeEditor.h"

#include "MkBarCodeCommand.h"
#include "MkBarCodeParam.h"
#include "MkBarCodeShape.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkIntValidator.h"
#include "MkUntouchedFields.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QListView>
#include <QUndoStack>

namespace {
// Plain decimal numbers within the range: the keypad shows the range and
// refuses what is outside it; typed, a number below the bottom may still
// be on its way ("0" of "0.35").
QDoubleValidator *sizeValidator(double bottom, double top, int decimals, QObject *parent)
{
    auto *validator = new QDoubleValidator(bottom, top, decimals, parent);
    validator->setNotation(QDoubleValidator::StandardNotation);
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    validator->setLocale(plain);
    return validator;
}
} // namespace

MkWidgetItemBarcodeEditor::MkWidgetItemBarcodeEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
    , ui(new Ui::MkWidgetItemBarcodeEditor)
    , untouched(new MkUntouchedFields(this))
{
    ui->setupUi(this);
    // Connecting by name finds the text block's own lineEdit first.
    disconnect(ui->widget_3->findChild<QLineEdit *>(QStringLiteral("lineEdit")), &QLineEdit::editingFinished, this,
               &MkWidgetItemBarcodeEditor::on_lineEdit_editingFinished);
    // UniqueConnection adds nothing if this field is already joined to the slot, so the slot runs
    // once per edit.
    connect(ui->lineEdit, &QLineEdit::editingFinished, this, &MkWidgetItemBarcodeEditor::on_lineEdit_editingFinished,
            Qt::UniqueConnection);
    for (QLineEdit *size : {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3})
        setDigitsOnly(size);
    ui->lineEdit->setValidator(sizeValidator(MkBarCodeShape::MinHeight, MkBarCodeShape::MaxHeight, 2, this));
    ui->lineEdit_2->setValidator(
        sizeValidator(MkBarCodeShape::MinModuleWidth, MkBarCodeShape::MaxModuleWidth, 3, this));
    // The font size is an integer from 0 to MaxFontSize.
    setIntValidator(ui->lineEdit_3, 0, MkBarCodeShape::MaxFontSize, this);
    ui->comboBox->setView(new QListView(ui->comboBox));
    // Blocking the list means filling it at construction calls no slot and changes no item.
    const QSignalBlocker blocker(ui->comboBox);
    fillTypes();
}

MkWidgetItemBarcodeEditor::~MkWidgetItemBarcodeEditor()
{
    delete ui;
}

void MkWidgetItemBarcodeEditor::fillTypes()
{
    // The index is kept across the refill. At construction it is -1, so the list starts with no
    // entry chosen.
    const int index = ui->comboBox->currentIndex();
    ui->comboBox->clear();
    ui->comboBox->addItems({tr("128 Code Auto"), tr("128 Code A"), tr("128 Code B"), tr("128 Code C"), tr("39 Code"),
                            tr("93 Code"), tr("EAN 13 Code"), tr("PDF 417 Code")});
    ui->comboBox->setCurrentIndex(index);
}

MkGraphicsBarCodeItem *MkWidgetItemBarcodeEditor::barcode() const
{
    auto *code = dynamic_cast<MkGraphicsBarCodeItem *>(item());
    // An item outside a scene counts as no barcode, so neither loading nor editing touches it.
    return code && code->scene() ? code : nullptr;
}

void MkWidgetItemBarcodeEditor::updateFromItem()
{
    // The page stays unaccepted unless a barcode in a scene is loaded.
    setAccepted(false);
    if (!item())
        return;
    ui->widget_3->setItem(item());
    MkGraphicsBarCodeItem *code = barcode();
    if (!code)
        return;
    // Loading writes nothing back to the item.
    const MkBarCodeParam param = code->BarCodeParam();
    // Blocking these keeps setting them from firing change; setText on the fields emits no
    // editingFinished in any case.
    const QSignalBlocker type(ui->comboBox), reverse(ui->checkBox), text(ui->checkBox_2);
    ui->comboBox->setCurrentIndex(param.type);
    const QList<QPair<QLineEdit *, double>> sizes = {{ui->lineEdit, param.height}, {ui->lineEdit_2, param.moduleWidth}};
    for (const auto &size : sizes) {
        // The value is shown with up to six significant digits. For example, 0.1234567 shows as
        // 0.123457, reads back different and is loaded as untouched, so finishing the field
        // without an edit writes nothing.
        size.first->setText(QString::number(size.second, 'g', 6));
        untouched->load(size.first, size.first->text().toDouble() != size.second);
    }
    ui->lineEdit_3->setText(QString::number(param.fontSize));
    ui->checkBox->setChecked(param.reverse);
    ui->checkBox_2->setChecked(param.displayText);
    setAccepted(true);
}

void MkWidgetItemBarcodeEditor::setScene(QGraphicsScene *scene)
{
    ui->widget_3->setScene(scene);
    MkAbstractItemPropertyEditor::setScene(scene);
}

void MkWidgetItemBarcodeEditor::setUndoStack(QUndoStack *stack)
{
    // The code's text is recorded on the same stack.
    ui->widget_3->setUndoStack(stack);
    // Dropping the connection to the old stack means a replaced stack no longer reloads this page.
    if (undoStack() && undoStack() != stack)
        disconnect(undoStack(), nullptr, this, nullptr);
    // Undo and redo show the code's settings as they are then.
    if (stack)
        connect(stack, &QUndoStack::indexChanged, this, &MkWidgetItemBarcodeEditor::updateFromItem,
                Qt::UniqueConnection);
    MkAbstractItemPropertyEditor::setUndoStack(stack);
}

void MkWidgetItemBarcodeEditor::change(const std::function<void(MkBarCodeParam &)> &edit)
{
    MkGraphicsBarCodeItem *code = barcode();
    if (!code)
        return;
    // The item may not take wanted as given, so after is read back from it, and only a real
    // difference from before is recorded.
    const MkBarCodeParam before = code->BarCodeParam();
    MkBarCodeParam wanted = before;
    edit(wanted);
    code->setBarCodeParam(wanted);
    // What the item took, which redo gives again.
    const MkBarCodeParam after = code->BarCodeParam();
    if (after == before)
        return;
    if (!record(new MkBarCodeCommand(code, scene(), before, after)))
        edited();
}

void MkWidgetItemBarcodeEditor::on_comboBox_currentIndexChanged(int index)
{
    // A cleared list reports -1, which is no type.
    if (index < 0)
        return;
    change([index](MkBarCodeParam &param) { param.type = index; });
}

// A field's signal comes only with a number in its range.
void MkWidgetItemBarcodeEditor::on_lineEdit_editingFinished()
{
    // A field still kept untouched, or text outside the validator's range, writes nothing. For
    // example, "0" typed on the way to "0.35" is below the bottom and is refused here.
    if (untouched->keeps(ui->lineEdit) || !ui->lineEdit->hasAcceptableInput())
        return;
    const double height = ui->lineEdit->text().toDouble();
    change([height](MkBarCodeParam &param) { param.height = height; });
}

void MkWidgetItemBarcodeEditor::on_lineEdit_2_editingFinished()
{
    if (untouched->keeps(ui->lineEdit_2) || !ui->lineEdit_2->hasAcceptableInput())
        return;
    const double width = ui->lineEdit_2->text().toDouble();
    change([width](MkBarCodeParam &param) { param.moduleWidth = width; });
}

void MkWidgetItemBarcodeEditor::on_lineEdit_3_editingFinished()
{
    // The font size has no untouched check: a finished edit writes whatever integer is shown.
    if (!ui->lineEdit_3->hasAcceptableInput())
        return;
    const int size = ui->lineEdit_3->text().toInt();
    change([size](MkBarCodeParam &param) { param.fontSize = size; });
}

void MkWidgetItemBarcodeEditor::on_checkBox_stateChanged(int)
{
    // stateChanged also fires from setChecked, which is why updateFromItem blocks both boxes while
    // loading.
    const bool reverse = ui->checkBox->isChecked();
    change([reverse](MkBarCodeParam &param) { param.reverse = reverse; });
}

void MkWidgetItemBarcodeEditor::on_checkBox_2_stateChanged(int)
{
    const bool display = ui->checkBox_2->isChecked();
    change([display](MkBarCodeParam &param) { param.displayText = display; });
}

void MkWidgetItemBarcodeEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The refill keeps the current type index, and blocking the list means it records no
        // change.
        const QSignalBlocker blocker(ui->comboBox);
        fillTypes();
        return;
    }
    MkAbstractItemPropertyEditor::changeEvent(event);
}
