/*
 * Shows and saves the mark page's fly record. Load takes the settings and range singletons, copies
 * the fly record and its ranges, fills the form and then sets the validators. save rereads the
 * live record, copies the form over a copy of it and stores the result only when something
 * differs. The repeat interval's validator is set in the constructor because it needs no range.
 */
#include "MkWidgetMarkSet.h"
#include "ui_MkWidgetMarkSet.h"

#include "MkIntValidator.h"
#include "MkLogging.h"
#include "MkParamRangeManager.h"
#include "MkRangeCheck.h"
#include "MkRangeEdit.h"
#include "MkSettingsManager.h"

#include <limits>

MK_LOGGING_CATEGORY(MkWidgetMarkSet)

MkWidgetMarkSet::MkWidgetMarkSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetMarkSet)
    , settingsManager(nullptr)
    , rangeManager(nullptr)
{
    ui->setupUi(this);
    // The repeat interval takes digits only, with limits fixed here rather than taken from a range
    // record.
    setDigitsOnly(ui->time);
    // Milliseconds between repeats: never below 0.
    setIntValidator(ui->time, 0, std::numeric_limits<int>::max(), this);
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
    // Both trigger intervals are shown in the format their ranges give; the repeat time is shown
    // as a plain base-10 integer.
    ui->MTSEdit->setText(MkRangeEdit::text(flyParam.getTriggerIntervalSpace(), flyRange.getTriggerIntervalSpace()));
    ui->MTSTimeEdit->setText(MkRangeEdit::text(flyParam.getTriggerIntervalTime(), flyRange.getTriggerIntervalTime()));
    ui->btnRecycle->setChecked(flyParam.isRecycleMark());
    ui->time->setText(QString::number(flyParam.getRecycleTime(), 10));
    // One of the two direction buttons is always checked after a load.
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
    // flyParam is refreshed from the live record and the form is copied over a copy of it, so
    // fields the form does not show keep their live values.
    flyParam = *settingsManager->getFlyParam();
    MkFlyParam copy = flyParam;
    MkRangeCheck check;
    const QString minSpace = ui->label_10->text() + QStringLiteral(" - ");
    copy.setRightToLeft(ui->RightToLeftRatio->isChecked());
    copy.setTriggerIntervalSpace(
        check.readFloat(ui->MTSEdit, flyParam.getTriggerIntervalSpace(), minSpace + ui->label_19->text()));
    copy.setTriggerIntervalTime(
        check.readFloat(ui->MTSTimeEdit, flyParam.getTriggerIntervalTime(), minSpace + ui->label_9->text()));
    copy.setRecycleMark(ui->btnRecycle->isChecked());
    // readInt is given the live repeat time and the field's label, as readFloat is above.
    copy.setRecycleTime(check.readInt(ui->time, flyParam.getRecycleTime(), ui->label->text()));
    // There is no save when the form matches the live record.
    if (copy != flyParam) {
        flyParam = copy;
        settingsManager->setFlyParam(copy);
        settingsManager->save();
    }
    check.report();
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
