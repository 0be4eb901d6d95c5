#include "MkWidgetItemTextEditor.h"
#include "ui_MkWidgetItemTextEditor.h"

#include "MkAbstractGraphicsTextItem.h"
#include "MkVariantText.h"

#include <QEvent>

MkWidgetItemTextEditor::MkWidgetItemTextEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
    , ui(new Ui::MkWidgetItemTextEditor)
{
    ui->setupUi(this);
    setEnabled(true);
}

MkWidgetItemTextEditor::~MkWidgetItemTextEditor()
{
    delete ui;
}

bool MkWidgetItemTextEditor::setItem(MkAbstractGraphicsItem *item)
{
    currentText = dynamic_cast<MkAbstractGraphicsTextItem *>(item);
    if (!currentText) {
        hide();
        return false;
    }
    ui->lineEdit->setText(currentText->getFixedText());
    const bool variant = currentText->isEnableVariantText();
    (variant ? ui->rbVText : ui->rbText)->setChecked(true);
    showVariant(variant);
    show();
    return true;
}

MkAbstractGraphicsTextItem *MkWidgetItemTextEditor::textItem() const
{
    return currentText;
}

void MkWidgetItemTextEditor::showVariant(bool variant)
{
    ui->btnSet->setEnabled(variant);
    ui->lineEdit->setEnabled(!variant);
}

MkAbstractGraphicsTextItem *MkWidgetItemTextEditor::documentText() const
{
    return currentText && currentText->scene() ? currentText.data() : nullptr;
}

void MkWidgetItemTextEditor::on_rbText_clicked(bool)
{
    MkAbstractGraphicsTextItem *text = documentText();
    if (!text)
        return;
    text->setEnableVariantText(false);
    showVariant(false);
}

void MkWidgetItemTextEditor::on_rbVText_clicked(bool)
{
    MkAbstractGraphicsTextItem *text = documentText();
    if (!text)
        return;
    text->setEnableVariantText(true);
    showVariant(true);
}

void MkWidgetItemTextEditor::on_lineEdit_editingFinished()
{
    if (MkAbstractGraphicsTextItem *text = documentText())
        text->setFixedText(ui->lineEdit->text());
}

void MkWidgetItemTextEditor::on_lineEdit_textChanged(const QString &)
{
}

void MkWidgetItemTextEditor::on_btnSet_clicked()
{
    MkAbstractGraphicsTextItem *text = documentText();
    if (!text)
        return;
    MkVariantText *variantText = text->getVariantText();
    if (!variantText)
        return;
    // The variable-text dialog comes with its own library.
    // (wired once it has landed)
    variantText->getNext();
    text->fromVariantTextSetText();
}

void MkWidgetItemTextEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    MkAbstractItemPropertyEditor::changeEvent(event);
}
