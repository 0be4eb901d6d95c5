#ifndef MKWIDGETASSEMBLYLINESET_H
#define MKWIDGETASSEMBLYLINESET_H

#include "MkFlyParam.h"
#include "MkFlyParamRange.h"

#include <QWidget>

class MkParamRangeManager;
class MkSettingsManager;
class QLineEdit;

namespace Ui {
class MkWidgetAssemblyLineSet;
}

// The "Assembly line" page: marking direction, minimum trigger space,
// photoelectric trigger, buffer, trigger mechanism and the line speed from
// an encoder or a fixed value. The mark page shares the direction and the
// trigger space: each save starts from the live record, so the page saved
// last decides them.
class MkWidgetAssemblyLineSet : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetAssemblyLineSet(QWidget *parent = nullptr);
    ~MkWidgetAssemblyLineSet() override;

    // Reads the form into the live record and saves the settings when it
    // changed; nothing before the first Load.
    void save();

    // Millimetres per encoder pulse, rounded half up to that many decimals:
    // -1 when either text is empty, not finite when the pulses are 0.
    static double calcPulseDistance(const QString &diameter, const QString &pulses, int decimals);

    // The encoder button: the pulse distance into the speed field, when it
    // is a finite number not below 0.
    void on_Start();
    // Computes the pulse distance and drops it.
    void on_Calculate();
    // Keep the encoder and fixed-speed boxes exclusive.
    void on_EncodeBox(bool checked);
    void on_FixedLineSpeedBox(bool checked);

public slots:
    void Load();

private slots:
    void on_btnPhotoelectric_toggled(bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showFlyParam();
    void initValidators();
    void setRangeValidator(QLineEdit *edit, const MkRange &range);
    double calcPulseDistance() const;
    void retranslate();

    Ui::MkWidgetAssemblyLineSet *ui;
    MkSettingsManager *settingsManager;
    MkParamRangeManager *rangeManager;
    MkFlyParam flyParam;
    MkFlyParamRange flyRange;
};

#endif // MKWIDGETASSEMBLYLINESET_H
