#ifndef Z540_H
#define Z540_H

#include "MkAbstractMarkDevice.h"
#include "MkJobFile.h"
#include "MkOperatorNotice.h"
#include "MkTranslations.h"

#include <QMainWindow>

class MkAbstractGraphicsItem;
class MkClosingSave;
class MkJobStore;
class MkPowerShow;
class MkWidgetEditor;
class MkWidgetClosingSave;
class MkWidgetMark;
class MkWidgetNotice;
class QTranslator;

namespace Ui {
class Z540Class;
}

// The main window: the mark page, the editor page and the settings under a
// head bar (home, clock, file name, power, shutdown) and above the page
// buttons. It wires the pages to each other and to the mark device, loads
// the current user's settings and pages, moves the document's items between
// the editor and the mark page, applies the login's permissions and the
// language, and on closing keeps the document (MkClosingSave: it stays up,
// showing how far, while the job is saved) and stores the settings.
class Z540 : public QMainWindow
{
    Q_OBJECT

public:
    explicit Z540(QWidget *parent = nullptr);
    ~Z540() override;

    // The page the page rule selected last (1, the editor, at first).
    static int previousPage();

    // The rights of the current login (MkRights) reach every control; a
    // control the login may not use stops if it runs.
    void applyPermissions();
    // The login dialog, as the login button opens it.
    void showLoginDialog();

    // True while the five Chinese translators are installed.
    bool hasTranslators() const;

    // Plain functions, connected by pointer: no child carries these names.
    // A login's outcome: the user's settings and pages again, permissions, language.
    void on_Status(bool ok);
    // The page rule: 0 mark page, 1 editor, 2 settings; any other id only recorded.
    void on_ButtonGroup(int id);
    // 0 installs the five Chinese translators, 1 removes them.
    void on_language(int index);
    // Ends the program as its shutdown button does, without any question
    // (SIGTERM, Ctrl+C): the settings and the page being edited are stored
    // and a document with a file name is saved silently when the login may
    // save files (else its changes are logged as lost); an untitled
    // document is not kept. The program ends once that is written.
    void terminate();
    // Closing keeps the job: the window closes once it is written.
    bool isClosing() const;

protected:
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_btnObjectList_clicked(bool checked);
    void on_btnLogin_clicked();
    void LoadFile();
    void on_btnProperty_clicked(bool enabled);
    void on_btnHome_clicked();
    void on_btnEditor_clicked();

private:
    void connectSettingsPages();
    // A job went out: the mark page shows the next values.
    void afterMark();
    // The job's items wherever they are: on the mark page, or in the editor.
    QList<MkAbstractGraphicsItem *> jobItems() const;
    // The store refused a job: production stops and the operator is told.
    void storeRefused();
    // The mark page's gate (MkJobStore::gate): false keeps the Mark back,
    // the reason on the page.
    bool markGate();
    void selectionChanged(bool selected);
    // At closing: a job not sent yet gives back what it took.
    void endJobNotSent();
    // Closing kept the job (finished): the window closes, or stays.
    void closingFinished(bool close);
    // How far closing's save is, over every page; -1 hides it.
    void showClosingSave(int percent);
    // The window has closed: the program ends when asked to.
    void closed();
    // The test mode's quit code: the program ends once the window has closed.
    void quitForService(bool startDesktop);
    void showFilePath(const QString &path);
    // The notices posted for the operator, in the head bar in place of the
    // file name, one at a time until touched; those to be read whole in a
    // window of their own, one at a time until closed, once the main window
    // is up (over it: a panel without a window manager stacks the last
    // shown on top).
    void showNotices();
    void showReading();
    void applyLanguageOfSettings();
    // The login button names who is logged in, or asks to log in.
    void showLogin();

    // The mark page and the settings container, until they stand on the pages.
    bool markPageIsBusy() const;
    void setMarkPageItems(const QList<MkAbstractGraphicsItem *> &items);
    void saveSettingsPage();
    void stopRedTest();

    MkWidgetEditor *editor() const;
    MkWidgetMark *markPage() const;

    Ui::Z540Class *ui;
    QTranslator *translators[MkTranslations::Count] = {};
    int clockTimer = 0;
    int powerTimer = 0;
    MkJobStore *store = nullptr;
    MkClosingSave *closing = nullptr;
    MkWidgetClosingSave *closingSave = nullptr;
    // The job last handed to the mark page (MkJobFile::job).
    int markPageJob = 0;
    MkPowerShow *power;
    QString filePath;
    QList<MkOperatorNotice::Text> notices;
    QList<MkOperatorNotice::Reading> toRead;
    MkWidgetNotice *reading = nullptr;
    bool terminating = false;
    // Closing kept the job: the next close goes through.
    bool documentKept = false;
    enum class AfterClosing { Nothing, Quit, StartDesktop };
    AfterClosing afterClosing = AfterClosing::Nothing;
};

#endif // Z540_H
