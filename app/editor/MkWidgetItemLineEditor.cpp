#include "MkWidgetItemLineEditor.h"
#include "ui_MkWidgetItemLineEditor.h"

#include "MkGraphicsLineItem.h"
#include "MkIntValidator.h"
#include "MkUntouchedFields.h"

#include <QEvent>

#include <cmath>

MkWidgetItemLineEditor::MkWidgetItemLineEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
    , ui(new Ui::MkWidgetItemLineEditor)
    , untouched(new MkUntouchedFields(this))
{
    ui->setupUi(this);
    setDigitsOnly(ui->lineEdit);
    setNumbersOnly(ui->lineEdit_2);
}

MkWidgetItemLineEditor::~MkWidgetItemLineEditor()
{
    delete ui;
}

bool MkWidgetItemLineEditor::setItem(MkAbstractGraphicsItem *item)
{
    lineItem = dynamic_cast<MkGraphicsLineItem *>(item);
    if (lineItem) {
        const QList<QPair<QLineEdit *, double>> values = {{ui->lineEdit, lineItem->length()},
                                                          {ui->lineEdit_2, lineItem->angle()}};
        for (const auto &value : values) {
            const QString text = QString::number(value.second, 'g', 6);
            value.first->setText(text);
            untouched->load(value.first, text.toDouble() != value.second);
        }
    }
    return MkAbstractItemPropertyEditor::setItem(item);
}

MkGraphicsLineItem *MkWidgetItemLineEditor::line() const
{
    return lineItem && lineItem->scene() ? lineItem.data() : nullptr;
}

bool MkWidgetItemLineEditor::read(QLineEdit *field, double &value) const
{
    if (untouched->keeps(field))
        return false;
    // Text that is no number reads as 0.
    value = field->text().toDouble();
    return std::isfinite(value);
}

void MkWidgetItemLineEditor::on_lineEdit_editingFinished()
{
    double length = 0;
    if (MkGraphicsLineItem *current = line())
        if (read(ui->lineEdit, length))
            current->setLength(length);
}

void MkWidgetItemLineEditor::on_lineEdit_2_editingFinished()
{
    double angle = 0;
    if (MkGraphicsLineItem *current = line())
        if (read(ui->lineEdit_2, angle))
            current->setAngle(angle);
}

void MkWidgetItemLineEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    MkAbstractItemPropertyEditor::changeEvent(event);
}
