/*
 * Edits a line item's length and angle. setItem holds the item as an MkGraphicsLineItem through a
 * QPointer and fills both fields with six-significant-digit text. Each edit is read as a finite
 * number and checked against the line's current value. It is then applied through change(), which
 * builds an MkItemPropertyCommand before setting the property and records it.
 */
#include "MkWidgetItemLineEditor.h"
#include "ui_MkWidgetItemLineEditor.h"

#include "MkGraphicsLineItem.h"
#include "MkIntValidator.h"
#include "MkUntouchedFields.h"
#include "undocommand/MkItemPropertyCommand.h"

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
    setAccepted(false);
    // A non-line item leaves lineItem null, so both slots do nothing until a line is handed.
    lineItem = dynamic_cast<MkGraphicsLineItem *>(item);
    if (lineItem) {
        const QList<QPair<QLineEdit *, double>> values = {{ui->lineEdit, lineItem->length()},
                                                          {ui->lineEdit_2, lineItem->angle()}};
        for (const auto &value : values) {
            const QString text = QString::number(value.second, 'g', 6);
            value.first->setText(text);
            // True when the text is rounded, e.g. an angle of 33.3333333 shows "33.3333".
            untouched->load(value.first, text.toDouble() != value.second);
        }
    }
    const bool taken = MkAbstractItemPropertyEditor::setItem(item);
    setAccepted(lineItem != nullptr);
    return taken;
}

MkGraphicsLineItem *MkWidgetItemLineEditor::line() const
{
    // The QPointer clears when the line is destroyed, and scene() is null once the line is removed
    // from its scene.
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

void MkWidgetItemLineEditor::change(MkGraphicsLineItem *current, const QString &property, double value)
{
    // The command reads the value it gives back before the change.
    auto *command = new MkItemPropertyCommand(current, property, value);
    // The property is set by its Qt property name, "length" or "angle".
    current->setProperty(property.toUtf8().constData(), value);
    if (!record(command))
        edited();
}

void MkWidgetItemLineEditor::on_lineEdit_editingFinished()
{
    double length = 0;
    MkGraphicsLineItem *current = line();
    // A length of 0 leaves the line as it is.
    if (current && read(ui->lineEdit, length) && length != 0 && length != current->length())
        change(current, QStringLiteral("length"), length);
}

void MkWidgetItemLineEditor::on_lineEdit_2_editingFinished()
{
    double angle = 0;
    MkGraphicsLineItem *current = line();
    // Unlike a length, an angle of 0 is applied.
    if (current && read(ui->lineEdit_2, angle) && angle != current->angle())
        change(current, QStringLiteral("angle"), angle);
}

void MkWidgetItemLineEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    // The base gets the event too, a language change included.
    MkAbstractItemPropertyEditor::changeEvent(event);
}
