/*
 * A dialog that asks for a preset size and an actual size and gives their ratio. Confirm sets
 * confirmed and accepts only when both fields have text, while cancel clears confirmed and
 * rejects. getRatio reads the fields each time it is called, so a caller can read it after the
 * dialog closes.
 */
#include "MkWidgetLensRatioCalculate.h"
#include "ui_MkWidgetLensRatioCalculate.h"

#include "MkIntValidator.h"
#include "MkLogging.h"

#include <QMessageBox>

MK_LOGGING_CATEGORY(MkWidgetLensRatioCalculate)

namespace {
bool nearZero(double value)
{
    // The open interval of ±0.000001 around zero.
    return -0.000001 < value && value < 0.000001;
}
} // namespace

MkWidgetLensRatioCalculate::MkWidgetLensRatioCalculate(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MkWidgetLensRatioCalculate)
    , confirmed(false)
{
    ui->setupUi(this);
    // A window of its own with a close button only; a close button hint
    // alone would make it a plain child of the page.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(ui->CalcelBtn, &QPushButton::clicked, this, &MkWidgetLensRatioCalculate::on_Cancel);
    setDigitsOnly(ui->PresetSizeEdit);
    setDigitsOnly(ui->ActualSizeEdit);
}

MkWidgetLensRatioCalculate::~MkWidgetLensRatioCalculate()
{
    delete ui;
}

void MkWidgetLensRatioCalculate::setTitle(const QString &title)
{
    ui->TitleLab->setText(title);
}

bool MkWidgetLensRatioCalculate::isConfirmed() const
{
    return confirmed;
}

double MkWidgetLensRatioCalculate::getRatio() const
{
    const double preset = ui->PresetSizeEdit->text().toDouble();
    const double actual = ui->ActualSizeEdit->text().toDouble();
    if (nearZero(preset) || nearZero(actual)) {
        qCDebug(lcMk) << "a size is zero or no number, no ratio";
        return Unusable;
    }
    return preset / actual;
}

void MkWidgetLensRatioCalculate::on_Cancel()
{
    confirmed = false;
    reject();
}

void MkWidgetLensRatioCalculate::on_ConfirmBtn_clicked()
{
    // Only empty fields are refused here; a 0 passes, and getRatio later returns Unusable for it.
    if (ui->PresetSizeEdit->text().isEmpty() || ui->ActualSizeEdit->text().isEmpty()) {
        QMessageBox::information(nullptr, tr("Ratio correction"), tr("Please enter the preset size or target size."),
                                 QMessageBox::Ok);
        return;
    }
    confirmed = true;
    accept();
}

void MkWidgetLensRatioCalculate::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::LanguageChange) {
        QDialog::changeEvent(event);
        return;
    }
    // The title is set by the page and not translated: keep it.
    const QString title = ui->TitleLab->text();
    ui->retranslateUi(this);
    ui->TitleLab->setText(title);
}
