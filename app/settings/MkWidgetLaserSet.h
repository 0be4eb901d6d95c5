#ifndef MKWIDGETLASERSET_H
#define MKWIDGETLASERSET_H

#include "MkLaserParam.h"
#include "MkLaserParamRange.h"

#include <QWidget>

class MkParamRangeManager;
class MkSettingsManager;

namespace Ui {
class MkWidgetLaserSet;
}

// The "Laser" page: the laser type (the tab; only fiber can be chosen),
// preionization, first-pulse suppression, the door times of each laser type
// and the pulse options. The mark-port and trigger fields of the same record
// belong to the IO page and are left as stored.
class MkWidgetLaserSet : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetLaserSet(QWidget *parent = nullptr);
    ~MkWidgetLaserSet() override;

    // Reads the form into the live record and saves the settings when it
    // changed; nothing before the first Load.
    void save();

public slots:
    void Load();

protected:
    void changeEvent(QEvent *event) override;

private:
    void paramToUi();
    void initValidators();

    Ui::MkWidgetLaserSet *ui;
    MkSettingsManager *settingsManager;
    MkParamRangeManager *rangeManager;
    MkLaserParam laserParam;
    MkLaserParamRange laserRange;
};

#endif // MKWIDGETLASERSET_H
