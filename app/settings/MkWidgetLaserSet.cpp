/*
 * Edits the laser-source part of the laser record. Load copies the stored record and its ranges,
 * then paramToUi fills the form and initValidators sets a range validator on each numeric field.
 * Per-type settings are held in parallel five-entry arrays indexed by laser type, in tab order
 * CO2, Yag, fiber, MOPA, UV, which matches the order of the range getters. save rereads the live
 * record and reads each field into a copy. It stores and saves only when the copy differs, then
 * reports through MkRangeCheck.
 */
#include "MkWidgetLaserSet.h"
#include "ui_MkWidgetLaserSet.h"

#include "MkIntValidator.h"
#include "MkLogging.h"
#include "MkParamRangeManager.h"
#include "MkRangeCheck.h"
#include "MkRangeEdit.h"
#include "MkSettingsManager.h"

MK_LOGGING_CATEGORY(MkWidgetLaserSet)

namespace {
// This is the fiber laser's tab index, the only tab left enabled; index 2 is also the fiber slot
// in the type-ordered arrays below.
constexpr int fiberType = 2;
}

MkWidgetLaserSet::MkWidgetLaserSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetLaserSet)
    , settingsManager(nullptr)
    , rangeManager(nullptr)
{
    ui->setupUi(this);
    // Every line edit on the page, including those inside each tab, is made digits-only.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        setDigitsOnly(edit);
    for (int type = 0; type < MkLaserParam::laserTypeCount; ++type)
        ui->tabWidget->setTabEnabled(type, type == fiberType);
}

MkWidgetLaserSet::~MkWidgetLaserSet()
{
    delete ui;
}

void MkWidgetLaserSet::Load()
{
    settingsManager = MkSettingsManager::getInstance();
    rangeManager = MkParamRangeManager::getInstance();
    laserParam = *settingsManager->getLaserParam();
    laserRange = rangeManager->getLaserRange();
    paramToUi();
    initValidators();
}

void MkWidgetLaserSet::paramToUi()
{
    const int type = laserParam.getLaserType();
    // A stored type out of range leaves the current tab unchanged.
    if (type >= 0 && type < MkLaserParam::laserTypeCount)
        ui->tabWidget->setCurrentIndex(type);
    ui->PreionizationBox->setChecked(laserParam.isPreionization());
    ui->FirstPluSupBox->setChecked(laserParam.isFirstPulseSuppression());
    ui->RevePluWidRadio->setChecked(laserParam.isReversePulseWidth());
    ui->PWMSigRadio->setChecked(laserParam.isPwmSignal());
    ui->RevePluWidRadio_2->setChecked(laserParam.isReversePulseWidth2());

    ui->PluseWidEdit->setText(MkRangeEdit::text(laserParam.getPulseWidth(), laserRange.getPulseWidth()));
    ui->PluseFreqEdit->setText(MkRangeEdit::text(laserParam.getPulseFreq(), laserRange.getPulseFreq()));
    ui->StartPowEdit->setText(MkRangeEdit::text(laserParam.getFirstStartPower(), laserRange.getFirstStartPower()));
    ui->IncrePowEdit->setText(MkRangeEdit::text(laserParam.getFspIncrement(), laserRange.getFspIncrement()));

    // Leaky radios in type order: entry t belongs to laser type t.
    QRadioButton *const leaky[] = {ui->LeakyDisRadio, ui->LeakyDisRadio_0, ui->LeakyDisRadio_1, ui->LeakyDisRadio_2,
                                   ui->LeakyDisRadio_3};
    for (int t = 0; t < MkLaserParam::laserTypeCount; ++t)
        leaky[t]->setChecked(laserParam.isLeakyDispose(t));

    // Each open and close field is formatted with the range of its own laser type, at the same
    // index as in the edit arrays below.
    const MkRange openRanges[] = {laserRange.getOpenTimeCO2(), laserRange.getOpenTimeYag(),
                                  laserRange.getOpenTimeFiber(), laserRange.getOpenTimeMOPA(),
                                  laserRange.getOpenTimeUV()};
    const MkRange closeRanges[] = {laserRange.getCloseTimeCO2(), laserRange.getCloseTimeYag(),
                                   laserRange.getCloseTimeFiber(), laserRange.getCloseTimeMOPA(),
                                   laserRange.getCloseTimeUV()};
    QLineEdit *const openEdits[] = {ui->OnSigTimeEdit, ui->TurnOnEdit_0, ui->TrunOnMOEdit, ui->TrunOnMOEdit_2,
                                    ui->TrunOnMOEdit_3};
    QLineEdit *const closeEdits[] = {ui->OffSigTimeEdit, ui->TurnOffEdit_0, ui->TrunOffMOEdit, ui->TrunOffMOEdit_2,
                                     ui->TrunOffMOEdit_3};
    for (int t = 0; t < MkLaserParam::laserTypeCount; ++t)
        openEdits[t]->setText(MkRangeEdit::text(laserParam.getOpenTime(t), openRanges[t]));
    for (int t = 0; t < MkLaserParam::laserTypeCount; ++t)
        closeEdits[t]->setText(MkRangeEdit::text(laserParam.getCloseTime(t), closeRanges[t]));
}

void MkWidgetLaserSet::initValidators()
{
    // Each edit is paired with a copy of its range: the four shared pulse fields first, then the
    // open and close time of each type in tab order.
    const std::pair<QLineEdit *, MkRange> fields[] = {
        {ui->PluseWidEdit, laserRange.getPulseWidth()},       {ui->PluseFreqEdit, laserRange.getPulseFreq()},
        {ui->StartPowEdit, laserRange.getFirstStartPower()},  {ui->IncrePowEdit, laserRange.getFspIncrement()},
        {ui->OnSigTimeEdit, laserRange.getOpenTimeCO2()},     {ui->OffSigTimeEdit, laserRange.getCloseTimeCO2()},
        {ui->TurnOnEdit_0, laserRange.getOpenTimeYag()},      {ui->TurnOffEdit_0, laserRange.getCloseTimeYag()},
        {ui->TrunOnMOEdit, laserRange.getOpenTimeFiber()},    {ui->TrunOffMOEdit, laserRange.getCloseTimeFiber()},
        {ui->TrunOnMOEdit_2, laserRange.getOpenTimeMOPA()},   {ui->TrunOffMOEdit_2, laserRange.getCloseTimeMOPA()},
        {ui->TrunOnMOEdit_3, laserRange.getOpenTimeUV()},     {ui->TrunOffMOEdit_3, laserRange.getCloseTimeUV()},
    };
    for (const auto &field : fields)
        MkRangeEdit::setValidator(field.first, field.second, this);
}

void MkWidgetLaserSet::save()
{
    if (!settingsManager)
        return;
    // edited starts from the record as stored now, so the mark-port and trigger fields keep
    // whatever the IO page last stored.
    laserParam = *settingsManager->getLaserParam();
    MkLaserParam edited = laserParam;
    MkRangeCheck check;
    // A field is named by its tab and its label: the labels repeat.
    const auto named = [this](const QLabel *label) {
        QWidget *tab = label->parentWidget();
        // The walk climbs from the label until it reaches a widget that is a page of the tab
        // widget, because indexOf is -1 for any other widget.
        while (tab && ui->tabWidget->indexOf(tab) < 0)
            tab = tab->parentWidget();
        // For example, a label under the fiber tab gives that tab's text, then " - ", then the
        // label's own text.
        return ui->tabWidget->tabText(ui->tabWidget->indexOf(tab)) + QStringLiteral(" - ") + label->text();
    };
    edited.setPulseWidth(check.readInt(ui->PluseWidEdit, laserParam.getPulseWidth(), named(ui->label)));
    edited.setPulseFreq(check.readFloat(ui->PluseFreqEdit, laserParam.getPulseFreq(), named(ui->label_2)));
    edited.setFirstStartPower(check.readInt(ui->StartPowEdit, laserParam.getFirstStartPower(), named(ui->label_3)));
    edited.setFspIncrement(check.readInt(ui->IncrePowEdit, laserParam.getFspIncrement(), named(ui->label_4)));

    QLineEdit *const openEdits[] = {ui->OnSigTimeEdit, ui->TurnOnEdit_0, ui->TrunOnMOEdit, ui->TrunOnMOEdit_2,
                                    ui->TrunOnMOEdit_3};
    QLineEdit *const closeEdits[] = {ui->OffSigTimeEdit, ui->TurnOffEdit_0, ui->TrunOffMOEdit, ui->TrunOffMOEdit_2,
                                     ui->TrunOffMOEdit_3};
    const QLabel *const openLabels[] = {ui->label_5, ui->label_7, ui->label_9, ui->label_11, ui->label_13};
    const QLabel *const closeLabels[] = {ui->label_6, ui->label_8, ui->label_10, ui->label_12, ui->label_14};
    for (int t = 0; t < MkLaserParam::laserTypeCount; ++t) {
        // The open and close times of type t fall back to the stored values for that same type and
        // are named after that type's tab.
        edited.setOpenTime(t, check.readInt(openEdits[t], laserParam.getOpenTime(t), named(openLabels[t])));
        edited.setCloseTime(t, check.readInt(closeEdits[t], laserParam.getCloseTime(t), named(closeLabels[t])));
    }

    edited.setPreionization(ui->PreionizationBox->isChecked());
    edited.setFirstPulseSuppression(ui->FirstPluSupBox->isChecked());
    // The leaky radios map to type indexes 0 to 4 in the same order that paramToUi read them.
    edited.setLeakyDispose(0, ui->LeakyDisRadio->isChecked());
    edited.setReversePulseWidth(ui->RevePluWidRadio->isChecked());
    edited.setPwmSignal(ui->PWMSigRadio->isChecked());
    edited.setLeakyDispose(1, ui->LeakyDisRadio_0->isChecked());
    edited.setLeakyDispose(2, ui->LeakyDisRadio_1->isChecked());
    edited.setLeakyDispose(3, ui->LeakyDisRadio_2->isChecked());
    edited.setLeakyDispose(4, ui->LeakyDisRadio_3->isChecked());
    edited.setReversePulseWidth2(ui->RevePluWidRadio_2->isChecked());
    // The laser type saved is the index of the current tab.
    edited.setLaserType(ui->tabWidget->currentIndex());

    // Store and save only when something changed; the report runs in both cases.
    if (edited != laserParam) {
        laserParam = edited;
        settingsManager->setLaserParam(laserParam);
        settingsManager->save();
    }
    check.report();
}

void MkWidgetLaserSet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
