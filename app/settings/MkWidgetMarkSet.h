#ifndef MKWIDGETMARKSET_H
#define MKWIDGETMARKSET_H

#include "MkFlyParam.h"
#include "MkFlyParamRange.h"

#include <QWidget>

class MkParamRangeManager;
class MkSettingsManager;
class QLineEdit;

namespace Ui {
class MkWidgetMarkSet;
}

// The "Mark" page: static repeat marking and its interval, and, for looking
// only, the on-the-fly direction and trigger space that it shares with the
// assembly-line page. Each save starts from the live record, so the page
// saved last decides the shared fields.
class MkWidgetMarkSet : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetMarkSet(QWidget *parent = nullptr);
    ~MkWidgetMarkSet() override;

    // Reads the form into the live record and saves the settings when it
    // changed; nothing before the first Load.
    void save();

public slots:
    void Load();

private slots:
    void on_RightToLeftRatio_clicked(bool checked);
    void on_LeftToRightRatio_clicked(bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showFlyParam();
    void initValidators();
    void setRangeValidator(QLineEdit *edit, const MkRange &range);

    Ui::MkWidgetMarkSet *ui;
    MkSettingsManager *settingsManager;
    MkParamRangeManager *rangeManager;
    MkFlyParam flyParam;
    MkFlyParamRange flyRange;
};

#endif // MKWIDGETMARKSET_H
