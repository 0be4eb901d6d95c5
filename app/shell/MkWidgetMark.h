#ifndef MKWIDGETMARK_H
#define MKWIDGETMARK_H

#include "MkAbstractMarkDevice.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>

class MkAbstractGraphicsItem;
class MkAbstractGraphicsTextItem;
class MkClockTextFollower;
class MkDeviceTextFollower;
class MkGraphicsDocument;
class MkItemHandOver;
class MkWidgetSimulationMarking;
class QAbstractButton;
class QTimer;

namespace Ui {
class MkWidgetMark;
}

// The mark page: the job in a read-only document of its own, the mark
// controls and counters, and the simulation view on its inner page 0. The
// main window moves the editor's items in and out (setItems, items); the
// page hands them to "device_z540" and follows its reports. Without that
// device every control does nothing harmful.
//
// "Stop" stops what runs through the device's stop: the controller goes
// back to work mode 0 at once, nothing more of the mark is sent, and the
// mark is not counted; "Mark stopped" then shows under the document. A mark
// refused or failed shows its reason there until the next mark; the head of
// the controls says whether the controller is connected. While a mark runs
// a bar under the document shows the share of it sent, then that the
// controller is marking. While the job holds a selection, a note says that
// only the selected items will be marked, and how many of how many, beside
// a button that clears the selection so that the whole job is marked. The
// page opens on the whole job, fitted to its view, and so does a new job
// handed to it; "Display" fits the whole job again, and so does every change
// of the view's size (a reason or the bar of a mark showing under it).
// A mark refused for a value a device sent (an item it makes unbuildable
// or puts outside the field) names the value and its source, and "Set
// aside" beside the reason drops that value so that production goes on.
// A text fed by a device shows the value its next mark takes as the
// device's queue changes (MkDeviceTextFollower), except while a mark holds
// the values it took; a job that was whole in view and no longer is after
// its texts changed is fitted again. Texts that read the clock (dates,
// times, shifts) show what the next mark takes as the project's clock
// passes each minute (MkClockTextFollower), while no mark runs and no job
// comes in; only those whose value changed are shown anew. A serial number
// that reaches the end it stays at (no loop) is told under the document
// when the job that took it has gone out.
// A large job comes in slices (MkItemHandOver) while a bar under the
// document shows how far; Preview and Start Mark wait for it, and a Mark
// pressed meanwhile starts once the whole job is in. A mark changes only
// the job's variable texts: after it the page shows their next values
// without looking at the other items again.
class MkWidgetMark : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetMark(QWidget *parent = nullptr);
    ~MkWidgetMark() override;

    // True while Mark, Preview or Start Mark is checked, or a job is being
    // taken over.
    bool isBusy() const;
    // True while Mark, Preview or Start Mark is checked.
    bool isMarking() const;
    // The page's items in ascending stacking order, as the hand-over
    // stacked them (nothing is sorted); a job still on its way is listed
    // whole, wherever each item is.
    QList<MkAbstractGraphicsItem *> items() const;
    // The job leaves the page: items(), out of the page's scene, in no
    // scene until the caller puts them in one; a hand-over still under way
    // stops where it is (what has not come stays where it was).
    QList<MkAbstractGraphicsItem *> takeItems();
    // No item is on the page or on its way to it.
    bool isEmpty() const;
    // A job handed over is still on its way to the page.
    bool isTakingJob() const;
    // Gives the items to the device and moves them into the page's scene,
    // keeping the stacking order they had; variable texts show their next
    // value. A large job comes in slices (isTakingJob). An empty list
    // disables Mark and Preview.
    void setItems(const QList<MkAbstractGraphicsItem *> &list);
    // Every text item whose variable text is on shows that text's next value.
    void refreshVariableTexts();
    // The spin box takes the fly record's assist focus.
    void restoreAssistFocus();
    // The fly record takes the spin box value and the settings are saved.
    void storeAssistFocus();
    // Asked at every Mark and Start Mark press before anything starts; false
    // refuses the press (the gate tells the operator why).
    void setMarkGate(std::function<bool()> gate);
    // No mark starts any more: repeat and trigger marking end (a mark in
    // flight completes) and the reason shows under the document.
    void stopProduction(const MkAbstractMarkDevice::Wording &reason);
    // The reason shown under the document, worded again when the language
    // or the login changes; an empty one clears it. holds, for a reason the
    // login's rights caused, tells whether it still stands after the login
    // changed: when it does not, the reason goes.
    void showStatus(const MkAbstractMarkDevice::Wording &reason, std::function<bool()> holds = {});
    void clearStatus();
    // How far the save of a job before it is sent has come (0 to 100; -1:
    // none under way): the bar says so until the job goes out.
    void showSaving(int percent);

    // After the login's rights reached the page (MkRights::apply): a control
    // the login may not use stops if it runs. Mark and Start Mark refuse to
    // start without the rights of their controls, also when called directly.
    void stopDeniedControls();
    // After a login: stopDeniedControls, and the reason shown goes if the
    // login's rights caused it and no longer do, else it is worded again.
    void rightsChanged();

    MkGraphicsDocument *document() const;
    MkWidgetSimulationMarking *simulationView() const;

signals:
    // The operator set device values aside: the queues they left changed.
    void sigValuesSetAside();

public slots:
    void filedSizeChange();
    void on_btnSimulation_clicked();
    void on_btnPreview_toggled(bool on);
    void on_btnFocusing_toggled();
    void on_btnReset_clicked();
    void on_btnMark_clicked(bool checked);
    void on_btnStaticMark_clicked(bool enable);
    void on_btnHandler_clicked(bool checked);
    void on_btnTriggerDelay_clicked(bool enabled);
    void on_lineEdit_editingFinished();
    void on_btnMarkWhole_clicked();
    // Sets aside the device values the last refusal named (under the Mark
    // right): logged, not marked; the next mark takes the values behind them.
    void on_btnSetAside_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The Mark press once the job is in: the gate, then the device.
    void startMarking();
    // The job handed over is in.
    void jobTaken();
    void showTakingJob(int percent);
    // Back to rest after a counted mark, unless repeat marking goes on.
    void markFinished();
    // Mark unchecked and every control enabled.
    void toRest();
    // The page leaves trigger mode; the device's auto trigger is the caller's.
    void leaveTriggerMode();
    void setControlsEnabled(bool enabled);
    void markDuration(int ms);
    void markCounted(int count);
    void markMissed();
    // The clock-fed texts whose next value changed show it.
    void showClockTexts(const QList<MkAbstractGraphicsTextItem *> &texts);
    void serialAtEnd(const QStringList &numbers);
    void markFailed(MkAbstractMarkDevice::MarkFailure failure, const QString &text);
    // "Set aside" shows while the reason shown names values a device sent.
    void showSetAside();
    // The link indicator follows the controller.
    void showLink();
    // The note on a selection follows the page's scene.
    void showSelection();
    // The bar follows the real mark in progress; the timer stops when
    // nothing runs any more.
    void showProgress();
    void followProgress();
    int delayValue() const;
    // The texts that follow the page's state.
    void retranslate();
    // The reason kept, as it reads now.
    void showStatusText();
    // The view fitted to every item of the job.
    void showWholeJob();
    // Fits the job again when texts that changed took it out of view:
    // before is where its items lay, whole in view, before the change, and
    // after where they lie now (the scene's items when not given).
    void refitIfCut(const QRectF &before);
    void refitIfCut(const QRectF &before, const QRectF &after);
    // Where the job's items lie: its variable texts as they show now.
    QRectF jobRect() const;

    Ui::MkWidgetMark *ui;
    QPointer<MkAbstractMarkDevice> device;
    QTimer *progressTimer;
    MkDeviceTextFollower *textFollower;
    MkClockTextFollower *clockFollower;
    // Start Mark's on path ran and its off path has not yet.
    bool triggerMode = false;
    std::function<bool()> markGate;
    MkAbstractMarkDevice::Wording status;
    std::function<bool()> statusHolds;
    // The items last handed over, only compared with the next ones: in
    // address order, each once (one block to build, compare and free).
    QVector<const MkAbstractGraphicsItem *> handedJob;
    MkItemHandOver *handOver;
    // The page's scene holds the job as the hand-over stacked it (else it
    // also holds items of an older job, and is sorted to list them).
    bool stackedAsHanded = true;
    // Of the job being taken over: whether it is another job than the one
    // before, and where its items lay.
    bool takingNewJob = false;
    QRectF takenFrom;
    // A Mark pressed while the job was on its way starts once it is in.
    bool markWaiting = false;
    int savingPercent = -1;
    // The job's variable texts, and where its other items lie: a mark
    // changes the texts alone.
    QList<QPointer<MkAbstractGraphicsTextItem>> jobTexts;
    QRectF fixedRect;
};

#endif // MKWIDGETMARK_H
