#include "MkWidgetItemBarcodeEditor.h"
#include "ui_MkWidgetItemBarcodeEditor.h"

#include "MkBarCodeParam.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkIntValidator.h"
#include "MkUntouchedFields.h"

#include <QEvent>
#include <QListView>

MkWidgetItemBarcodeEditor::MkWidgetItemBarcodeEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
    , ui(new Ui::MkWidgetItemBarcodeEditor)
    , untouched(new MkUntouchedFields(this))
{
    ui->setupUi(this);
    // Connecting by name finds the text block's own lineEdit first.
    disconnect(ui->widget_3->findChild<QLineEdit *>(QStringLiteral("lineEdit")), &QLineEdit::editingFinished, this,
               &MkWidgetItemBarcodeEditor::on_lineEdit_editingFinished);
    connect(ui->lineEdit, &QLineEdit::editingFinished, this, &MkWidgetItemBarcodeEditor::on_lineEdit_editingFinished,
            Qt::UniqueConnection);
    for (QLineEdit *size : {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3})
        setDigitsOnly(size);
    ui->comboBox->setView(new QListView(ui->comboBox));
    const QSignalBlocker blocker(ui->comboBox);
    fillTypes();
}

MkWidgetItemBarcodeEditor::~MkWidgetItemBarcodeEditor()
{
    delete ui;
}

void MkWidgetItemBarcodeEditor::fillTypes()
{
    const int index = ui->comboBox->currentIndex();
    ui->comboBox->clear();
    ui->comboBox->addItems({tr("128 Code Auto"), tr("128 Code A"), tr("128 Code B"), tr("128 Code C"), tr("39 Code"),
                            tr("93 Code"), tr("EAN 13 Code"), tr("PDF 417 Code")});
    ui->comboBox->setCurrentIndex(index);
}

MkGraphicsBarCodeItem *MkWidgetItemBarcodeEditor::barcode() const
{
    auto *code = dynamic_cast<MkGraphicsBarCodeItem *>(item());
    return code && code->scene() ? code : nullptr;
}

void MkWidgetItemBarcodeEditor::updateFromItem()
{
    if (!item())
        return;
    ui->widget_3->setItem(item());
    MkGraphicsBarCodeItem *code = barcode();
    if (!code)
        return;
    // Loading writes nothing back to the item.
    const MkBarCodeParam param = code->BarCodeParam();
    const QSignalBlocker type(ui->comboBox), reverse(ui->checkBox), text(ui->checkBox_2);
    ui->comboBox->setCurrentIndex(param.type);
    const QList<QPair<QLineEdit *, double>> sizes = {{ui->lineEdit, param.height}, {ui->lineEdit_2, param.moduleWidth}};
    for (const auto &size : sizes) {
        size.first->setText(QString::number(size.second, 'g', 6));
        untouched->load(size.first, size.first->text().toDouble() != size.second);
    }
    ui->lineEdit_3->setText(QString::number(param.fontSize));
    ui->checkBox->setChecked(param.reverse);
    ui->checkBox_2->setChecked(param.displayText);
}

void MkWidgetItemBarcodeEditor::on_comboBox_currentIndexChanged(int index)
{
    MkGraphicsBarCodeItem *code = barcode();
    if (!code || index < 0)
        return;
    code->setBarCodeType(BARCODE_TYPE(index));
    edited();
}

// Text that is no number stores 0.
void MkWidgetItemBarcodeEditor::on_lineEdit_editingFinished()
{
    MkGraphicsBarCodeItem *code = barcode();
    if (!code || untouched->keeps(ui->lineEdit))
        return;
    MkBarCodeParam param = code->BarCodeParam();
    param.height = ui->lineEdit->text().toDouble();
    code->setBarCodeParam(param);
    edited();
}

void MkWidgetItemBarcodeEditor::on_lineEdit_2_editingFinished()
{
    MkGraphicsBarCodeItem *code = barcode();
    if (!code || untouched->keeps(ui->lineEdit_2))
        return;
    MkBarCodeParam param = code->BarCodeParam();
    param.moduleWidth = ui->lineEdit_2->text().toDouble();
    code->setBarCodeParam(param);
    edited();
}

void MkWidgetItemBarcodeEditor::on_lineEdit_3_editingFinished()
{
    MkGraphicsBarCodeItem *code = barcode();
    if (!code)
        return;
    MkBarCodeParam param = code->BarCodeParam();
    param.fontSize = ui->lineEdit_3->text().toInt();
    code->setBarCodeParam(param);
    edited();
}

void MkWidgetItemBarcodeEditor::on_checkBox_stateChanged(int)
{
    MkGraphicsBarCodeItem *code = barcode();
    if (!code)
        return;
    MkBarCodeParam param = code->BarCodeParam();
    param.reverse = ui->checkBox->isChecked();
    code->setBarCodeParam(param);
    edited();
}

void MkWidgetItemBarcodeEditor::on_checkBox_2_stateChanged(int)
{
    MkGraphicsBarCodeItem *code = barcode();
    if (!code)
        return;
    MkBarCodeParam param = code->BarCodeParam();
    param.displayText = ui->checkBox_2->isChecked();
    code->setBarCodeParam(param);
    edited();
}

void MkWidgetItemBarcodeEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        const QSignalBlocker blocker(ui->comboBox);
        fillTypes();
        return;
    }
    MkAbstractItemPropertyEditor::changeEvent(event);
}
