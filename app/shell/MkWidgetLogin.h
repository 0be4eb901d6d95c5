#ifndef MKWIDGETLOGIN_H
#define MKWIDGETLOGIN_H

#include <QDialog>

class QSettings;

namespace Ui {
class MkWidgetLogin;
}

// Switches the current user: lists the accounts of Permission.ini, checks
// the typed password against the stored digest and records the login.
// Confirm is the default button (Return in the password field, also the
// touch keyboard's Enter, confirms); a wrong password is refused on the
// dialog, above its buttons.
class MkWidgetLogin : public QDialog
{
    Q_OBJECT

public:
    explicit MkWidgetLogin(QWidget *parent = nullptr);
    ~MkWidgetLogin() override;

    // The account logged in last, empty when there is none.
    static QString currentLogin();
    static QString accountsFilePath();

    // Set once the main window stands or a login succeeded; the main window
    // then saves its pages' settings when it closes.
    static bool isLoggedIn();
    static void setLoggedIn(bool loggedIn);

    // Records the login and emits LockStatus and username when the password
    // matches; changes nothing otherwise.
    bool login(const QString &account, const QString &password);

signals:
    void LockStatus(bool unlocked);
    void username(const QString &name);

private slots:
    void on_ConfirmBtn_clicked();
    void on_UserComBox_currentIndexChanged(const QString &account);

protected:
    void changeEvent(QEvent *event) override;

private:
    void writeFirstAccount();
    // "Password Error" on the dialog, by its buttons.
    void showRefusal();

    Ui::MkWidgetLogin *ui;
    QSettings *accounts;
};

#endif // MKWIDGETLOGIN_H
