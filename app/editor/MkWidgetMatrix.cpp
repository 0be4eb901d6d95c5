/*
 * Shows the array-copy dialog and copies each spin box into a member whenever its value changes,
 * so each getter returns the last value shown. Until a box emits a change, its getter returns the
 * member's default. The language-change handler retranslates the form.
 */
#include "MkWidgetMatrix.h"
#include "ui_MkWidgetMatrix.h"

#include <QEvent>

MkWidgetMatrix::MkWidgetMatrix(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MkWidgetMatrix)
{
    ui->setupUi(this);
    // The flags replace the dialog's defaults and leave a window without a frame.
    setWindowFlags(Qt::WindowTitleHint | Qt::FramelessWindowHint);
}

MkWidgetMatrix::~MkWidgetMatrix()
{
    delete ui;
}

int MkWidgetMatrix::getHN() const
{
    return horizontalNumber;
}

int MkWidgetMatrix::getVN() const
{
    return verticalNumber;
}

double MkWidgetMatrix::getHS() const
{
    return horizontalSpace;
}

double MkWidgetMatrix::getVS() const
{
    return verticalSpace;
}

void MkWidgetMatrix::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

void MkWidgetMatrix::on_spinBoxHN_valueChanged(int value)
{
    horizontalNumber = value;
}

void MkWidgetMatrix::on_spinBoxVN_valueChanged(int value)
{
    verticalNumber = value;
}

void MkWidgetMatrix::on_doubleSpinBoxHS_valueChanged(double value)
{
    horizontalSpace = value;
}

void MkWidgetMatrix::on_doubleSpinBoxVS_valueChanged(double value)
{
    verticalSpace = value;
}
