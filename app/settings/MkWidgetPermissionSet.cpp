/*
 * A users-and-permissions page that reads two QSettings: accountSettings over the accounts file,
 * and systemSettings over the permission document that MkSystemFile opens. The constructor builds
 * a two-level tree from MkPermissionTable, with groups first and then function items that carry
 * their id under IdRole. It then opens both files, fills the user list from the AccountGroup keys
 * and shows the permissions of the first account type. Every change is written through
 * MkAccountsFile::change or MkSettingsChange::apply, and the page updates its own widgets only
 * after the write is stored. When a write fails, refuseUnstored tells the operator and the page
 * shows again what the file holds.
 */
#include "MkWidgetPermissionSet.h"
#include "ui_MkWidgetPermissionSet.h"

#include "MkAccountName.h"
#include "MkAccountType.h"
#include "MkAccountsFile.h"
#include "MkLogging.h"
#include "MkPasswordDigest.h"
#include "MkPermissionTable.h"
#include "MkSafeFile.h"
#include "MkSettingsChange.h"
#include "MkSettingsManager.h"
#include "MkSystemFile.h"
#include "MkTextEncoding.h"

#include <QFile>
#include <QListView>
#include <QMessageBox>
#include <QSettings>
#include <QStandardItemModel>
#include <QXmlStreamWriter>

MK_LOGGING_CATEGORY(MkWidgetPermissionSet)

namespace {
// Each account is listed as a key of this group, and it also owns a group of its own name holding
// the AccountName, Passwd and AccountType keys, as on_AddUser writes them.
const QString accountGroup = QStringLiteral("AccountGroup");
const QString accountNameKey = QStringLiteral("AccountName");
const QString passwordKey = QStringLiteral("Passwd");
const QString accountTypeKey = QStringLiteral("AccountType");

// A function item keeps its id here, whatever language it shows.
constexpr int IdRole = Qt::UserRole + 1;

// Opens a group of the accounts file and closes it again on every path.
class GroupScope
{
public:
    // Beginning the group in the constructor and ending it in the destructor keeps beginGroup and
    // endGroup paired even on an early return; copying is deleted so one group is never ended
    // twice.
    GroupScope(QSettings &settings, const QString &group)
        : settings(settings)
    {
        settings.beginGroup(group);
    }
    ~GroupScope() { settings.endGroup(); }

    GroupScope(const GroupScope &) = delete;
    GroupScope &operator=(const GroupScope &) = delete;

private:
    QSettings &settings;
};

// The box has no parent and only an Ok button.
void inform(const QString &title, const QString &text)
{
    QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
}
} // namespace

MkWidgetPermissionSet::MkWidgetPermissionSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetPermissionSet)
    , permissionModel(nullptr)
    , systemSettings(nullptr)
    , accountSettings(nullptr)
{
    ui->setupUi(this);
    ui->PermissionCom->setView(new QListView(ui->PermissionCom));
    // The model is parented to the tree view and is freed with it, so the destructor does not
    // delete it.
    permissionModel = new QStandardItemModel(ui->Permission);
    buildPermissionTree();
    // Must run before the user list is filled and before showTypePermissions, because both
    // dereference the two settings pointers that are set there.
    openSettingsFiles();

    // With sorting off, the list keeps the order in which childKeys returns the names.
    ui->UserWidget->setSortingEnabled(false);
    {
        GroupScope group(*accountSettings, accountGroup);
        ui->UserWidget->addItems(accountSettings->childKeys());
    }
    // Selects the first account type so that showTypePermissions, which reads the current row, has
    // a type to show.
    ui->Manager->setCurrentRow(0);
    showTypePermissions();
}

// Only the two QSettings are owned by hand; the model and the combo box's list view have Qt
// parents.
MkWidgetPermissionSet::~MkWidgetPermissionSet()
{
    delete ui;
    delete systemSettings;
    delete accountSettings;
}

// Builds the XML in memory: a System root holding a Permission element with one empty "string"
// element per function id, each with one attribute per account type column, then an empty Account
// element.
bool MkWidgetPermissionSet::writeDefaultPermissionDocument()
{
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setCodec("UTF-8");
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeComment(QStringLiteral("Permission configure"));
    xml.writeStartElement(QStringLiteral("System"));
    xml.writeStartElement(QStringLiteral("Permission"));
    const QStringList groups = MkPermissionTable::groupNames();
    const QVector<QStringList> ids = MkPermissionTable::functionIds();
    const QString administrator = MkAccountType::column(MkAccountType::Administrator);
    for (int group = 0; group < groups.size(); ++group) {
        xml.writeComment(MkPermissionTable::displayName(groups.at(group)));
        for (const QString &id : ids.at(group)) {
            xml.writeEmptyElement(QStringLiteral("string"));
            xml.writeAttribute(QStringLiteral("id"), id);
            for (int type = 0; type < MkAccountType::Count; ++type) {
                const QString column = MkAccountType::column(type);
                // Only the administrator column gets "1". For example, an id whose type loop
                // reaches the administrator column writes "1" there and "0" in every other column.
                xml.writeAttribute(column, column == administrator ? QStringLiteral("1") : QStringLiteral("0"));
            }
        }
    }
    xml.writeEndElement();
    xml.writeComment(QStringLiteral("Account List"));
    xml.writeEmptyElement(QStringLiteral("Account"));
    // Closes System; the Permission element was closed at the earlier writeEndElement.
    xml.writeEndElement();
    xml.writeEndDocument();
    // The file is written only when the writer reported no error, and the result is false when
    // either step fails.
    return !xml.hasError() && MkSafeFile::write(MkSystemFile::path(), content);
}

void MkWidgetPermissionSet::buildPermissionTree()
{
    const QStringList groups = MkPermissionTable::groupNames();
    const QVector<QStringList> ids = MkPermissionTable::functionIds();
    // ids.at(group) is read for every group index, so functionIds must hold at least one list per
    // group name.
    for (int group = 0; group < groups.size(); ++group) {
        auto *groupItem = new QStandardItem(MkPermissionTable::displayName(groups.at(group)));
        groupItem->setEditable(false);
        for (const QString &id : ids.at(group)) {
            auto *functionItem = new QStandardItem(MkPermissionTable::displayName(id));
            functionItem->setEditable(false);
            // The id, not the shown text, identifies the function, so lookups and retranslation do
            // not depend on the language.
            functionItem->setData(id, IdRole);
            groupItem->appendRow(functionItem);
        }
        permissionModel->appendRow(groupItem);
    }
    ui->Permission->setModel(permissionModel);
}

void MkWidgetPermissionSet::openSettingsFiles()
{
    // Read only: every change goes through MkAccountsFile::change.
    accountSettings = new QSettings(MkAccountsFile::filePath(), QSettings::IniFormat);
    // Runs before the existence check, so that a document set aside as damaged is replaced by the
    // factory document before systemSettings opens it.
    MkSystemFile::setAsideIfDamaged();
    if (!QFile::exists(MkSystemFile::path()))
        writeDefaultPermissionDocument();
    systemSettings = MkSystemFile::open();
}

// togglePermission reads the checkable flag back as the state to switch to, so the icon and the
// flag must always change together.
void MkWidgetPermissionSet::setEnabledLook(QStandardItem *item, bool enabled)
{
    item->setIcon(QIcon(enabled ? QStringLiteral(":/MkPermission/image/checkbox.png")
                                : QStringLiteral(":/MkPermission/image/uncheckbox.png")));
    // The checkable flag marks the disabled look; the view draws no check box
    // of its own because the check state is removed.
    item->setCheckable(!enabled);
    item->setData(QVariant(), Qt::CheckStateRole);
}

void MkWidgetPermissionSet::showTypePermissions()
{
    const QString column = MkAccountType::column(ui->Manager->currentRow());
    // When the current row maps to no column, the tree keeps its previous look.
    if (column.isEmpty())
        return;
    for (int group = 0; group < permissionModel->rowCount(); ++group) {
        const QStandardItem *groupItem = permissionModel->item(group);
        for (int row = 0; row < groupItem->rowCount(); ++row) {
            QStandardItem *item = groupItem->child(row);
            const QVariantMap entry = systemSettings->value(item->data(IdRole).toString()).toMap();
            // A function without an entry or a column is not enabled.
            setEnabledLook(item, entry.value(column).toString() == QLatin1String("1"));
        }
    }
}

void MkWidgetPermissionSet::togglePermission(const QModelIndex &index)
{
    QStandardItem *item = permissionModel->itemFromIndex(index);
    if (!item)
        return;
    // A group row only expands or collapses; this needs no administrator.
    if (!item->parent()) {
        ui->Permission->setExpanded(index, !ui->Permission->isExpanded(index));
        return;
    }
    if (!actingAdministrator(tr("Permission Setting")))
        return;
    // With no type selected, the first type is chosen, so the write below always names a column.
    if (!ui->Manager->currentItem())
        ui->Manager->setCurrentRow(0);

    const QString chosen = MkAccountType::column(ui->Manager->currentRow());
    const QString id = item->data(IdRole).toString();
    const QVariantMap old = systemSettings->value(id).toMap();
    const bool enable = item->isCheckable();
    QVariantMap entry;
    // Builds the whole entry, copying every other column from the stored one. For example, if the
    // administrator column is "1" and the chosen column is "0" with the item checkable, the
    // written entry keeps "1" and sets the chosen column to "1". A column missing from the old
    // entry is copied as an invalid QVariant.
    for (int type = 0; type < MkAccountType::Count; ++type) {
        const QString column = MkAccountType::column(type);
        entry.insert(column, column == chosen ? QVariant(enable ? QStringLiteral("1") : QStringLiteral("0"))
                                              : old.value(column));
    }
    const bool stored = MkSettingsChange::apply(MkSystemFile::path(), MkSystemFile::format(),
                                                [&](QSettings &system) { system.setValue(id, entry); });
    if (!stored) {
        refuseUnstored(tr("Permission Setting"), QStringLiteral("System"));
        // Redraws the tree from systemSettings so the icon again matches the file.
        showTypePermissions();
        return;
    }
    // The look changes only after the write is stored.
    setEnabledLook(item, enable);
}

void MkWidgetPermissionSet::retranslateTree()
{
    const QStringList groups = MkPermissionTable::groupNames();
    const QVector<QStringList> ids = MkPermissionTable::functionIds();
    // Bounded by both the model's rows and the group names, so a shorter list of either cannot
    // index past the other.
    for (int group = 0; group < permissionModel->rowCount() && group < groups.size(); ++group) {
        QStandardItem *groupItem = permissionModel->item(group);
        groupItem->setText(MkPermissionTable::displayName(groups.at(group)));
        for (int row = 0; row < groupItem->rowCount(); ++row) {
            QStandardItem *item = groupItem->child(row);
            item->setText(MkPermissionTable::displayName(item->data(IdRole).toString()));
        }
    }
}

void MkWidgetPermissionSet::reportDamagedDocument()
{
    // Acts only for a logged-in administrator and only when MkSystemFile::takeDamageReport()
    // returns true.
    if (!MkAccountsFile::isAdministrator(MkAccountsFile::currentLogin()) || !MkSystemFile::takeDamageReport())
        return;
    if (!QFile::exists(MkSystemFile::path()))
        writeDefaultPermissionDocument();
    // sync makes systemSettings reload the document that may have just been rewritten, before the
    // tree is redrawn from it.
    systemSettings->sync();
    showTypePermissions();
    QMessageBox::warning(nullptr, tr("Permission Setting"),
                         tr("The permission file was damaged. It is kept as \"System.bad\" and has been written "
                            "anew with the factory permissions: administrators may use every function, the other "
                            "account types none. Please set the permissions again."),
                         QMessageBox::Ok);
}

bool MkWidgetPermissionSet::acceptsPassword(const QString &title, const QString &password) const
{
    if (MkTextEncoding::canEncode(password))
        return true;
    inform(title, tr("The password holds a character the panel cannot store. Please use letters, digits, "
                     "punctuation or Chinese characters."));
    return false;
}

bool MkWidgetPermissionSet::actingAdministrator(const QString &title) const
{
    if (MkAccountsFile::isAdministrator(MkAccountsFile::currentLogin()))
        return true;
    inform(title, tr("Only a logged-in administrator may change accounts, account types and permissions."));
    return false;
}

bool MkWidgetPermissionSet::isListed(const QString &name) const
{
    GroupScope group(*accountSettings, accountGroup);
    // An exact, case-sensitive match against the AccountGroup keys.
    return accountSettings->childKeys().contains(name);
}

QString MkWidgetPermissionSet::storedType(const QString &name) const
{
    // An invalid name is never used as a group, because it could open some other group of the
    // file; it yields an empty type.
    if (!MkAccountName::isValid(name))
        return QString();
    GroupScope group(*accountSettings, name);
    return accountSettings->value(accountTypeKey).toString();
}

bool MkWidgetPermissionSet::isLastAdministrator(const QString &name) const
{
    if (!MkAccountType::isAdministrator(storedType(name)))
        return false;
    // The names are copied first, so the AccountGroup group is closed before storedType opens each
    // account's own group. Nested groups would resolve to AccountGroup/name/AccountType instead.
    // For example, with a and b both administrators, a is not the last; with only a, it is.
    QStringList names;
    {
        GroupScope group(*accountSettings, accountGroup);
        names = accountSettings->childKeys();
    }
    for (const QString &other : qAsConst(names)) {
        if (other != name && MkAccountType::isAdministrator(storedType(other)))
            return false;
    }
    return true;
}

void MkWidgetPermissionSet::showStoredType()
{
    const QListWidgetItem *item = ui->UserWidget->currentItem();
    const int type = item ? MkAccountType::indexOf(storedType(item->text())) : -1;
    // With no selection or an unknown stored type, the box keeps what it shows.
    if (type < 0)
        return;
    // Blocking the box keeps on_PermissionCom from running for a change that is only shown.
    const QSignalBlocker blocker(ui->PermissionCom);
    ui->PermissionCom->setCurrentIndex(type);
}

void MkWidgetPermissionSet::refuseUnstored(const QString &title, const QString &file)
{
    QMessageBox::warning(nullptr, title,
                         tr("The change was not stored: %1 could not be written (the disk may be full). The page "
                            "shows what the file holds.")
                                 .arg(file),
                         QMessageBox::Ok);
}

void MkWidgetPermissionSet::on_User(const QString &name)
{
    ui->UserEdit->setText(name);
    // Showing an account's type is no choice of type: nothing is written.
    showStoredType();
}

void MkWidgetPermissionSet::on_PermissionManager(const QString &)
{
    showTypePermissions();
}

void MkWidgetPermissionSet::on_Property(const QModelIndex &index)
{
    togglePermission(index);
}

void MkWidgetPermissionSet::on_PermissionCom(const QString &text)
{
    const QListWidgetItem *item = ui->UserWidget->currentItem();
    const int type = MkAccountType::indexOf(text);
    // Needs a selected account and a known type.
    if (!item || item->text().isEmpty() || type < 0)
        return;
    const QString name = item->text();
    // Choosing the type the account already has writes nothing; this is also the case when the box
    // only shows the stored type.
    if (MkAccountType::indexOf(storedType(name)) == type)
        return;

    const QString title = tr("Permission");
    if (!actingAdministrator(title)) {
        showStoredType();
        return;
    }
    // Demoting the only remaining administrator is refused, so at least one administrator stays
    // listed.
    if (type != MkAccountType::Administrator && isLastAdministrator(name)) {
        inform(title, tr("The last administrator cannot be removed or given another type."));
        showStoredType();
        return;
    }
    const bool stored = MkAccountsFile::change([&](QSettings &accounts) {
        // The type is stored in its English form under the account's own group.
        accounts.setValue(name + QLatin1Char('/') + accountTypeKey, MkAccountType::english(type));
    });
    if (!stored) {
        refuseUnstored(title, QStringLiteral("Permission.ini"));
        showStoredType();
    }
}

void MkWidgetPermissionSet::on_AddUser()
{
    const QString title = tr("Add User");
    if (!actingAdministrator(title))
        return;
    const QString name = ui->UserEdit->text();
    const QString password = ui->PassWordEdit->text();
    if (name.isEmpty() || password.isEmpty()) {
        inform(title, tr("Please enter username or password"));
        return;
    }
    // The length check comes before the validity check, so an over-long name gets its own message.
    if (!MkAccountName::fitsFileName(name)) {
        inform(title, tr("This user name is too long. Please choose a shorter one."));
        return;
    }
    if (!MkAccountName::isValid(name)) {
        inform(title, tr("This user name is not allowed: it may not contain \"/\", \"\\\" or \"..\", "
                         "nor be \"AccountGroup\" or \"Login\"."));
        return;
    }
    if (isListed(name)) {
        inform(title, tr("The current user already exists"));
        return;
    }
    if (!acceptsPassword(title, password))
        return;

    // The new account takes the type the box currently shows.
    const QString type = ui->PermissionCom->currentText();
    // The list key and the account's group are written in one change; the GroupScope inside ends
    // the group before change returns.
    const bool stored = MkAccountsFile::change([&](QSettings &accounts) {
        accounts.setValue(accountGroup + QLatin1Char('/') + name, name);
        GroupScope group(accounts, name);
        accounts.setValue(accountNameKey, name);
        accounts.setValue(passwordKey, MkPasswordDigest::digest(password));
        accounts.setValue(accountTypeKey, type);
    });
    if (!stored) {
        refuseUnstored(title, QStringLiteral("Permission.ini"));
        return;
    }
    // The list gains the name only after the file took it; the name stays in the edit and the
    // password is cleared.
    ui->UserWidget->addItem(name);
    ui->PassWordEdit->clear();
}

void MkWidgetPermissionSet::on_RemoveUser()
{
    QListWidgetItem *item = ui->UserWidget->currentItem();
    if (!item)
        return;
    const QString title = tr("Remove User");
    if (!actingAdministrator(title))
        return;
    const QString name = item->text();
    // The logged-in account is compared by exact name.
    if (name == MkAccountsFile::currentLogin()) {
        inform(title, tr("The logged-in account cannot be removed."));
        return;
    }
    if (isLastAdministrator(name)) {
        inform(title, tr("The last administrator cannot be removed or given another type."));
        return;
    }

    // A name that is no valid account name owns no group and no file: its
    // group would lie elsewhere in the file, its file elsewhere on disk.
    const bool ownsGroup = MkAccountName::isValid(name);
    bool hadKeys = false;
    // Read before the removal, because afterwards the group is gone; it decides below whether a
    // settings file belonged to the account.
    if (ownsGroup) {
        GroupScope group(*accountSettings, name);
        hadKeys = !accountSettings->childKeys().isEmpty();
    }
    const bool stored = MkAccountsFile::change([&](QSettings &accounts) {
        // The list key is always removed; the account's own group is removed only for a valid
        // name.
        accounts.remove(accountGroup + QLatin1Char('/') + name);
        if (ownsGroup)
            accounts.remove(name);
    });
    if (!stored) {
        refuseUnstored(title, QStringLiteral("Permission.ini"));
        return;
    }
    // takeItem hands the item over, so it is deleted here.
    delete ui->UserWidget->takeItem(ui->UserWidget->row(item));
    const QString settingsFile = ownsGroup ? MkSettingsManager::settingsFilePath(name) : QString();
    // The per-account settings file is removed only for a valid name whose group had keys and
    // whose file exists. A failed removal is only logged, because the account itself is already
    // gone.
    if (hadKeys && !settingsFile.isEmpty() && QFile::exists(settingsFile) && !QFile::remove(settingsFile))
        qCWarning(lcMk) << "cannot remove" << settingsFile;
}

void MkWidgetPermissionSet::on_Confirm()
{
    // Only the password changes here: a type changes when one is picked for
    // the selected account.
    const QString name = ui->UserEdit->text();
    // No administrator check: any operator who knows the old password may change it.
    if (name.isEmpty()) {
        inform(tr("PassWord Modify"), tr("Select modify user"));
        return;
    }
    if (!isListed(name)) {
        inform(tr("PassWord Modify"), tr("The user does not exist please reenter"));
        return;
    }
    QByteArray digest;
    {
        GroupScope group(*accountSettings, name);
        // The group opens only for a listed name.
        digest = accountSettings->value(passwordKey).toByteArray();
    }
    const QString oldPassword = ui->PassWordEdit->text();
    // An empty old password is refused before any digest is compared.
    if (oldPassword.isEmpty() || !MkPasswordDigest::matches(digest, oldPassword)) {
        inform(tr("Password Modify"), tr("Please re-enter the old password"));
        return;
    }
    const QString newPassword = ui->NewPassWdEdit->text();
    // The new password must be non-empty and equal to the confirmation.
    if (newPassword.isEmpty() || newPassword != ui->ConfirmEdit->text()) {
        inform(tr("Password Modify"), tr("The password is not consistent, please re-enter"));
        return;
    }
    if (!acceptsPassword(tr("Password Modify"), newPassword))
        return;

    const bool stored = MkAccountsFile::change([&](QSettings &accounts) {
        // Only the password key changes; the name and type keys are left as stored.
        accounts.setValue(name + QLatin1Char('/') + passwordKey, MkPasswordDigest::digest(newPassword));
    });
    if (!stored) {
        refuseUnstored(tr("Password Modify"), QStringLiteral("Permission.ini"));
        return;
    }
    inform(tr("Modify Password"), tr("Modify success"));
}

void MkWidgetPermissionSet::on_Cancel()
{
    // The user name stays, so a retry keeps the selected account.
    ui->PassWordEdit->clear();
    ui->NewPassWdEdit->clear();
    ui->ConfirmEdit->clear();
}

void MkWidgetPermissionSet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs each time the page is shown; it does anything only when a damage report is pending for
    // an administrator.
    reportDamagedDocument();
}

void MkWidgetPermissionSet::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::LanguageChange) {
        QWidget::changeEvent(event);
        return;
    }
    // Refilling the type box is no choice of type: nothing is written.
    const int type = ui->PermissionCom->currentIndex();
    {
        const QSignalBlocker blocker(ui->PermissionCom);
        ui->retranslateUi(this);
        ui->PermissionCom->setCurrentIndex(type);
    }
    // The tree is built in code, so retranslateUi does not reach it.
    retranslateTree();
}
