#include "MkWidgetMarkSet.h"
#include "ui_MkWidgetMarkSet.h"

#include "MkIntValidator.h"
#include "MkLogging.h"
#include "MkParamRangeManager.h"
#include "MkRangeEdit.h"
#include "MkSettingsManager.h"

MK_LOGGING_CATEGORY(MkWidgetMarkSet)

MkWidgetMarkSet::MkWidgetMarkSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetMarkSet)
    , settingsManager(nullptr)
    , rangeManager(nullptr)
{
    ui->setupUi(this);
    setDigitsOnly(ui->time);
}

MkWidgetMarkSet::~MkWidgetMarkSet()
{
    delete ui;
}

void MkWidgetMarkSet::Load()
{
    settingsManager = MkSettingsManager::getInstance();
    rangeManager = MkParamRangeManager::getInstance();
    flyParam = *settingsManager->getFlyParam();
    flyRange = rangeManager->getFlyRange();
    showFlyParam();
    initValidators();
}

void MkWidgetMarkSet::showFlyParam()
{
    ui->MTSEdit->setText(MkRangeEdit::text(flyParam.getTriggerIntervalSpace(), flyRange.getTriggerIntervalSpace()));
    ui->MTSTimeEdit->setText(MkRangeEdit::text(flyParam.getTriggerIntervalTime(), flyRange.getTriggerIntervalTime()));
    ui->btnRecycle->setChecked(flyParam.isRecycleMark());
    ui->time->setText(QString::number(flyParam.getRecycleTime(), 10));
    if (flyParam.isRightToLeft())
        ui->RightToLeftRatio->setChecked(true);
    else
        ui->LeftToRightRatio->setChecked(true);
}

void MkWidgetMarkSet::initValidators()
{
    setRangeValidator(ui->TrigDaleyEdit, flyRange.getTriggerDelaySpace());
    setRangeValidator(ui->TrigDelayTimeEdit, flyRange.getTriggerDelayTime());
    setRangeValidator(ui->MTSEdit, flyRange.getTriggerIntervalSpace());
    setRangeValidator(ui->MTSTimeEdit, flyRange.getTriggerIntervalTime());
    setRangeValidator(ui->StartPosiEdit, flyRange.getStartPoint_x());
    setRangeValidator(ui->StartPosiTimeEdit, flyRange.getStartPoint_y());
}

void MkWidgetMarkSet::setRangeValidator(QLineEdit *edit, const MkRange &range)
{
    MkRangeEdit::setValidator(edit, range, this);
}

void MkWidgetMarkSet::save()
{
    if (!settingsManager)
        return;
    flyParam = *settingsManager->getFlyParam();
    MkFlyParam copy = flyParam;
    copy.setRightToLeft(ui->RightToLeftRatio->isChecked());
    copy.setTriggerIntervalSpace(MkRangeEdit::toFloat(ui->MTSEdit, flyParam.getTriggerIntervalSpace()));
    copy.setTriggerIntervalTime(MkRangeEdit::toFloat(ui->MTSTimeEdit, flyParam.getTriggerIntervalTime()));
    copy.setRecycleMark(ui->btnRecycle->isChecked());
    copy.setRecycleTime(MkRangeEdit::toInt(ui->time));
    if (copy != flyParam) {
        flyParam = copy;
        settingsManager->setFlyParam(copy);
        settingsManager->save();
    }
}

void MkWidgetMarkSet::on_RightToLeftRatio_clicked(bool)
{
    flyParam.setRightToLeft(true);
}

void MkWidgetMarkSet::on_LeftToRightRatio_clicked(bool)
{
    flyParam.setRightToLeft(false);
}

void MkWidgetMarkSet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
