/*
 * Tests the login dialog against the Permission.ini accounts file, which each test sets up in a
 * temporary program folder. addAccount writes an entry the way the dialog reads it: the name under
 * AccountGroup, then a group holding AccountName, an optional password digest and AccountType.
 * init removes the accounts file and Factory.ini and clears the static login state, so every test
 * begins as a first run. The tests then check the digest, the default account written on first
 * run, the signals sent on success, refusals that leave state alone, and how the stored type
 * selects the type entry.
 */
#include "MkAccountsFile.h"
#include "MkPasswordDigest.h"
#include "MkProgramFolder.h"
#include "MkLayoutCheck.h"
#include "MkModalDriver.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkWidgetLogin.h"
#include "MkWidgetPermissionSet.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QtTest>

// The login dialog against the accounts file Permission.ini.
class tst_MkWidgetLogin : public QObject
{
    Q_OBJECT

private:
    // One folder serves every test; init deletes the files it uses, so no test sees another's
    // accounts.
    QTemporaryDir folder;

    QString accountsPath() const { return MkProgramFolder::filePath(QStringLiteral("Permission.ini")); }

    void addAccount(const QString &name, const QString &password, const QString &type)
    {
        // The QSettings object is destroyed when addAccount returns, which writes the entry to
        // disk before any dialog reads it.
        QSettings accounts(accountsPath(), QSettings::IniFormat);
        accounts.setValue(QStringLiteral("AccountGroup/") + name, name);
        accounts.beginGroup(name);
        accounts.setValue(QStringLiteral("AccountName"), name);
        // A null password writes no Passwd key, which gives an account that has no password;
        // aWrongPasswordChangesNothing relies on this.
        if (!password.isNull())
            accounts.setValue(QStringLiteral("Passwd"), MkPasswordDigest::digest(password));
        accounts.setValue(QStringLiteral("AccountType"), type);
    }

    static QComboBox *combo(MkWidgetLogin &dialog, const char *name)
    {
        return dialog.findChild<QComboBox *>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        // Digests of non-ASCII passwords depend on the locale codec, so every test uses the same
        // one.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("GBK"));
    }

    void init()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        QFile::remove(accountsPath());
        QFile::remove(MkProgramFolder::filePath(QStringLiteral("Factory.ini")));
        // Login state is static and would otherwise carry over from the previous test in this
        // process.
        MkWidgetLogin::setLoggedIn(false);
        MkAccountsFile::forgetSessionLogin();
    }

    void digestIsSha3OfTheGbkBytes()
    {
        // The digest of an ASCII string is checked against a fixed hex value.
        QCOMPARE(MkPasswordDigest::digest(QStringLiteral("abc")).toHex(),
                 QByteArray("3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"));
        // A non-ASCII password must hash the bytes of a fixed encoding, not its UTF-8 form.
        QCOMPARE(MkPasswordDigest::digest(QString::fromUtf8("中文")),
                 QCryptographicHash::hash(QByteArray("\xd6\xd0\xce\xc4"), QCryptographicHash::Sha3_256));
        QVERIFY(MkPasswordDigest::matches(MkPasswordDigest::digest(QStringLiteral("731864")), QStringLiteral("731864")));
        // A 31-byte prefix of the 32-byte digest must not match, so matches compares the whole
        // digest.
        QVERIFY(!MkPasswordDigest::matches(MkPasswordDigest::digest(QStringLiteral("731864")).left(31), QStringLiteral("731864")));
    }

    void firstRunWritesTheDefaultAccount()
    {
        MkSlotNameGuard slotNames;
        MkWidgetLogin dialog;
        QVERIFY(MkScreenshot::save(&dialog, QStringLiteral("login")));
        // Just constructing the dialog on an empty folder has already written the default account
        // checked below.
        MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Dialog, "login");
        QSettings accounts(accountsPath(), QSettings::IniFormat);
        QCOMPARE(accounts.value(QStringLiteral("AccountGroup/admini")).toString(), QStringLiteral("admini"));
        QCOMPARE(accounts.value(QStringLiteral("admini/AccountName")).toString(), QStringLiteral("admini"));
        QCOMPARE(accounts.value(QStringLiteral("admini/AccountType")).toString(), QStringLiteral("Administrator"));
        const QByteArray digest = accounts.value(QStringLiteral("admini/Passwd")).toByteArray();
        // The digest is stored as 32 raw SHA3-256 bytes, not as hex text.
        QCOMPARE(digest.size(), 32);
        QCOMPARE(digest, QCryptographicHash::hash("731864", QCryptographicHash::Sha3_256));
        QCOMPARE(combo(dialog, "UserComBox")->currentText(), QStringLiteral("admini"));
        // The default Administrator account selects the first type entry.
        QCOMPARE(combo(dialog, "TypeComboBox")->currentIndex(), 0);
        QVERIFY(dialog.login(QStringLiteral("admini"), QStringLiteral("731864")));
    }

    void theFirstRunPasswordIsASetting()
    {
        QSettings factory(MkProgramFolder::filePath(QStringLiteral("Factory.ini")), QSettings::IniFormat);
        factory.setValue(QStringLiteral("Login/FirstRunPassword"), QStringLiteral("site-secret"));
        // The setting is synced before the dialog is built because the dialog reads it while it is
        // constructed.
        factory.sync();
        MkWidgetLogin dialog;
        // Once a first-run password is configured, the built-in default password no longer logs
        // in.
        QVERIFY(!dialog.login(QStringLiteral("admini"), QStringLiteral("731864")));
        QVERIFY(dialog.login(QStringLiteral("admini"), QStringLiteral("site-secret")));
    }

    void successRecordsTheLoginAndTellsTheWindow()
    {
        addAccount(QStringLiteral("operator"), QString::fromUtf8("密码1"), QStringLiteral("Operation-1"));
        {
            QSettings accounts(accountsPath(), QSettings::IniFormat);
            accounts.setValue(QStringLiteral("Login/Stale"), 1);
            accounts.setValue(QStringLiteral("Login/CurrentLogin"), QStringLiteral("someone"));
        }
        MkWidgetLogin dialog;
        QStringList events;
        connect(&dialog, &MkWidgetLogin::LockStatus, [&events](bool on) {
            // CurrentLogin is read inside the handler, so the text shows the login was recorded
            // before LockStatus was sent.
            events << QStringLiteral("LockStatus %1 as %2").arg(on).arg(MkWidgetLogin::currentLogin());
        });
        connect(&dialog, &MkWidgetLogin::username, [&events](const QString &name) { events << name; });

        QVERIFY(dialog.login(QStringLiteral("operator"), QString::fromUtf8("密码1")));
        // LockStatus(true) comes before username.
        QCOMPARE(events, QStringList({QStringLiteral("LockStatus 1 as operator"), QStringLiteral("operator")}));
        QVERIFY(MkWidgetLogin::isLoggedIn());
        QSettings accounts(accountsPath(), QSettings::IniFormat);
        accounts.beginGroup(QStringLiteral("Login"));
        // A successful login rewrites the Login group so that it holds only CurrentLogin; Stale is
        // gone.
        QCOMPARE(accounts.childKeys(), QStringList({QStringLiteral("CurrentLogin")}));
    }

    void aWrongPasswordChangesNothing()
    {
        addAccount(QStringLiteral("designer"), QStringLiteral("right"), QStringLiteral("Designer"));
        addAccount(QStringLiteral("nopass"), QString(), QStringLiteral("Designer"));
        MkWidgetLogin dialog;
        QSignalSpy status(&dialog, &MkWidgetLogin::LockStatus);
        QVERIFY(!dialog.login(QStringLiteral("designer"), QStringLiteral("wrong")));
        // An account with no stored digest refuses even a null password.
        QVERIFY(!dialog.login(QStringLiteral("nopass"), QString()));
        QCOMPARE(status.count(), 0);
        QCOMPARE(MkWidgetLogin::currentLogin(), QString());
        QVERIFY(!MkWidgetLogin::isLoggedIn());
    }

    // Return in the password field (the touch keyboard's Enter) presses
    // Confirm, not Cancel; a wrong password is refused on the dialog itself,
    // with no box over it, until the password changes.
    void returnConfirmsAndAWrongPasswordIsRefusedOnTheDialog()
    {
        addAccount(QStringLiteral("designer"), QStringLiteral("right"), QStringLiteral("Designer"));
        MkModalDriver driver;
        MkWidgetLogin dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("PassWordEdit"));
        auto *refusal = dialog.findChild<QLabel *>(QStringLiteral("labelError"));
        // The refusal label is present and empty before any attempt.
        QVERIFY(refusal && refusal->text().isEmpty());
        password->setFocus();
        password->setText(QStringLiteral("wrong"));
        QTest::keyClick(password, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(refusal->text(), QStringLiteral("Password Error"));
        QVERIFY(refusal->isVisible());
        // The wrong password stays in the field, so the user can edit it.
        QCOMPARE(password->text(), QStringLiteral("wrong"));
        QCOMPARE(MkWidgetLogin::currentLogin(), QString());
        QVERIFY(MkScreenshot::save(&dialog, QStringLiteral("login-refused")));
        MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Dialog, "login-refused");

        password->setText(QStringLiteral("right"));
        // Any edit to the password clears the refusal.
        QVERIFY(refusal->text().isEmpty());
        QTest::keyClick(password, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(MkWidgetLogin::currentLogin(), QStringLiteral("designer"));
        // The driver records message boxes, and an empty list means none appeared.
        QCOMPARE(driver.boxes(), QStringList());
    }

    void theStoredTypeSelectsItsEntry_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("entry");
        QTest::newRow("Operation-2") << "Operation-2" << 2;
        QTest::newRow("Chinese operator 1") << QString::fromUtf8("操作员1") << 1;
        QTest::newRow("Chinese designer") << QString::fromUtf8("设计员") << 3;
        // A type the dialog does not know leaves the type entry as it was.
        QTest::newRow("unknown keeps the entry") << "Guest" << 0;
    }

    void theStoredTypeSelectsItsEntry()
    {
        QFETCH(QString, type);
        QFETCH(int, entry);
        addAccount(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("Administrator"));
        addAccount(QStringLiteral("b"), QStringLiteral("x"), type);
        MkWidgetLogin dialog;
        // The first account, "a", is selected when the dialog opens.
        QCOMPARE(combo(dialog, "TypeComboBox")->currentIndex(), 0);
        // Choosing a user makes the type combo follow that account's stored type.
        combo(dialog, "UserComBox")->setCurrentText(QStringLiteral("b"));
        QCOMPARE(combo(dialog, "TypeComboBox")->currentIndex(), entry);
    }

    void anAccountAddedOnTheUsersPageLogsIn()
    {
        addAccount(QStringLiteral("boss"), QStringLiteral("b0ss"), QStringLiteral("Administrator"));
        // The temporary QSettings writes CurrentLogin at the end of the statement, so the page
        // acts for "boss", an Administrator.
        QSettings(accountsPath(), QSettings::IniFormat).setValue(QStringLiteral("Login/CurrentLogin"), "boss");
        {
            // The page is destroyed at the end of this scope, before the dialog reads the accounts
            // file.
            MkWidgetPermissionSet page;
            // Entry 2 is the same index the type combo must show for this account below.
            page.findChild<QComboBox *>(QStringLiteral("PermissionCom"))->setCurrentIndex(2);
            page.findChild<QLineEdit *>(QStringLiteral("UserEdit"))->setText(QString::fromUtf8("张工"));
            page.findChild<QLineEdit *>(QStringLiteral("PassWordEdit"))->setText(QString::fromUtf8("口令9"));
            page.findChild<QPushButton *>(QStringLiteral("AddUserBtn"))->click();
        }
        MkWidgetLogin dialog;
        combo(dialog, "UserComBox")->setCurrentText(QString::fromUtf8("张工"));
        QCOMPARE(combo(dialog, "TypeComboBox")->currentIndex(), 2);
        // The other account's password is refused for this user.
        QVERIFY(!dialog.login(QString::fromUtf8("张工"), QStringLiteral("b0ss")));
        QVERIFY(dialog.login(QString::fromUtf8("张工"), QString::fromUtf8("口令9")));
        QCOMPARE(MkWidgetLogin::currentLogin(), QString::fromUtf8("张工"));
    }

    void currentLoginWithoutALoginGroup()
    {
        addAccount(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("Administrator"));
        // The accounts file has no Login group, so there is no current login.
        QCOMPARE(MkWidgetLogin::currentLogin(), QString());
    }
};

// QTEST_MAIN supplies main, which runs every private slot in turn, with init before each test.
QTEST_MAIN(tst_MkWidgetLogin)
#include "tst_MkWidgetLogin.moc"
