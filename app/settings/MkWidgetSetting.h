#ifndef MKWIDGETSETTING_H
#define MKWIDGETSETTING_H

#include <QWidget>

class MkWidgetAboutSet;
class MkWidgetAssemblyLineSet;
class MkWidgetIOSet;
class MkWidgetLaserSet;
class MkWidgetLensSet;
class MkWidgetMarkSet;
class MkWidgetPermissionSet;
class QAbstractButton;

namespace Ui {
class MkWidgetSetting;
}

// The settings area: a column of page buttons and the stack of settings
// pages. The page the operator leaves writes its form back; the pages are
// loaded by the main window, never here. A page always opens at its top.
class MkWidgetSetting : public QWidget
{
    Q_OBJECT

public:
    // Stack index of each page, also the id of its button.
    enum Page {
        AssemblyLinePage = 0,
        MarkPage = 1,
        LaserPage = 2,
        LensPage = 3,
        IOPage = 4,
        NetworkPage = 5,
        PermissionPage = 6,
        AboutPage = 7
    };

    explicit MkWidgetSetting(QWidget *parent = nullptr);
    // Leaves the settings and range managers alive: other pages, the pen
    // form and the device still use them.
    ~MkWidgetSetting() override;

    void saveCurrentPage();
    // Runs the save of the page at that index; nothing for the pages that
    // do not save.
    void savePage(int index);
    void stopRedTest();
    // After the login's permissions reached the page buttons: the users
    // page's button shows only to an administrator, and a page whose button
    // is hidden or disabled is left for the first one the login may use.
    void applyLogin(bool administrator);

private slots:
    void on_stackedWidget_currentChanged(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QAbstractButton *pageButton(int index) const;
    void showPageTop();

    Ui::MkWidgetSetting *ui;
    MkWidgetAssemblyLineSet *assemblyLinePage;
    MkWidgetMarkSet *markPage;
    MkWidgetLaserSet *laserPage;
    MkWidgetLensSet *lensPage;
    MkWidgetIOSet *ioPage;
    MkWidgetPermissionSet *permissionPage;
    MkWidgetAboutSet *aboutPage;
    // The page shown before the last change.
    int previousIndex = MarkPage;
};

#endif // MKWIDGETSETTING_H
