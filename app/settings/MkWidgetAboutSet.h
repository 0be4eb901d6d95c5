#ifndef MKWIDGETABOUTSET_H
#define MKWIDGETABOUTSET_H

#include "MkSystemParam.h"

#include <QDateTime>
#include <QWidget>

class MkSettingsManager;
class QTimer;

namespace Ui {
class MkWidgetAboutSet;
}

// The "System" page: language, ask-to-save on close and the battery
// option of the system record, and the panel's services: clock, network
// dialog, touch calibration, font import and the service prompt. It also
// shows the version and build time. The machine services (clock, network,
// touch calibration, service prompt) are a logged-in administrator's only
// (MkRights); for anyone else they are greyed and do nothing. The service
// prompt's quit codes end the program the way its power button does; a
// wrong code is refused on the page, under the prompt's button. The
// supplier's web address is shown as text: no control of the page starts a
// browser or any other program but the machine services. The
// language box shows the language on screen; a language chosen is in use at
// once and stored in the user's settings file when the page is left. The
// clock fields show the time now and follow it until the operator sets the
// date or the time.
class MkWidgetAboutSet : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetAboutSet(QWidget *parent = nullptr);
    ~MkWidgetAboutSet() override;

    // Stores and saves the record when the form differs from the user's
    // settings file; nothing before the first Load.
    void save();
    // Ends the program once its window has closed, having started the
    // desktop when asked.
    static void leaveProgram(bool startDesktop);

signals:
    // The language box's index: 0 Chinese, 1 English.
    void sigLanguage(int index);
    void sigBatteryVisible(bool visible);
    // A quit code was entered: the main window closes through its close
    // path (which may keep it open) and then calls leaveProgram.
    void sigQuit(bool startDesktop);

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
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The language box's text changed: tell the window and store it,
    // without saving.
    void on_language(const QString &text);
    // The box's entry for a stored language: the window shows Chinese for
    // every text but "English".
    int languageIndex(const QString &language) const;
    void showBuildTime();
    // False, logged, when the login may not use the service.
    bool mayUse(const QWidget *service) const;
    // The clock fields: the time now, the operator's date or time kept.
    void followClock();
    void clockFieldsEdited(const QDateTime &edited);

    Ui::MkWidgetAboutSet *ui;
    MkSettingsManager *settingsManager;
    // The record as the user's settings file holds it (loaded or saved).
    MkSystemParam savedParam;
    QTimer *clockTimer;
    QDateTime shownTime;
    bool dateSet = false;
    bool timeSet = false;
};

#endif // MKWIDGETABOUTSET_H
