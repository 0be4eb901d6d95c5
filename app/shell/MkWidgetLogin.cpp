/*
 * Shows the accounts of the accounts INI file and logs one of them in. The constructor fills the
 * user box from the keys of AccountGroup and writes a first account when there are none. Confirm
 * passes the chosen account and the typed password to login, which checks the password against
 * that account's stored "Passwd" digest. On a match it records the login, sets the program-wide
 * logged-in flag and emits LockStatus and username; otherwise the dialog shows "Password Error"
 * until the password or the account changes.
 */
#include "MkWidgetLogin.h"
#include "ui_MkWidgetLogin.h"

#include "MkAccountType.h"
#include "MkAccountsFile.h"
#include "MkFactoryDefaults.h"
#include "MkLogging.h"
#include "MkPasswordDigest.h"

#include <QListView>
#include <QSettings>

MK_LOGGING_CATEGORY(MkWidgetLogin)

namespace {
// Shared through isLoggedIn and setLoggedIn; false until one of them sets it.
bool s_loggedIn = false;

const QLatin1String accountGroup("AccountGroup");
} // namespace

MkWidgetLogin::MkWidgetLogin(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MkWidgetLogin)
    , accounts(new QSettings(accountsFilePath(), QSettings::IniFormat, this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    ui->UserComBox->setView(new QListView(ui->UserComBox));
    ui->TypeComboBox->setView(new QListView(ui->TypeComboBox));

    // The refusal goes once the password or the account changes.
    connect(ui->PassWordEdit, &QLineEdit::textChanged, ui->labelError, &QLabel::clear);
    connect(ui->UserComBox, &QComboBox::currentTextChanged, ui->labelError, &QLabel::clear);

    // Account names are this group's keys; each account's own values sit in a group of its own
    // name, as login and the type lookup read them.
    accounts->beginGroup(accountGroup);
    const QStringList names = accounts->childKeys();
    accounts->endGroup();
    // With no accounts, the first account's name is listed only when writing it succeeds.
    if (names.isEmpty())
        writeFirstAccount();
    else
        ui->UserComBox->addItems(names);
}

MkWidgetLogin::~MkWidgetLogin()
{
    delete ui;
}

QString MkWidgetLogin::accountsFilePath()
{
    return MkAccountsFile::filePath();
}

QString MkWidgetLogin::currentLogin()
{
    return MkAccountsFile::currentLogin();
}

bool MkWidgetLogin::isLoggedIn()
{
    return s_loggedIn;
}

void MkWidgetLogin::setLoggedIn(bool loggedIn)
{
    s_loggedIn = loggedIn;
}

void MkWidgetLogin::writeFirstAccount()
{
    // Only a missing file is a first run: a damaged one keeps what it holds.
    if (MkAccountsFile::writeFirstAccount(false))
        ui->UserComBox->addItem(MkFactoryDefaults::firstAccountName());
}

bool MkWidgetLogin::login(const QString &account, const QString &password)
{
    // An empty name, as from an empty user box, is refused without reading the file.
    if (account.isEmpty())
        return false;
    accounts->beginGroup(account);
    const QByteArray stored = accounts->value(QStringLiteral("Passwd")).toByteArray();
    accounts->endGroup();
    if (!MkPasswordDigest::matches(stored, password))
        return false;

    // Recorded and flagged before the signals, so their receivers already see the new login.
    MkAccountsFile::recordLogin(account);
    setLoggedIn(true);
    emit LockStatus(true);
    emit username(account);
    return true;
}

void MkWidgetLogin::on_ConfirmBtn_clicked()
{
    if (login(ui->UserComBox->currentText(), ui->PassWordEdit->text())) {
        close();
        return;
    }
    // On the dialog, by its buttons, with no box over it: the password
    // field keeps the focus for the next try.
    qCInfo(lcMk) << "login refused for" << ui->UserComBox->currentText();
    showRefusal();
}

void MkWidgetLogin::showRefusal()
{
    ui->labelError->setText(tr("Password Error"));
}

void MkWidgetLogin::on_UserComBox_currentIndexChanged(const QString &account)
{
    accounts->beginGroup(account);
    const int type = MkAccountType::indexOf(accounts->value(QStringLiteral("AccountType")).toString());
    accounts->endGroup();
    // A type that is missing or not known leaves the type box as it was.
    if (type >= 0)
        ui->TypeComboBox->setCurrentIndex(type);
}

void MkWidgetLogin::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Read before retranslateUi so that a refusal on show is shown again in the new language.
        const bool refused = !ui->labelError->text().isEmpty();
        ui->retranslateUi(this);
        if (refused)
            showRefusal();
    }
    QDialog::changeEvent(event);
}
