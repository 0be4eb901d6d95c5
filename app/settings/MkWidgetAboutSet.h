#ifndef MKWIDGETABOUTSET_H
#define MKWIDGETABOUTSET_H

#include "MkSystemParam.h"

#include <QWidget>

class MkSettingsManager;

namespace Ui {
class MkWidgetAboutSet;
}

// The "System" page: language, ask-to-save on close and the battery
// option of the system record, and the panel's services: clock, network
// dialog, touch calibration, font import and the service prompt. It also
// shows the version and build time.
class MkWidgetAboutSet : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetAboutSet(QWidget *parent = nullptr);
    ~MkWidgetAboutSet() override;

    // Stores and saves the record when the form differs from it; nothing
    // before the first Load.
    void save();

signals:
    // The language box's index: 0 Chinese, 1 English.
    void sigLanguage(int index);
    void sigBatteryVisible(bool visible);

public slots:
    void Load();

private slots:
    void on_btnModify_clicked();
    void on_btnTestMode_clicked();
    void on_btnNetWorkMode_clicked();
    void on_btnImportFont_clicked();
    void on_btnTouch_clicked();
    void on_rbBattery_clicked(bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The language box's text changed: tell the window and store it,
    // without saving.
    void on_language(const QString &text);
    void showBuildTime();

    Ui::MkWidgetAboutSet *ui;
    MkSettingsManager *settingsManager;
    MkSystemParam systemParam;
};

#endif // MKWIDGETABOUTSET_H
