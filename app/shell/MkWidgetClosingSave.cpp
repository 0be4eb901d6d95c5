/*
 * Builds the save-progress dialog from its form: a frameless, application-modal window whose bar
 * shows the percent it is given and whose texts follow a language change.
 */
#include "MkWidgetClosingSave.h"
#include "ui_MkWidgetClosingSave.h"

#include <QEvent>

MkWidgetClosingSave::MkWidgetClosingSave(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MkWidgetClosingSave)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
}

MkWidgetClosingSave::~MkWidgetClosingSave()
{
    delete ui;
}

void MkWidgetClosingSave::setPercent(int percent)
{
    // Values outside the bar's range are clamped first: 130 shows 100, -5 shows 0.
    ui->progressSaving->setValue(qBound(0, percent, 100));
}

int MkWidgetClosingSave::percent() const
{
    return ui->progressSaving->value();
}

void MkWidgetClosingSave::reject()
{
}

void MkWidgetClosingSave::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
