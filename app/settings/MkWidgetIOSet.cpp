/*
 * Edits the mark-port, beep, trigger-edge and red-light preview options, which span two records:
 * the laser record and the fly record. Load copies the laser record and its ranges into members,
 * fills the form from both records and sets validators on the two numeric fields. save rereads
 * both live records, applies the form to copies, then stores both and saves the settings. save
 * returns at once until Load has set settingsManager.
 */
#include "MkWidgetIOSet.h"
#include "ui_MkWidgetIOSet.h"

#include "MkIntValidator.h"
#include "MkLogging.h"
#include "MkParamRangeManager.h"
#include "MkRangeCheck.h"
#include "MkRangeEdit.h"
#include "MkSettingsManager.h"

MK_LOGGING_CATEGORY(MkWidgetIOSet)

MkWidgetIOSet::MkWidgetIOSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetIOSet)
    , settingsManager(nullptr)
    , rangeManager(nullptr)
{
    ui->setupUi(this);
    setDigitsOnly(ui->PluseWidEdit);
    setDigitsOnly(ui->lineEdit);
    // The battery button stays hidden, yet Load and save still carry its checked state.
    ui->btnBattery->hide();
}

MkWidgetIOSet::~MkWidgetIOSet()
{
    delete ui;
}

void MkWidgetIOSet::Load()
{
    settingsManager = MkSettingsManager::getInstance();
    rangeManager = MkParamRangeManager::getInstance();
    laserParam = *settingsManager->getLaserParam();
    laserRange = rangeManager->getLaserRange();

    ui->LowLevelRadio->setChecked(!laserParam.isOutputHighLevel());
    ui->HighLevelRadio->setChecked(laserParam.isOutputHighLevel());
    ui->cbEnableBeep->setChecked(laserParam.isBeepEnabled());
    // Edge 1 checks rising and 2 checks falling; any other stored value leaves both unchecked.
    ui->rbRising->setChecked(laserParam.getTriggerEdge() == 1);
    ui->rbFalling->setChecked(laserParam.getTriggerEdge() == 2);
    ui->PluseWidEdit->setText(MkRangeEdit::text(laserParam.getEndPulseWidth(), laserRange.getEndPulseWidth()));
    ui->spinBoxBeepTime->setValue(laserParam.getBeepTime());
    const MkFlyParam *fly = settingsManager->getFlyParam();
    ui->lineEdit->setText(QString::number(fly->getRedRunSpeed()));
    ui->btnBattery->setChecked(fly->isBatteryEnabled());
    if (fly->getRedType() == 0)
        ui->redRb->setChecked(true);
    else
        ui->redRb2->setChecked(true);

    MkRangeEdit::setValidator(ui->PluseWidEdit, laserRange.getEndPulseWidth(), this);
    MkRangeEdit::setValidator(ui->lineEdit, rangeManager->getFlyRange().getRedRunSpeed(), this);
}

void MkWidgetIOSet::on_lineEdit_editingFinished()
{
}

void MkWidgetIOSet::save()
{
    if (!settingsManager)
        return;
    laserParam = *settingsManager->getLaserParam();
    MkLaserParam laser = laserParam;
    MkFlyParam fly = *settingsManager->getFlyParam();

    MkRangeCheck check;
    laser.setEndPulseWidth(check.readInt(ui->PluseWidEdit, laser.getEndPulseWidth(), ui->label_2->text()));
    laser.setOutputHighLevel(ui->HighLevelRadio->isChecked());
    laser.setBeepTime(ui->spinBoxBeepTime->value());
    laser.setBeepEnabled(ui->cbEnableBeep->isChecked());

    QString speed = ui->lineEdit->text();
    int pos = 0;
    const QValidator *validator = ui->lineEdit->validator();
    // validate takes non-const references and may change them, so a copy of the text and a
    // throwaway position are passed. A speed that is not Acceptable is replaced by the range
    // minimum before it is read.
    if (validator && validator->validate(speed, pos) != QValidator::Acceptable)
        ui->lineEdit->setText(QString::number(rangeManager->getFlyRange().getRedRunSpeed().getMin(), 'g', 6));

    // With base 10, toInt gives 0 for text that does not parse.
    fly.setRedRunSpeed(ui->lineEdit->text().toInt(nullptr, 10));
    fly.setBatteryEnabled(ui->btnBattery->isChecked());
    fly.setRedType(ui->redRb->isChecked() ? 0 : 1);
    // Rising gives 1 and falling gives 2; with neither checked the stored edge is 0.
    laser.setTriggerEdge((ui->rbRising->isChecked() ? 1 : 0) | (ui->rbFalling->isChecked() ? 2 : 0));

    laserParam = laser;
    settingsManager->setLaserParam(laserParam);
    settingsManager->setFlyParam(fly);
    settingsManager->save();
    check.report();
}

void MkWidgetIOSet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
