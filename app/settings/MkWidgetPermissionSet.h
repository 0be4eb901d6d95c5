#ifndef MKWIDGETPERMISSIONSET_H
#define MKWIDGETPERMISSIONSET_H

#include <QWidget>

class QModelIndex;
class QSettings;
class QStandardItem;
class QStandardItemModel;

namespace Ui {
class MkWidgetPermissionSet;
}

// The users and permissions page: adds and removes the accounts of
// Permission.ini, changes their passwords and types, and edits per account
// type which functions of the main window the permission document "System"
// enables. Every change is written at once. Only an administrator that is
// logged in may change accounts, types or permissions; anyone may change a
// password whose old password they know.
class MkWidgetPermissionSet : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetPermissionSet(QWidget *parent = nullptr);
    ~MkWidgetPermissionSet() override;

    // Writes the factory permission document, in XML: every function
    // enabled for administrators ("A"), none for the other types. The group
    // comments follow the current language. False when it cannot be written.
    static bool writeDefaultPermissionDocument();

protected:
    void changeEvent(QEvent *event) override;
    // An administrator opening the page after the permission file was found
    // damaged is told, and the factory file is written anew.
    void showEvent(QShowEvent *event) override;

private slots:
    void on_User(const QString &name);
    void on_PermissionManager(const QString &text);
    void on_Property(const QModelIndex &index);
    void on_PermissionCom(const QString &text);
    void on_AddUser();
    void on_RemoveUser();
    void on_Confirm();
    void on_Cancel();

private:
    void buildPermissionTree();
    void openSettingsFiles();
    void showTypePermissions();
    void togglePermission(const QModelIndex &index);
    void retranslateTree();
    static void setEnabledLook(QStandardItem *item, bool enabled);

    // The acting account (the current login) is an administrator; otherwise
    // a refusal box with that title is shown.
    bool actingAdministrator(const QString &title) const;
    // A password whose every character has a GBK form; otherwise a refusal
    // box with that title is shown.
    bool acceptsPassword(const QString &title, const QString &password) const;
    void reportDamagedDocument();
    bool isListed(const QString &name) const;
    QString storedType(const QString &name) const;
    // True when the account is the only administrator left.
    bool isLastAdministrator(const QString &name) const;
    // Shows the stored type of the selected account again, writing nothing.
    void showStoredType();
    // A change the file did not take: the operator is told; the caller
    // shows what the file holds.
    static void refuseUnstored(const QString &title, const QString &file);

    Ui::MkWidgetPermissionSet *ui;
    QStandardItemModel *permissionModel;
    QSettings *systemSettings;
    QSettings *accountSettings;
};

#endif // MKWIDGETPERMISSIONSET_H
