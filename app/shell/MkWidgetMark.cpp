#include "MkWidgetMark.h"
#include "ui_MkWidgetMark.h"

#include "MkAbstractGraphicsTextItem.h"
#include "MkClockTextFollower.h"
#include "MkControlLock.h"
#include "MkDeviceTextFollower.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsView.h"
#include "MkIntValidator.h"
#include "MkItemHandOver.h"
#include "MkLogging.h"
#include "MkMarkDeviceMap.h"
#include "MkPermissionTable.h"
#include "MkRights.h"
#include "MkSettingsManager.h"
#include "MkShapeManager.h"
#include "MkWidgetSimulationMarking.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLayout>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

MK_LOGGING_CATEGORY(MkWidgetMark)

namespace {

// How often the bar of a running mark moves (ms).
constexpr int ProgressInterval = 250;

// The assist focus (-100 to 100) as the controller's focus value (0 to 65535).
quint16 focusValue(int assistFocus)
{
    return quint16((assistFocus + 100.0) / 200.0 * 65535.0);
}

} // namespace

MkWidgetMark::MkWidgetMark(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetMark)
    , progressTimer(new QTimer(this))
{
    ui->setupUi(this);
    // The bar keeps its room while hidden: a mark that shows it, and its
    // end that hides it, leave the view's size alone, so that they never
    // have a large job fitted and painted whole again (while a mark waits
    // for its store, the store's answer would wait for the paint).
    QSizePolicy barRoom = ui->progressMark->sizePolicy();
    barRoom.setRetainSizeWhenHidden(true);
    ui->progressMark->setSizePolicy(barRoom);
    // Nothing looks for the job's items by place on a page that only shows
    // them (its view paints them in bands, going through them all), and
    // they come and go whole: the scene keeps no item index to build or
    // search as they do.
    MkGraphicsScene::setItemIndex(ui->Document->scene(), QGraphicsScene::NoIndex);
    handOver = new MkItemHandOver(ui->Document->scene(), this);
    connect(handOver, &MkItemHandOver::progress, this, &MkWidgetMark::showTakingJob);
    connect(handOver, &MkItemHandOver::done, this, &MkWidgetMark::jobTaken);
    textFollower = new MkDeviceTextFollower(ui->Document->scene(), this);
    connect(textFollower, &MkDeviceTextFollower::sigTextsShown, this, [this](const QRectF &before) { refitIfCut(before); });
    // Dates, times and shifts show what the next mark takes as the minutes
    // pass; never while a mark holds the values it took or a job comes in.
    clockFollower = new MkClockTextFollower(ui->Document->scene(), this);
    clockFollower->setGate([this] {
        return !handOver->isRunning() && (!device || (!device->isBusy() && !device->holdsTakenTexts()));
    });
    connect(clockFollower, &MkClockTextFollower::sigStale, this, &MkWidgetMark::showClockTexts);
    progressTimer->setInterval(ProgressInterval);
    connect(progressTimer, &QTimer::timeout, this, &MkWidgetMark::showProgress);
    connect(ui->Document->scene(), &QGraphicsScene::selectionChanged, this, &MkWidgetMark::showSelection);
    setIntValidator(ui->lineEdit, 0, 100000, this);
    setDigitsOnly(ui->lineEdit);
    ui->Document->setEnabled(false);
    ui->Document->view()->installEventFilter(this);

    device = findMarkDevice("device_z540");
    if (device) {
        connect(device, &MkAbstractMarkDevice::sigMarkDurationTime, this, &MkWidgetMark::markDuration,
                Qt::QueuedConnection);
        connect(device, &MkAbstractMarkDevice::sigMissedMark, this, &MkWidgetMark::markMissed,
                Qt::QueuedConnection);
        connect(device, &MkAbstractMarkDevice::sigUpdateMarkCount, this, &MkWidgetMark::markCounted,
                Qt::QueuedConnection);
        connect(device, &MkAbstractMarkDevice::sigMarkFailed, this, &MkWidgetMark::markFailed,
                Qt::QueuedConnection);
        connect(device, &MkAbstractMarkDevice::sigLinkStateChanged, this, &MkWidgetMark::showLink);
        connect(device, &MkAbstractMarkDevice::sigSerialAtEnd, this, &MkWidgetMark::serialAtEnd,
                Qt::QueuedConnection);
        // The device has its document from the start, an empty one too: the
        // lens page's tests and the triggers find it whatever was shown.
        device->setShapeManager(ui->Document->itemMag());
        // What a mark took shows until it is sent or given back.
        textFollower->setGate([this] { return !device || !device->holdsTakenTexts(); });
    } else {
        qCWarning(lcMk) << "no device_z540: the mark page marks nothing";
    }
    retranslate();
}

MkWidgetMark::~MkWidgetMark()
{
    if (device && device->shapeManager() == ui->Document->itemMag())
        device->setShapeManager(nullptr);
    delete ui;
}

bool MkWidgetMark::isBusy() const
{
    return isMarking() || handOver->isRunning();
}

bool MkWidgetMark::isMarking() const
{
    return ui->btnMark->isChecked() || ui->btnPreview->isChecked() || ui->btnHandler->isChecked();
}

bool MkWidgetMark::isTakingJob() const
{
    return handOver->isRunning();
}

bool MkWidgetMark::isEmpty() const
{
    return items().isEmpty();
}

QList<MkAbstractGraphicsItem *> MkWidgetMark::items() const
{
    // The job on its way is the page's, wherever each item is.
    if (handOver->isRunning())
        return handOver->job();
    QList<MkAbstractGraphicsItem *> list;
    QGraphicsScene *scene = ui->Document->scene();
    if (!stackedAsHanded) {
        const QList<QGraphicsItem *> all = scene->items(Qt::AscendingOrder);
        for (QGraphicsItem *item : all) {
            if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
                list.append(graphicsItem);
        }
        return list;
    }
    // As the hand-over stacked them: nothing to sort.
    const QList<MkAbstractGraphicsItem *> job = handOver->job();
    list.reserve(job.size());
    for (MkAbstractGraphicsItem *item : job) {
        if (item->scene() == scene)
            list.append(item);
    }
    return list;
}

QList<MkAbstractGraphicsItem *> MkWidgetMark::takeItems()
{
    const QList<MkAbstractGraphicsItem *> job = items();
    // Out of the page's scene now: a view that hides or shows a scene goes
    // through all its items (it deactivates them).
    const bool wasTaking = handOver->isRunning();
    handOver->stop();
    clockFollower->setTexts({});
    MkItemHandOver::liftOut(job, ui->Document->scene());
    if (wasTaking) {
        // Gone before it was in: the page rests without it, and the job
        // handed again is a new one to show.
        handedJob.clear();
        ui->progressMark->setVisible(false);
        ui->Document->view()->viewport()->setUpdatesEnabled(true);
        setControlsEnabled(!ui->btnMark->isChecked());
        showSelection();
    }
    return job;
}

void MkWidgetMark::setItems(const QList<MkAbstractGraphicsItem *> &list)
{
    // Another job than the one handed over last (not the same items handed
    // back after a mark) is shown whole.
    const QSet<const MkAbstractGraphicsItem *> job(list.begin(), list.end());
    // What the page holds of the job before is stacked below what comes,
    // unless it is the same job: only then the hand-over tells the order.
    handOver->finish();
    const QList<MkAbstractGraphicsItem *> held = items();
    stackedAsHanded = held.isEmpty() || QSet<const MkAbstractGraphicsItem *>(held.begin(), held.end()) == job;
    const bool newJob = job != handedJob;
    handedJob = job;
    ui->Document->view()->setPaintBandsFor(handedJob.size());
    if (device) {
        device->setItemList(list);
        if (!device->shapeManager())
            device->setShapeManager(ui->Document->itemMag());
    }
    if (list.isEmpty()) {
        handOver->finish();
        clockFollower->setTexts({});
        MkControlLock::setEnabled(ui->btnMark, false);
        MkControlLock::setEnabled(ui->btnPreview, false);
        showSelection();
        return;
    }
    MkControlLock::setEnabled(ui->btnMark, true);
    // Where the items lay; after a mark only the texts change.
    takingNewJob = newJob;
    takenFrom = QRectF();
    fixedRect = QRectF();
    jobTexts.clear();
    QList<MkAbstractGraphicsTextItem *> texts;
    for (MkAbstractGraphicsItem *item : list) {
        const QRectF rect = item->sceneBoundingRect();
        takenFrom |= rect;
        auto *text = dynamic_cast<MkAbstractGraphicsTextItem *>(item);
        if (text && text->getVariantText()) {
            jobTexts.append(text);
            texts.append(text);
        } else {
            fixedRect |= rect;
        }
    }
    clockFollower->setTexts(texts);
    // Stacked as their scene did. A large job comes in slices; until it is
    // in, nothing else starts on it and the view does not paint it half in.
    handOver->start(list);
    if (!handOver->isRunning())
        return;
    ui->Document->view()->viewport()->setUpdatesEnabled(false);
    setControlsEnabled(!ui->btnMark->isChecked());
    showTakingJob(0);
}

void MkWidgetMark::showTakingJob(int percent)
{
    // A job that came at once showed nothing on its way.
    if (!handOver->isRunning())
        return;
    ui->progressMark->setFormat(tr("Taking the job over: %p%"));
    ui->progressMark->setValue(percent * ui->progressMark->maximum() / 100);
    ui->progressMark->setVisible(true);
}

void MkWidgetMark::jobTaken()
{
    // A mark that runs keeps its controls as they are.
    setControlsEnabled(!ui->btnMark->isChecked());
    showSelection();
    // The view paints the job once, at the size it keeps: the bar goes
    // (unless a mark waits for the job) and the page is laid out before the
    // job is fitted and shown; each full paint of a large job is long.
    if (!markWaiting)
        ui->progressMark->setVisible(false);
    if (QLayout *around = ui->progressMark->parentWidget()->layout())
        around->activate();
    if (takingNewJob && isVisible())
        showWholeJob();
    else
        refitIfCut(takenFrom, jobRect());
    ui->Document->view()->viewport()->setUpdatesEnabled(true);
    showProgress();
    if (device)
        device->sendPenParams();
    if (markWaiting) {
        markWaiting = false;
        startMarking();
    }
}

QRectF MkWidgetMark::jobRect() const
{
    QRectF rect = fixedRect;
    for (const QPointer<MkAbstractGraphicsTextItem> &text : jobTexts) {
        if (text && text->scene() == ui->Document->scene())
            rect |= text->sceneBoundingRect();
    }
    return rect;
}

void MkWidgetMark::showWholeJob()
{
    ui->Document->fitInView(jobRect());
}

void MkWidgetMark::refitIfCut(const QRectF &before)
{
    if (isVisible())
        refitIfCut(before, ui->Document->itemsRect());
}

void MkWidgetMark::refitIfCut(const QRectF &before, const QRectF &after)
{
    if (!isVisible() || before.isNull())
        return;
    const MkGraphicsView *view = ui->Document->view();
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    if (shown.contains(before) && !shown.contains(after))
        showWholeJob();
}

void MkWidgetMark::refreshVariableTexts()
{
    // The other items of the job do not change.
    const QRectF before = jobRect();
    for (const QPointer<MkAbstractGraphicsTextItem> &text : qAsConst(jobTexts)) {
        if (text && text->scene() == ui->Document->scene())
            text->showNextValue();
    }
    refitIfCut(before, jobRect());
}

void MkWidgetMark::showClockTexts(const QList<MkAbstractGraphicsTextItem *> &texts)
{
    const QRectF before = jobRect();
    for (MkAbstractGraphicsTextItem *text : texts)
        text->fromVariantTextSetText();
    refitIfCut(before, jobRect());
}

void MkWidgetMark::serialAtEnd(const QStringList &numbers)
{
    const QString listed = numbers.join(QStringLiteral(", "));
    const bool one = numbers.size() == 1;
    showStatus([listed, one] {
        return one ? tr("The serial number stays at its end %1: later marks repeat it.").arg(listed)
                   : tr("The serial numbers stay at their ends %1: later marks repeat them.").arg(listed);
    });
}

void MkWidgetMark::restoreAssistFocus()
{
    ui->spinBoxAssistFocus->setValue(MkSettingsManager::getInstance()->getFlyParam()->getAssistFocus());
}

void MkWidgetMark::storeAssistFocus()
{
    MkSettingsManager *settings = MkSettingsManager::getInstance();
    MkFlyParam fly = *settings->getFlyParam();
    fly.setAssistFocus(ui->spinBoxAssistFocus->value());
    settings->setFlyParam(fly);
    settings->save();
}

MkGraphicsDocument *MkWidgetMark::document() const
{
    return ui->Document;
}

MkWidgetSimulationMarking *MkWidgetMark::simulationView() const
{
    return ui->page;
}

void MkWidgetMark::filedSizeChange()
{
    const int field = MkSettingsManager::getInstance()->getGalvoParam()->getFieldSize();
    ui->Document->view()->setWorkArea(QRect(-(field / 2), -(field / 2), field, field));
    ui->Document->view()->viewport()->update();
}

void MkWidgetMark::on_btnSimulation_clicked()
{
    ui->stackedWidget->setCurrentIndex(0);
    ui->page->setShapeManager(ui->Document->itemMag());
}

void MkWidgetMark::on_btnPreview_toggled(bool on)
{
    ui->btnPreview->setText(on ? tr("Stop") : tr("Preview"));
    if (!device)
        return;
    device->setPreview(on);
    // A large job is prepared while the bar shows how far.
    if (on)
        followProgress();
}

void MkWidgetMark::on_btnFocusing_toggled()
{
    const int assistFocus = ui->spinBoxAssistFocus->value();
    if (device) {
        device->setFocusValue(focusValue(assistFocus));
        device->setFocus(!device->isFocus());
    }
    MkSettingsManager *settings = MkSettingsManager::getInstance();
    MkFlyParam fly = *settings->getFlyParam();
    fly.setAssistFocus(assistFocus);
    settings->setFlyParam(fly);
}

void MkWidgetMark::on_btnReset_clicked()
{
    ui->labelLeakyCount->setText(QStringLiteral("0"));
    ui->labelMarkTime->setText(QStringLiteral("0"));
    ui->labelMarkTotal->setText(QStringLiteral("0"));
    if (device) {
        device->resetMarkCount();
        device->missedMarks = 0;
    }
}

void MkWidgetMark::setMarkGate(std::function<bool()> gate)
{
    markGate = std::move(gate);
}

void MkWidgetMark::showStatus(const MkAbstractMarkDevice::Wording &reason, std::function<bool()> holds)
{
    status = reason;
    statusHolds = std::move(holds);
    showStatusText();
}

void MkWidgetMark::rightsChanged()
{
    stopDeniedControls();
    if (statusHolds && !statusHolds()) {
        qCInfo(lcMk) << "the reason shown no longer holds for this login";
        clearStatus();
        return;
    }
    // Words that name what helps may depend on the login.
    showStatusText();
}

void MkWidgetMark::showStatusText()
{
    const QString text = status ? status() : QString();
    ui->labelMarkStatus->setText(text);
    ui->labelMarkStatus->setVisible(!text.isEmpty());
    showSetAside();
}

void MkWidgetMark::showSetAside()
{
    const bool held = device && !ui->labelMarkStatus->text().isEmpty() && !device->heldValues().isEmpty()
        && MkAbstractMarkDevice::holdsValues(device->lastFailure());
    ui->btnSetAside->setVisible(held);
}

void MkWidgetMark::on_btnSetAside_clicked()
{
    if (!device || !MkRights::allowsControl(ui->btnSetAside))
        return;
    const QString named = MkJobValues::heldValuesText(device->heldValues());
    const int setAside = device->setAsideHeldValues();
    qCInfo(lcMk) << setAside << "device values set aside by the operator";
    refreshVariableTexts();
    if (setAside == 0) {
        clearStatus();
        return;
    }
    showStatus([named] { return tr("Set aside, not marked: %1").arg(named); });
    emit sigValuesSetAside();
}

void MkWidgetMark::clearStatus()
{
    showStatus(MkAbstractMarkDevice::Wording());
}

void MkWidgetMark::stopProduction(const MkAbstractMarkDevice::Wording &reason)
{
    qCWarning(lcMk) << "production stopped:" << (reason ? reason() : QString());
    showStatus(reason);
    if (device) {
        device->stopAutoMark();
        device->setAutoTrigger(false);
        device->endPreview();
    }
    if (ui->btnHandler->isChecked()) {
        ui->btnHandler->setChecked(false);
        leaveTriggerMode();
        // The preview is off already; a mark in flight completes.
        const QSignalBlocker blocker(ui->btnPreview);
        ui->btnPreview->setChecked(false);
        ui->btnPreview->setText(tr("Preview"));
    }
    // A single mark or the last repeat still running ends the press when it ends.
    if (ui->btnMark->isChecked() && device && !device->isBusy())
        toRest();
}

void MkWidgetMark::on_btnMark_clicked(bool checked)
{
    if (!checked) {
        // Stop: the device ends what runs and is ready again.
        if (device) {
            device->stopAutoMark();
            device->stopMark();
        }
        toRest();
        showStatus([] { return MkAbstractMarkDevice::failureText(MkAbstractMarkDevice::Stopped); });
        return;
    }
    if (!MkRights::allowsControl(ui->btnMark)) {
        qCWarning(lcMk) << "Mark refused: the login may not mark";
        toRest();
        return;
    }
    if (handOver->isRunning()) {
        // Its checks look at the whole job: the mark starts once it is in.
        qCInfo(lcMk) << "Mark waits for the job:" << handOver->remaining() << "items still on their way";
        markWaiting = true;
        setControlsEnabled(false);
        ui->btnMark->setText(tr("Stop"));
        return;
    }
    startMarking();
}

void MkWidgetMark::startMarking()
{
    if (markGate && !markGate()) {
        toRest();
        return;
    }
    clearStatus();
    ui->btnFocusing->setChecked(false);
    setControlsEnabled(false);
    ui->btnMark->setText(tr("Stop"));
    if (!device) {
        markFinished();
        return;
    }
    // Repeat marking is the login's only with "Continue Mark".
    if (ui->btnStaticMark->isChecked() && MkRights::allows(MkPermissionTable::ContinueMark))
        device->startAutoMark(true);
    else
        device->triggerMark();
    followProgress();
    // A mark that did not start (nothing to mark) is never counted.
    const bool started = device->isBusy() || device->isAutoMarking()
        || device->pending() == MkAbstractMarkDevice::PendingTrigger;
    if (!started)
        markFinished();
}

void MkWidgetMark::on_btnStaticMark_clicked(bool enable)
{
    if (!enable) {
        if (device)
            device->stopAutoMark();
        return;
    }
    // Triggers must not go on marking behind a page that looks idle.
    if (ui->btnHandler->isChecked()) {
        ui->btnHandler->setChecked(false);
        on_btnHandler_clicked(false);
    }
    if (ui->btnPreview->isChecked())
        ui->btnPreview->setChecked(false);
}

void MkWidgetMark::on_btnHandler_clicked(bool checked)
{
    if (!checked) {
        // Stop Mark: the preview's stop ends what runs.
        leaveTriggerMode();
        ui->btnPreview->setChecked(false);
        if (device)
            device->setAutoTrigger(false);
        return;
    }
    if (!MkRights::allowsControl(ui->btnHandler)) {
        qCWarning(lcMk) << "Start Mark refused: the login may not mark by trigger";
        ui->btnHandler->setChecked(false);
        return;
    }
    // Nothing to mark: the button stays checked, and the page busy, until
    // it is pressed again.
    if (!device || !device->shapeManager() || device->shapeManager()->getShapeList().isEmpty())
        return;
    if (markGate && !markGate()) {
        ui->btnHandler->setChecked(false);
        return;
    }
    clearStatus();
    ui->btnStaticMark->setChecked(false);
    ui->btnPreview->setChecked(true);
    device->setAutoTrigger(true);
    triggerMode = true;
    followProgress();
    ui->btnHandler->setText(tr("Stop Mark"));
    MkControlLock::setEnabled(ui->lineEdit, false);
    MkControlLock::setEnabled(ui->btnTriggerDelay, false);
}

void MkWidgetMark::on_btnTriggerDelay_clicked(bool enabled)
{
    if (device)
        device->setTriggerDelay(enabled, delayValue());
}

void MkWidgetMark::on_lineEdit_editingFinished()
{
    if (device)
        device->setTriggerDelay(ui->btnTriggerDelay->isChecked(), delayValue());
}

void MkWidgetMark::on_btnMarkWhole_clicked()
{
    ui->Document->scene()->clearSelection();
}

void MkWidgetMark::stopDeniedControls()
{
    const QList<QAbstractButton *> buttons = findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (!MkControlLock::isLocked(button) || !button->isCheckable() || !button->isChecked())
            continue;
        // The preview of an allowed Start Mark is part of it.
        if (button == ui->btnPreview && triggerMode && !MkControlLock::isLocked(ui->btnHandler))
            continue;
        button->setChecked(false);
        emit button->clicked(false);
    }
}

void MkWidgetMark::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page opens on the whole job.
    showWholeJob();
}

bool MkWidgetMark::eventFilter(QObject *watched, QEvent *event)
{
    // A view that changed its size shows the whole job again, once the view
    // has laid out its viewport.
    if (watched == ui->Document->view() && event->type() == QEvent::Resize && isVisible())
        QMetaObject::invokeMethod(this, &MkWidgetMark::showWholeJob, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void MkWidgetMark::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
        return;
    }
    QWidget::changeEvent(event);
}

void MkWidgetMark::markFinished()
{
    // Repeat marking goes on while the device repeats: a failure or a
    // stopped production ends it.
    const bool repeating = MkSettingsManager::getInstance()->getFlyParam()->isRecycleMark()
        && ui->btnStaticMark->isChecked() && !ui->btnHandler->isChecked() && device && device->isAutoMarking();
    if (!repeating)
        toRest();
    if (ui->btnPreview->isChecked()) {
        ui->btnMark->setChecked(false);
        MkControlLock::setEnabled(ui->btnMark, true);
        ui->btnMark->setText(tr("Mark"));
    }
}

void MkWidgetMark::toRest()
{
    markWaiting = false;
    ui->btnMark->setChecked(false);
    ui->btnMark->setText(tr("Mark"));
    MkControlLock::setEnabled(ui->btnMark, true);
    setControlsEnabled(true);
    showProgress();
}

void MkWidgetMark::leaveTriggerMode()
{
    triggerMode = false;
    markFinished();
    ui->btnHandler->setText(tr("Start Mark"));
    MkControlLock::setEnabled(ui->lineEdit, true);
    MkControlLock::setEnabled(ui->btnTriggerDelay, true);
}

void MkWidgetMark::setControlsEnabled(bool enabled)
{
    // The job a running mark takes stays as it is; what works on the job
    // waits for one on its way.
    MkControlLock::setEnabled(ui->btnStaticMark, enabled);
    MkControlLock::setEnabled(ui->btnFocusing, enabled);
    const bool jobIn = !handOver->isRunning();
    for (QWidget *control : {ui->btnHandler, ui->btnPreview, ui->btnMarkWhole})
        MkControlLock::setEnabled(control, enabled && jobIn);
}

void MkWidgetMark::markDuration(int ms)
{
    if (!device)
        return;
    if (!device->isPreview())
        ui->labelMarkTime->setText(QString::number(ms));
    device->setMarkDuration(ms);
}

void MkWidgetMark::markCounted(int count)
{
    ui->labelMarkTotal->setText(QString::number(count));
    markFinished();
}

void MkWidgetMark::markMissed()
{
    if (device)
        ui->labelLeakyCount->setText(QString::number(device->missedMarks));
}

void MkWidgetMark::markFailed(MkAbstractMarkDevice::MarkFailure failure, const QString &text)
{
    qCInfo(lcMk) << "mark ended uncounted:" << MkAbstractMarkDevice::failureText(failure);
    showStatus(device && device->lastFailure() == failure ? device->lastFailureWording()
                                                          : MkAbstractMarkDevice::Wording([text] { return text; }));
    if (!device)
        return;
    // A preview the device ended is shown ended (trigger marking stays armed).
    if (ui->btnPreview->isChecked() && !device->isPreviewOn() && !device->isBusy()) {
        const QSignalBlocker blocker(ui->btnPreview);
        ui->btnPreview->setChecked(false);
        ui->btnPreview->setText(tr("Preview"));
    }
    // A mark the device ended uncounted ends the press as a counted one
    // would; a failure ends repeat marking too.
    if (ui->btnMark->isChecked() && !device->isBusy())
        markFinished();
}

void MkWidgetMark::showLink()
{
    const bool up = device && device->isLinkUp();
    ui->labelLink->setText(up ? tr("Controller connected") : tr("Controller not connected"));
    ui->labelLink->setStyleSheet(up ? QStringLiteral("color: rgb(0, 130, 0);") : QStringLiteral("color: rgb(200, 0, 0);"));
}

void MkWidgetMark::showSelection()
{
    // Shown once the whole job is in.
    if (handOver->isRunning())
        return;
    bool whole = true;
    const int selected = ui->Document->itemMag()->markItems(&whole).size();
    ui->widgetSelection->setVisible(!whole);
    if (!whole)
        ui->labelSelection->setText(tr("Only the selected items will be marked: %1 of %2").arg(selected).arg(handedJob.size()));
}

void MkWidgetMark::followProgress()
{
    showProgress();
    if (isBusy())
        progressTimer->start();
}

void MkWidgetMark::showProgress()
{
    if (!isBusy())
        progressTimer->stop();
    // The bar tells how far the job on its way has come.
    if (handOver->isRunning())
        return;
    // A job being prepared shows how far, a preview's too; then real marks
    // only: a preview pass is no mark.
    const bool preparing = device && device->isPreparing();
    const bool marking = device && device->workMode() == MkAbstractMarkDevice::MarkMode && device->isBusy();
    if (!preparing && !marking) {
        ui->progressMark->setVisible(false);
        return;
    }
    // Worded before it shows: a visible bar that changes repaints at once.
    const int maximum = ui->progressMark->maximum();
    const MkAbstractMarkDevice::SendProgress progress = device->sendProgress();
    if (preparing) {
        ui->progressMark->setFormat(device->preparingKind() == MkJobPreparation::CheckingField
                                        ? tr("Checking the marking field: %p%")
                                        : tr("Preparing the job: %p%"));
        ui->progressMark->setValue(device->preparedPercent() * maximum / 100);
    } else if (progress.waiting) {
        ui->progressMark->setFormat(tr("Marking: waiting for the controller"));
        ui->progressMark->setValue(maximum);
    } else if (savingPercent >= 0) {
        // The job waits for its save before it is sent.
        ui->progressMark->setFormat(tr("Saving the job: %p%"));
        ui->progressMark->setValue(savingPercent * maximum / 100);
    } else if (progress.frames > 0) {
        ui->progressMark->setFormat(tr("Sending the job: %p%"));
        ui->progressMark->setValue(int(qint64(progress.framesSent) * maximum / progress.frames));
    } else {
        ui->progressMark->setFormat(tr("Preparing the job"));
        ui->progressMark->setValue(0);
    }
    ui->progressMark->setVisible(true);
}

void MkWidgetMark::showSaving(int percent)
{
    savingPercent = percent;
    showProgress();
}

int MkWidgetMark::delayValue() const
{
    bool ok = false;
    const int value = ui->lineEdit->text().toInt(&ok);
    return ok ? value : 0;
}

void MkWidgetMark::retranslate()
{
    ui->btnMark->setText(ui->btnMark->isChecked() ? tr("Stop") : tr("Mark"));
    ui->btnPreview->setText(ui->btnPreview->isChecked() ? tr("Stop") : tr("Preview"));
    ui->btnHandler->setText(triggerMode ? tr("Stop Mark") : tr("Start Mark"));
    showLink();
    showStatusText();
    showSelection();
    showProgress();
}
