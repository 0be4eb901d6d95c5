#ifndef MKWIDGETIOSET_H
#define MKWIDGETIOSET_H

#include "MkLaserParam.h"
#include "MkLaserParamRange.h"

#include <QWidget>

class MkParamRangeManager;
class MkSettingsManager;

namespace Ui {
class MkWidgetIOSet;
}

// The "IO" page: the mark port's output level and pulse width, the beep,
// the input trigger edge, and the red-light preview's speed and kind. It
// stores and saves every time it is left, changed or not; the laser-source
// fields of the same record stay as the laser page stored them.
class MkWidgetIOSet : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetIOSet(QWidget *parent = nullptr);
    ~MkWidgetIOSet() override;

    // Nothing before the first Load.
    void save();

public slots:
    void Load();

private slots:
    // Nothing to do: the speed is checked when the page is left.
    void on_lineEdit_editingFinished();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::MkWidgetIOSet *ui;
    MkSettingsManager *settingsManager;
    MkParamRangeManager *rangeManager;
    MkLaserParam laserParam;
    MkLaserParamRange laserRange;
};

#endif // MKWIDGETIOSET_H
