/*
 * Form that shows and edits one pen of the settings manager's pen map. loadPen picks the pen by
 * number and fills the spin boxes and corner-delay check box from it. Each editingFinished or
 * click slot then goes through mayWrite, which checks the login's rights on that field, and writes
 * the value straight into the live pen that currentPen finds. Spin-box limits come from the
 * parameter range manager at construction and again on each setRange call.
 */
#include "MkPenParamWidget.h"
#include "ui_MkPenParamWidget.h"

#include "MkLogging.h"
#include "MkParamRangeManager.h"
#include "MkRights.h"
#include "MkSettingsManager.h"

MK_LOGGING_CATEGORY(MkPenParamWidget)

MkPenParamWidget::MkPenParamWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkPenParamWidget)
    , settingsManager(MkSettingsManager::getInstance())
{
    ui->setupUi(this);
    // Ranges are set before any pen is loaded, so setValue clamps loaded values to them.
    setRange();
}

MkPenParamWidget::~MkPenParamWidget()
{
    delete ui;
}

void MkPenParamWidget::setRange()
{
    const MkPenParamRange range = MkParamRangeManager::getInstance()->getPenRange();
    const auto apply = [](QSpinBox *box, const MkRange &limits) {
        // Limits are truncated toward zero: a range of 0.5 to 99.9 becomes 0 to 99.
        box->setRange(static_cast<int>(limits.getMin()), static_cast<int>(limits.getMax()));
    };
    apply(ui->dspLaserPower, range.getLaserPower());
    apply(ui->dspLaserFrequency, range.getLaserFrequency());
    apply(ui->dspRunSpeed, range.getRunSpeed());
    apply(ui->dspJumpSpeed, range.getJumpSpeed());
    apply(ui->dspOpenDelay, range.getOpenDelay());
    apply(ui->dspShutDelay, range.getShutDelay());
    apply(ui->dspCornerDelay, range.getCornerDelay());
    apply(ui->dspMaxJumpDelay, range.getMaxJumpDelay());
    apply(ui->dspMinJumpDelay, range.getMinJumpDelay());
}

void MkPenParamWidget::loadPen(const int &number)
{
    // The number is kept even when the map lacks it, so later edits look it up again, warn and
    // write nothing.
    pen = number;
    const MkPenParam *live = currentPen();
    if (!live)
        return;
    const MkPenParam copy(*live);
    // setValue does not emit editingFinished, so loading writes nothing back into the pen.
    ui->dspLaserPower->setValue(copy.getLaserPower());
    ui->dspLaserFrequency->setValue(copy.getLaserFrequency());
    ui->dspRunSpeed->setValue(copy.getRunSpeed());
    ui->dspJumpSpeed->setValue(copy.getJumpSpeed());
    ui->dspOpenDelay->setValue(copy.getOpenDelay());
    ui->dspShutDelay->setValue(copy.getShutDelay());
    ui->dspCornerDelay->setValue(copy.getCornerDelay());
    ui->cbCornerDelay->setChecked(copy.isChangeCornerDelay());
    ui->dspMaxJumpDelay->setValue(copy.getMaxJumpDelay());
    ui->dspMinJumpDelay->setValue(copy.getMinJumpDelay());
}

void MkPenParamWidget::resetTab()
{
    ui->tabWidget->setCurrentIndex(0);
}

MkPenParam *MkPenParamWidget::currentPen() const
{
    MkPenMap *pens = settingsManager->getPens();
    // Looked up afresh on each call, so no pointer into the map is held between edits.
    const auto found = pens->find(pen);
    if (found == pens->end()) {
        qCWarning(lcMk) << "no pen" << pen << "in the pen map";
        return nullptr;
    }
    // found->second is the pen stored in the map; the returned pointer writes into it directly.
    return &found->second;
}

bool MkPenParamWidget::mayWrite(const QWidget *field) const
{
    // A field the login may not change writes nothing, so nothing is saved
    // or sent to the controller.
    if (MkRights::allowsControl(field))
        return true;
    qCWarning(lcMk) << "pen" << pen << ":" << field->objectName() << "refused: the login may not change it";
    return false;
}

void MkPenParamWidget::write(void (MkPenParam::*setter)(int), const QSpinBox *box)
{
    if (!mayWrite(box))
        return;
    // setter is a pointer to an MkPenParam member taking an int; the box's value goes in as it is.
    if (MkPenParam *live = currentPen())
        (live->*setter)(box->value());
}

// Each editing-finished slot below writes only its own property through write.
void MkPenParamWidget::on_dspLaserPower_editingFinished()
{
    write(&MkPenParam::setLaserPower, ui->dspLaserPower);
}

void MkPenParamWidget::on_dspLaserFrequency_editingFinished()
{
    write(&MkPenParam::setLaserFrequency, ui->dspLaserFrequency);
}

void MkPenParamWidget::on_dspRunSpeed_editingFinished()
{
    write(&MkPenParam::setRunSpeed, ui->dspRunSpeed);
}

void MkPenParamWidget::on_dspJumpSpeed_editingFinished()
{
    write(&MkPenParam::setJumpSpeed, ui->dspJumpSpeed);
}

void MkPenParamWidget::on_dspOpenDelay_editingFinished()
{
    write(&MkPenParam::setOpenDelay, ui->dspOpenDelay);
}

void MkPenParamWidget::on_dspShutDelay_editingFinished()
{
    write(&MkPenParam::setShutDelay, ui->dspShutDelay);
}

void MkPenParamWidget::on_dspCornerDelay_editingFinished()
{
    write(&MkPenParam::setCornerDelay, ui->dspCornerDelay);
}

void MkPenParamWidget::on_dspMaxJumpDelay_editingFinished()
{
    write(&MkPenParam::setMaxJumpDelay, ui->dspMaxJumpDelay);
}

void MkPenParamWidget::on_dspMinJumpDelay_editingFinished()
{
    write(&MkPenParam::setMinJumpDelay, ui->dspMinJumpDelay);
}

void MkPenParamWidget::on_cbCornerDelay_clicked(bool checked)
{
    // A check box is not a spin box, so the rights check and lookup of write are repeated here.
    if (!mayWrite(ui->cbCornerDelay))
        return;
    if (MkPenParam *live = currentPen())
        live->setChangeCornerDelay(checked);
}

void MkPenParamWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Language changes only retranslate the form; every other change goes to the base handler.
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
