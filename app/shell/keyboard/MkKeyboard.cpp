#include "MkKeyboard.h"
#include "ui_MkKeyboard.h"

#include <QAbstractButton>

MkKeyboard::MkKeyboard(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MkKeyboard)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint);
    const QList<QAbstractButton *> digits = {ui->Number0, ui->Number1, ui->Number2, ui->Number3, ui->Number4,
                                             ui->Number5, ui->Number6, ui->Number7, ui->Number8, ui->Number9};
    for (int digit = 0; digit < digits.size(); ++digit)
        ui->buttonGroup->setId(digits.at(digit), digit);
}

MkKeyboard::~MkKeyboard()
{
    delete ui;
}

QString MkKeyboard::text() const
{
    return ui->InputText->text();
}

void MkKeyboard::on_buttonGroup_idClicked(int id)
{
    if (QAbstractButton *key = ui->buttonGroup->button(id))
        ui->InputText->setText(ui->InputText->text() + key->text());
}

void MkKeyboard::on_Charat1_clicked()
{
    ui->InputText->setText(ui->InputText->text() + ui->Charat1->text());
}

void MkKeyboard::on_Charat2_clicked()
{
    hide();
}

void MkKeyboard::on_Clear_clicked()
{
    ui->InputText->clear();
}

void MkKeyboard::on_Back_clicked()
{
    QString text = ui->InputText->text();
    text.chop(1);
    ui->InputText->setText(text);
}

void MkKeyboard::on_OK_clicked()
{
    emit InputText(ui->InputText->text());
    close();
}

void MkKeyboard::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
