/*
 * Edits the flying-mark parameters of the shared settings. Load fetches the settings and range
 * singletons, copies the stored fly record and its ranges into flyParam and flyRange, fills the
 * form and installs a range validator on each numeric field. save reads every field back into a
 * copy of the live record and writes the settings only when that copy differs from it. Two click
 * handlers keep the encoder and fixed-speed group boxes opposite to each other, and the encoder
 * button fills the speed field from the diameter and the pulses per turn. Load must run before
 * save, which returns at once while settingsManager is still null.
 */
#include "MkWidgetAssemblyLineSet.h"
#include "ui_MkWidgetAssemblyLineSet.h"

#include "MkIntValidator.h"
#include "MkLogging.h"
#include "MkParamRangeManager.h"
#include "MkRangeCheck.h"
#include "MkRangeEdit.h"
#include "MkSettingsManager.h"

#include <cmath>

MK_LOGGING_CATEGORY(MkWidgetAssemblyLineSet)

MkWidgetAssemblyLineSet::MkWidgetAssemblyLineSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetAssemblyLineSet)
    , settingsManager(nullptr)
    , rangeManager(nullptr)
{
    ui->setupUi(this);
    // These three handlers are wired by hand because their names do not follow the
    // objectName_signal pattern that setupUi connects by name; on_btnPhotoelectric_toggled does
    // follow it and is reached that way.
    connect(ui->EncodeBox, &QGroupBox::clicked, this, &MkWidgetAssemblyLineSet::on_EncodeBox);
    connect(ui->FixedLineSpeedBox, &QGroupBox::clicked, this, &MkWidgetAssemblyLineSet::on_FixedLineSpeedBox);
    connect(ui->StartBtn, &QPushButton::clicked, this, &MkWidgetAssemblyLineSet::on_Start);
    for (QLineEdit *edit : {ui->MinTrigDistanceEdit, ui->MinTriggerTimeEdit, ui->BufferSizeEdit, ui->MinSpaceEdit,
                            ui->EncodeDiaEdit, ui->PlusePerEdit, ui->EncodeSpeedEdit, ui->AssLineSpeedEdit})
        setDigitsOnly(edit);
}

MkWidgetAssemblyLineSet::~MkWidgetAssemblyLineSet()
{
    delete ui;
}

void MkWidgetAssemblyLineSet::Load()
{
    settingsManager = MkSettingsManager::getInstance();
    rangeManager = MkParamRangeManager::getInstance();
    flyParam = *settingsManager->getFlyParam();
    flyRange = rangeManager->getFlyRange();
    showFlyParam();
    initValidators();
    // The ids are the trigger-mode numbers 0 to 3, in the same order as the modes array in
    // showFlyParam, so checkedId in save gives back a stored mode directly.
    ui->buttonGroup->setId(ui->NPNTriggerRatio, 0);
    ui->buttonGroup->setId(ui->DiffTriRatio, 1);
    ui->buttonGroup->setId(ui->DistanTriRatio, 2);
    ui->buttonGroup->setId(ui->ProgramTriRatio, 3);
}

void MkWidgetAssemblyLineSet::showFlyParam()
{
    const auto show = [](QLineEdit *edit, float value, const MkRange &range) {
        edit->setText(MkRangeEdit::text(value, range));
    };
    show(ui->MinTrigDistanceEdit, flyParam.getTriggerIntervalSpace(), flyRange.getTriggerIntervalSpace());
    show(ui->MinTriggerTimeEdit, flyParam.getTriggerIntervalTime(), flyRange.getTriggerIntervalTime());
    show(ui->BufferSizeEdit, flyParam.getBufferCount(), flyRange.getBufferCount());
    show(ui->MinSpaceEdit, flyParam.getMinInterval(), flyRange.getMinInterval());
    show(ui->EncodeDiaEdit, flyParam.getEncoderDiameter(), flyRange.getEncoderDiameter());
    show(ui->PlusePerEdit, flyParam.getEncoderPulse(), flyRange.getEncoderPulse());
    show(ui->EncodeSpeedEdit, flyParam.getEncoderSpeed(), flyRange.getEncoderSpeed());
    show(ui->DistanceTriEdit, flyParam.getTriggerDistance(), flyRange.getTriggerDistance());
    show(ui->AssLineSpeedEdit, flyParam.getFixedSpeed(), flyRange.getFixedSpeed());

    ui->btnPhotoelectric->setChecked(flyParam.isPhotoelectricDynamic());
    ui->btnTest->setChecked(flyParam.isTriggerTest());
    ui->UpTriggerRadio->setChecked(flyParam.isUpTrigger());
    ui->btnEncodeReverse->setChecked(flyParam.isEncoderReverse());
    ui->MinTrigSpaceBox->setChecked(flyParam.isMinTriggerSpaceEnabled());
    if (flyParam.isRightToLeft())
        ui->RightToLeft->setChecked(true);
    else
        ui->LeftToRight->setChecked(true);
    // Both boxes come from the one stored flag, so exactly one of them is checked after loading.
    ui->EncodeBox->setChecked(!flyParam.isFixedLineSpeed());
    ui->FixedLineSpeedBox->setChecked(flyParam.isFixedLineSpeed());

    QRadioButton *const modes[] = {ui->NPNTriggerRatio, ui->DiffTriRatio, ui->DistanTriRatio, ui->ProgramTriRatio};
    const int mode = flyParam.getTriggerMode();
    // A stored mode outside 0..3 checks no radio here and leaves the group as it was.
    if (mode >= 0 && mode < 4)
        modes[mode]->setChecked(true);
}

void MkWidgetAssemblyLineSet::initValidators()
{
    setRangeValidator(ui->MinTrigDistanceEdit, flyRange.getTriggerIntervalSpace());
    setRangeValidator(ui->MinTriggerTimeEdit, flyRange.getTriggerIntervalTime());
    setRangeValidator(ui->BufferSizeEdit, flyRange.getBufferCount());
    setRangeValidator(ui->MinSpaceEdit, flyRange.getMinInterval());
    setRangeValidator(ui->EncodeDiaEdit, flyRange.getEncoderDiameter());
    setRangeValidator(ui->PlusePerEdit, flyRange.getEncoderPulse());
    setRangeValidator(ui->EncodeSpeedEdit, flyRange.getEncoderSpeed());
    setRangeValidator(ui->DistanceTriEdit, flyRange.getPulseLen());
    setRangeValidator(ui->AssLineSpeedEdit, flyRange.getFixedSpeed());
}

void MkWidgetAssemblyLineSet::setRangeValidator(QLineEdit *edit, const MkRange &range)
{
    MkRangeEdit::setValidator(edit, range, this);
}

void MkWidgetAssemblyLineSet::save()
{
    if (!settingsManager)
        return;
    const MkFlyParam live = *settingsManager->getFlyParam();
    MkFlyParam copy = live;
    MkRangeCheck check;
    // Each field's name for the check's report joins the group box title, " - " and the label, so
    // the two minimum-spacing fields can be told apart from other fields.
    const QString minSpace = ui->MinTrigSpaceBox->title() + QStringLiteral(" - ");
    copy.setTriggerIntervalSpace(
        check.readFloat(ui->MinTrigDistanceEdit, live.getTriggerIntervalSpace(), minSpace + ui->label_5->text()));
    copy.setTriggerIntervalTime(
        check.readFloat(ui->MinTriggerTimeEdit, live.getTriggerIntervalTime(), minSpace + ui->label_6->text()));
    copy.setBufferCount(check.readFloat(ui->BufferSizeEdit, live.getBufferCount(), ui->label_14->text()));
    copy.setMinInterval(check.readFloat(ui->MinSpaceEdit, live.getMinInterval(), ui->label_15->text()));
    copy.setEncoderDiameter(check.readFloat(ui->EncodeDiaEdit, live.getEncoderDiameter(), ui->label_3->text()));
    copy.setEncoderPulse(check.readFloat(ui->PlusePerEdit, live.getEncoderPulse(), ui->label_4->text()));
    copy.setEncoderSpeed(check.readFloat(ui->EncodeSpeedEdit, live.getEncoderSpeed(), ui->label_8->text()));
    copy.setTriggerDistance(
        check.readFloat(ui->DistanceTriEdit, live.getTriggerDistance(), ui->DistanTriRatio->text()));
    copy.setFixedSpeed(check.readFloat(ui->AssLineSpeedEdit, live.getFixedSpeed(), ui->label_9->text()));
    copy.setPhotoelectricDynamic(ui->btnPhotoelectric->isChecked());
    copy.setTriggerTest(ui->btnTest->isChecked());
    copy.setEncoderReverse(ui->btnEncodeReverse->isChecked());
    copy.setUpTrigger(ui->UpTriggerRadio->isChecked());
    copy.setRightToLeft(ui->RightToLeft->isChecked());
    // checkedId is -1 when no radio in the group is checked, and then the copy keeps the live
    // mode.
    const int mode = ui->buttonGroup->checkedId();
    if (mode >= 0 && mode < 4)
        copy.setTriggerMode(mode);
    copy.setMinTriggerSpaceEnabled(ui->MinTrigSpaceBox->isChecked());
    // Only the encoder box is read, because the click handlers keep the fixed-speed box as its
    // opposite.
    copy.setFixedLineSpeed(!ui->EncodeBox->isChecked());

    // Writing only on a difference avoids saving unchanged settings; the report runs in both
    // cases, after any save.
    if (copy != live) {
        flyParam = copy;
        settingsManager->setFlyParam(copy);
        settingsManager->save();
    }
    check.report();
}

double MkWidgetAssemblyLineSet::calcPulseDistance(const QString &diameter, const QString &pulses, int decimals)
{
    if (diameter.isEmpty() || pulses.isEmpty())
        return -1.0;
    // The circumference divided by the pulses per turn. For example, diameter 50 and 1000 pulses
    // give 50 × 3.14159 / 1000 = 0.1570795. Text that does not parse reads as 0, so zero pulses
    // divide by zero.
    const double x = diameter.toDouble() * 3.14159 / pulses.toDouble();
    const double scale = std::pow(10.0, decimals);
    // Adding 0.5 before truncating rounds half up for values that are not negative. With 3
    // decimals, 157.0795 + 0.5 truncates to 157, which gives 0.157.
    return std::trunc(x * scale + 0.5) / scale;
}

double MkWidgetAssemblyLineSet::calcPulseDistance() const
{
    // The rounding uses the decimal count of the encoder-pulse range.
    return calcPulseDistance(ui->EncodeDiaEdit->text(), ui->PlusePerEdit->text(),
                             flyRange.getEncoderPulse().getDecimal());
}

void MkWidgetAssemblyLineSet::on_Start()
{
    const double distance = calcPulseDistance();
    // This skips the -1 returned for an empty field, and the infinity or NaN that zero pulses
    // produce; 6 significant digits keep a value such as 0.157 as it is.
    if (std::isfinite(distance) && distance >= 0)
        ui->EncodeSpeedEdit->setText(QString::number(distance, 'g', 6));
}

void MkWidgetAssemblyLineSet::on_Calculate()
{
    calcPulseDistance();
}

void MkWidgetAssemblyLineSet::on_EncodeBox(bool)
{
    // QGroupBox::clicked is not emitted by setChecked, so this handler and on_FixedLineSpeedBox
    // never set each other off in a loop.
    ui->FixedLineSpeedBox->setChecked(!ui->EncodeBox->isChecked());
}

void MkWidgetAssemblyLineSet::on_FixedLineSpeedBox(bool)
{
    ui->EncodeBox->setChecked(!ui->FixedLineSpeedBox->isChecked());
}

void MkWidgetAssemblyLineSet::on_btnPhotoelectric_toggled(bool checked)
{
    ui->btnPhotoelectric->setText(checked ? tr("dynamic photoelectric trigger") : tr("static photoelectric trigger"));
}

void MkWidgetAssemblyLineSet::retranslate()
{
    ui->retranslateUi(this);
    // retranslateUi restores the button text stored in the form, so the toggled handler puts back
    // the text that matches the button's checked state.
    on_btnPhotoelectric_toggled(ui->btnPhotoelectric->isChecked());
}

void MkWidgetAssemblyLineSet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        return;
    }
    QWidget::changeEvent(event);
}
