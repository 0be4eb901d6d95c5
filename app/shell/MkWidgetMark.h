#ifndef MKWIDGETMARK_H
#define MKWIDGETMARK_H

#include "MkAbstractMarkDevice.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class MkAbstractGraphicsItem;
class MkGraphicsDocument;
class MkWidgetSimulationMarking;
class QAbstractButton;

namespace Ui {
class MkWidgetMark;
}

// The mark page: the job in a read-only document of its own, the mark
// controls and counters, and the simulation view on its inner page 0. The
// main window moves the editor's items in and out (setItems, items); the
// page hands them to "device_z540" and follows its reports. Without that
// device every control does nothing harmful.
class MkWidgetMark : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetMark(QWidget *parent = nullptr);
    ~MkWidgetMark() override;

    // True while Mark, Preview or Start Mark is checked.
    bool isBusy() const;
    // The page's items in ascending stacking order.
    QList<MkAbstractGraphicsItem *> items() const;
    // Gives the items to the device and moves them into the page's scene,
    // keeping the stacking order they had; variable texts show their next
    // value. An empty list disables Mark and Preview.
    void setItems(const QList<MkAbstractGraphicsItem *> &list);
    // Every text item whose variable text is on shows that text's next value.
    void refreshVariableTexts();
    // The spin box takes the fly record's assist focus.
    void restoreAssistFocus();
    // The fly record takes the spin box value and the settings are saved.
    void storeAssistFocus();

    // The buttons (by object name) the logged-in account may not use: they
    // stop if running and stay disabled whatever the page enables later.
    void setDeniedControls(const QStringList &objectNames);

    MkGraphicsDocument *document() const;
    MkWidgetSimulationMarking *simulationView() const;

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

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Back to rest after a counted mark, unless repeat marking goes on.
    void markFinished();
    void setControlsEnabled(bool enabled);
    void markDuration(int ms);
    void markCounted(int count);
    void markMissed();
    void markFailed(MkAbstractMarkDevice::MarkFailure failure);
    int delayValue() const;
    // The texts that follow the page's state.
    void retranslate();

    Ui::MkWidgetMark *ui;
    QPointer<MkAbstractMarkDevice> device;
    // Start Mark's on path ran and its off path has not yet.
    bool triggerMode = false;
    QList<QPointer<QAbstractButton>> deniedControls;
};

#endif // MKWIDGETMARK_H
