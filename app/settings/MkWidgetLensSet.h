#ifndef MKWIDGETLENSSET_H
#define MKWIDGETLENSSET_H

#include "MkAbstractMarkDevice.h"
#include "MkGalvoParam.h"
#include "MkGalvoParamRange.h"
#include "MkLensParam.h"

#include <QWidget>

#include <memory>

class MkParamRangeManager;
class MkSettingsManager;
class QLineEdit;
struct MkMarkGraph;

namespace Ui {
class MkWidgetLensSet;
}

// The "Lens" page: the galvo record (working scope, lens field, axis swap
// and reverse, barrel, slant, trapezoid and ratio per axis, correction
// switch). It also rebuilds lens.ctf from the form, marks the field-test
// figure with the laser or shows it with the red light, switches the
// device's point correction at once, copies .ctf files and computes an
// axis ratio from a calibration mark. A test that cannot run, or that the
// device ends on the way, says why just above the buttons, in room kept for
// it so that the buttons never move; a test that starts clears it, and so
// does the end of what kept a test from running. Red Test shows running
// only while its figure goes out. A test figure is no job: it is not
// counted and saves nothing.
class MkWidgetLensSet : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetLensSet(QWidget *parent = nullptr);
    ~MkWidgetLensSet() override;

    // Writes the form into the galvo record and saves the settings when it
    // changed; nothing before the first Load.
    void save();
    // Ends the red-light test when it runs.
    void stopRedTest();

signals:
    void sigWorkSizeChange();
    void sigFiledSizeChange();

public slots:
    void Load();

private slots:
    void on_Enable_clicked(bool checked);
    void on_XCalculate_1Btn_clicked();
    void on_YCalculate_1Btn_clicked();
    void on_LensTestBtn_clicked();
    void on_LaserTestBtn_clicked();
    void on_ImportFileBtn_clicked();
    void on_ExportFileBtn_clicked();
    void on_LensWideEdit_editingFinished();
    void on_RedTestBtn_toggled(bool checked);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void paramToUi();
    void initValidators();
    void setEditValidator(QLineEdit *edit, MkRange range);
    void uiToLensParam();
    // Builds the test figure from the form and hands it to the device, to
    // mark once or to preview with the red light. False, with nothing sent
    // and the reason shown, when the device cannot take it.
    bool runTestFigure(bool redLight);
    // A mark of the device failed: the test running ends and says why.
    void testFailed(MkAbstractMarkDevice::MarkFailure failure, const QString &text);
    void testEnded();
    void followDevice();
    // The reason above the buttons; an empty one clears it. cause: what kept
    // the test from running (LinkDown, Busy), so that the reason goes when
    // it does; NoFailure for a reason that stays until the next test.
    void showTestStatus(const MkAbstractMarkDevice::Wording &status,
                        MkAbstractMarkDevice::MarkFailure cause = MkAbstractMarkDevice::NoFailure);
    // What a running test is doing, in the same room, not as a fault.
    void showTestProgress(const MkAbstractMarkDevice::Wording &progress);
    // The reason of a refused test goes once the device would run one.
    void recheckRefusal();
    // The room of the reason: two lines of the page's font.
    void keepStatusRoom();
    // The reason worded in the language shown now.
    void wordTestStatus();
    void calculateRatio(QLineEdit *edit, const QString &title, const MkRange &range);
    void copyLensFile(const QString &buttonText, int mode);

    Ui::MkWidgetLensSet *ui;
    MkSettingsManager *settingsManager;
    MkParamRangeManager *rangeManager;
    MkGalvoParam galvoParam;
    MkGalvoParamRange galvoRange;
    MkLensParam lensParam;
    // The test figure last handed to the device, kept until the next one.
    std::unique_ptr<MkMarkGraph> testGraph;
    // The laser test's figure is being marked.
    bool laserTestRunning = false;
    MkAbstractMarkDevice::Wording testStatus;
    // testStatus tells a test's progress, not why it failed.
    bool statusIsProgress = false;
    MkAbstractMarkDevice::MarkFailure refusal = MkAbstractMarkDevice::NoFailure;
    // The reason shown is that the working scope gives no figure.
    bool noFigure = false;
};

#endif // MKWIDGETLENSSET_H
