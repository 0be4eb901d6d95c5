/*
 * Exercises the users and permissions page against real files in a fresh temporary program folder.
 * init creates that folder, points MkProgramFolder at it, writes three accounts (the administrator
 * boss, the operator op and the designer des) and logs boss in. cleanup removes the folder and the
 * Chinese translator. Helpers read and write the accounts INI file through QSettings and the
 * permission document through readSystemFile and writeSystemFile, and they find widgets and tree
 * items by object name or shown text. The tests cover the factory document, per-column toggles,
 * translation, who may change what, account messages, recovery from a damaged document and removal
 * of an account's files.
 */
#include "MkAccountsFile.h"
#include "MkModalDriver.h"
#include "MkOperatorNotice.h"
#include "MkPasswordDigest.h"
#include "MkPermissionTable.h"
#include "MkProgramFolder.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkSystemFile.h"
#include "MkTestWait.h"
#include "MkWidgetPermissionSet.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QTextCodec>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>
#include <QXmlStreamReader>
#include <QtTest>

// The users and permissions page against the accounts file and the
// permission document in a temporary program folder.
class tst_MkWidgetPermissionSet : public QObject
{
    Q_OBJECT

private:
    // This is owned here: it is created in init and deleted in cleanup, so each test starts from
    // an empty folder.
    QTemporaryDir *root = nullptr;
    // This is the bin folder inside root that serves as the program folder.
    QString folder;
    // It is loaded once in initTestCase and installed only by the tests that want Chinese. cleanup
    // removes it so it never carries into the next test.
    QTranslator chinese;

    QString systemPath() const { return MkSystemFile::path(); }
    // This is the path of an account's own settings file in the program folder; for example, op
    // gives op_Setting.
    QString settingsFileOf(const QString &name) const { return MkProgramFolder::filePath(name + "_Setting"); }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file reads as empty, so comparing against a file that was never
        // written still works.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // QVERIFY in a void helper returns only from the helper, and the calling test goes on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The permission document as it stands on disk.
    QSettings::SettingsMap document() const
    {
        QFile file(systemPath());
        QSettings::SettingsMap map;
        // An absent document gives an empty map rather than a failure.
        if (file.open(QIODevice::ReadOnly))
            readSystemFile(file, map);
        return map;
    }

    static QVariantMap entry(const QString &a, const QString &b, const QString &c, const QString &d)
    {
        // These are the four permission columns of one function as strings. Manager row n edits
        // column n, so row 2 sets C; entry("1","0","0","0") is the factory value.
        return {{"A", a}, {"B", b}, {"C", c}, {"D", d}};
    }

    void addAccount(const QString &name, const QString &password, const QString &type)
    {
        // Writes the layout the page reads: the name listed under AccountGroup, then a group of
        // its own holding the name, the password digest and the type.
        QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
        accounts.setValue(QStringLiteral("AccountGroup/") + name, name);
        accounts.beginGroup(name);
        accounts.setValue(QStringLiteral("AccountName"), name);
        // The accounts file holds the digest from MkPasswordDigest, never the typed password.
        accounts.setValue(QStringLiteral("Passwd"), MkPasswordDigest::digest(password));
        accounts.setValue(QStringLiteral("AccountType"), type);
    }

    void setLogin(const QString &name)
    {
        QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
        // CurrentLogin decides whom the page treats as logged in; the empty name used by the tests
        // stands for nobody logged in.
        accounts.setValue(QStringLiteral("Login/CurrentLogin"), name);
    }

    QString stored(const QString &key) const
    {
        const QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
        return accounts.value(key).toString();
    }

    template<typename T>
    static T *child(MkWidgetPermissionSet &page, const char *name)
    {
        return page.findChild<T *>(QLatin1String(name));
    }

    static QStandardItemModel *tree(MkWidgetPermissionSet &page)
    {
        // qobject_cast yields null if the view's model is of another class.
        return qobject_cast<QStandardItemModel *>(child<QTreeView>(page, "Permission")->model());
    }

    // The item of a function, found by the text it shows.
    static QStandardItem *function(MkWidgetPermissionSet &page, const QString &text)
    {
        // The same text can name a group and a function, and only functions have a parent. The
        // first match with a parent is returned, or null if there is none.
        const QList<QStandardItem *> found = tree(page)->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        for (QStandardItem *item : found) {
            if (item->parent())
                return item;
        }
        return nullptr;
    }

    static bool looksEnabled(const QStandardItem *item)
    {
        // Enabled functions carry no check box and no check state at all, so any check state
        // value, even a null one, reads as disabled.
        return !item->isCheckable() && !item->data(Qt::CheckStateRole).isValid();
    }

    static void clickItem(MkWidgetPermissionSet &page, const QStandardItem *item)
    {
        QTreeView *view = child<QTreeView>(page, "Permission");
        const QModelIndex index = item->index();
        // The parent group is expanded and the item scrolled into view first, because a collapsed
        // or hidden item has no usable rectangle to click.
        if (index.parent().isValid())
            view->expand(index.parent());
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    static void selectAccount(MkWidgetPermissionSet &page, const QString &name)
    {
        QListWidget *users = child<QListWidget>(page, "UserWidget");
        // value(0) gives null when the name is not listed, which clears the current item.
        users->setCurrentItem(users->findItems(name, Qt::MatchExactly).value(0));
    }

    static void fill(MkWidgetPermissionSet &page, const char *name, const QString &text)
    {
        child<QLineEdit>(page, name)->setText(text);
    }

    static void press(MkWidgetPermissionSet &page, const char *name)
    {
        child<QPushButton>(page, name)->click();
    }

private slots:
    void initTestCase()
    {
        // The program's Chinese comes with Z540Shell.
        Q_INIT_RESOURCE(z540_zh);
        // This only loads the translator; installing it is left to the tests that want Chinese.
        QVERIFY(chinese.load(QStringLiteral(":/Translation/z540_zh.qm")));
    }

    void init()
    {
        root = new QTemporaryDir;
        QVERIFY(root->isValid());
        folder = root->filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(folder));
        // The program folder points at the temporary bin folder before any account is written.
        MkProgramFolder::setPath(folder);
        addAccount(QStringLiteral("boss"), QStringLiteral("b0ss"), QStringLiteral("Administrator"));
        addAccount(QStringLiteral("op"), QStringLiteral("op1"), QStringLiteral("Operation-1"));
        addAccount(QStringLiteral("des"), QStringLiteral("des-pw"), QStringLiteral("Designer"));
        // boss, the administrator, is logged in unless a test changes it.
        setLogin(QStringLiteral("boss"));
    }

    void cleanup()
    {
        // removeTranslator just returns false when the translator was never installed, so every
        // test can call it.
        QCoreApplication::removeTranslator(&chinese);
        // Deleting the QTemporaryDir removes the folder and every file the test wrote into it.
        delete root;
        root = nullptr;
    }

    void aFreshFolderGetsTheFactoryDocument()
    {
        MkSlotNameGuard slotNames;
        // Building the page on an empty folder writes the factory permission document.
        MkWidgetPermissionSet page;
        page.resize(800, 480);
        child<QTreeView>(page, "Permission")->expand(tree(page)->item(0)->index());
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("users-page")));

        const QByteArray xml = readFile(systemPath());
        // The fresh document is XML and starts with exactly this declaration.
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
        QXmlStreamReader reader(xml);
        QStringList comments;
        QStringList ids;
        QStringList columns;
        bool account = false;
        // Collects every comment, plus the id and remaining attributes of each string element.
        // row.mid(1) drops the id, which comes first, leaving for example "A=1 B=0 C=0 D=0".
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isComment())
                comments.append(reader.text().toString());
            if (reader.isStartElement() && reader.name() == QLatin1String("Account"))
                account = true;
            if (!reader.isStartElement() || reader.name() != QLatin1String("string"))
                continue;
            const QXmlStreamAttributes attributes = reader.attributes();
            ids.append(attributes.value(QLatin1String("id")).toString());
            QStringList row;
            for (const QXmlStreamAttribute &attribute : attributes)
                row.append(attribute.name() + QLatin1Char('=') + attribute.value());
            columns.append(row.mid(1).join(QLatin1Char(' ')));
        }
        QVERIFY(!reader.hasError());
        // The comments name the sections in document order, from the header down to the account
        // list.
        QCOMPARE(comments, QStringList({"Permission configure", "File", "Edit Shape", "Shape Property", "Mark Parame",
                                        "Assembly Line", "Advanced Parame", "Marker", "Account List"}));
        // There are 56 function ids, all distinct; "Assermbly Line" at index 43 is spelled as the
        // page writes it.
        QCOMPARE(ids.size(), 56);
        QCOMPARE(ids.first(), QStringLiteral("New File"));
        QCOMPARE(ids.at(43), QStringLiteral("Assermbly Line"));
        QCOMPARE(ids.last(), QStringLiteral("Preview"));
        QCOMPARE(ids.toSet().size(), 56);
        // Every function starts with only column A set.
        QCOMPARE(columns.toSet(), QSet<QString>({"A=1 B=0 C=0 D=0"}));
        QVERIFY(account);

        // Administrators see every function enabled, operators none.
        QCOMPARE(document().size(), 56);
        QVERIFY(looksEnabled(function(page, QStringLiteral("Preview"))));
        // Row 1 switches the tree to column B, which the factory leaves at 0 everywhere.
        child<QListWidget>(page, "Manager")->setCurrentRow(1);
        QVERIFY(!looksEnabled(function(page, QStringLiteral("Preview"))));
        QVERIFY(function(page, QStringLiteral("Preview"))->data(Qt::CheckStateRole).isNull());
        QCOMPARE(child<QListWidget>(page, "UserWidget")->count(), 3);
        // The user list holds the three accounts from init, with none selected.
        QVERIFY(!child<QListWidget>(page, "UserWidget")->currentItem());
    }

    void aToggleWritesTheStreamFormReadBackWhole()
    {
        MkWidgetPermissionSet page;
        page.show();
        // This copy proves below that opening a group writes nothing.
        const QByteArray factory = readFile(systemPath());

        // A group only opens and closes.
        QTreeView *view = child<QTreeView>(page, "Permission");
        QStandardItem *edit = tree(page)->item(1);
        QCOMPARE(edit->text(), QStringLiteral("Edit Shape"));
        // Clicking a group only expands it, and the file stays byte for byte the same.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(edit->index()).center());
        QVERIFY(view->isExpanded(edit->index()));
        QCOMPARE(readFile(systemPath()), factory);

        // Row 2 edits column C.
        child<QListWidget>(page, "Manager")->setCurrentRow(2);
        QStandardItem *fill = function(page, QStringLiteral("Fill"));
        QVERIFY(!looksEnabled(fill));
        clickItem(page, fill);
        QVERIFY(looksEnabled(fill));
        // After a toggle the document is no longer XML but the stream form, which document() still
        // reads whole.
        QVERIFY(!readFile(systemPath()).startsWith("<?xml"));
        QSettings::SettingsMap map = document();
        QCOMPARE(map.size(), 56);
        // Only C changed for Fill, giving 1,0,1,0, while other functions keep the factory 1,0,0,0.
        QCOMPARE(map.value(QStringLiteral("Fill")).toMap(), entry("1", "0", "1", "0"));
        QCOMPARE(map.value(QStringLiteral("Assermbly Line")).toMap(), entry("1", "0", "0", "0"));

        // A second click clears C again.
        clickItem(page, fill);
        QVERIFY(!looksEnabled(fill));
        QCOMPARE(document().value(QStringLiteral("Fill")).toMap(), entry("1", "0", "0", "0"));
    }

    void aFunctionWithoutAnEntryShowsDisabled()
    {
        QSettings::SettingsMap map;
        // The document holds a single entry, Copy, with only column B.
        map.insert(QStringLiteral("Copy"), QVariantMap({{"B", "1"}}));
        QFile file(systemPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        writeSystemFile(file, map);
        file.close();

        MkWidgetPermissionSet page;
        page.show();
        QStandardItem *copy = function(page, QStringLiteral("Copy"));
        QStandardItem *fill = function(page, QStringLiteral("Fill"));
        // Fill has no entry and Copy has no A, so both show disabled for row 0.
        QVERIFY(!looksEnabled(copy));
        QVERIFY(!looksEnabled(fill));
        child<QListWidget>(page, "Manager")->setCurrentRow(1);
        QVERIFY(looksEnabled(copy));

        // One click enables it; the columns never written stay without a value.
        child<QListWidget>(page, "Manager")->setCurrentRow(0);
        // Back on row 0, clicking Fill creates its entry.
        clickItem(page, fill);
        QVERIFY(looksEnabled(fill));
        const QVariantMap written = document().value(QStringLiteral("Fill")).toMap();
        // The new entry lists all four keys, but only A carries a value: B, C and D stay invalid
        // rather than "0".
        QCOMPARE(written.keys(), QStringList({"A", "B", "C", "D"}));
        QCOMPARE(written.value(QStringLiteral("A")).toString(), QStringLiteral("1"));
        QVERIFY(!written.value(QStringLiteral("B")).isValid());
    }

    void inChineseTheTreeIsTranslatedAndTogglesWriteUnderTheId()
    {
        // The translator is installed before construction so the tree is built translated.
        QCoreApplication::installTranslator(&chinese);
        MkWidgetPermissionSet page;
        page.resize(800, 480);
        page.show();
        selectAccount(page, QStringLiteral("op"));
        child<QListWidget>(page, "Manager")->setCurrentRow(1);
        child<QTreeView>(page, "Permission")->expand(tree(page)->item(0)->index());
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("users-page-zh")));
        child<QListWidget>(page, "Manager")->setCurrentRow(0);
        // The group, function and account type texts must all show in Chinese.
        QCOMPARE(tree(page)->item(0)->text(), QString::fromUtf8("文件"));
        QCOMPARE(tree(page)->item(4)->text(), QString::fromUtf8("流水线参数"));
        QCOMPARE(tree(page)->item(5)->child(11)->text(), QString::fromUtf8("流水线"));
        QCOMPARE(child<QComboBox>(page, "PermissionCom")->itemText(0), QString::fromUtf8("管理员"));
        // Every group and function has its Chinese text ("IO" stays "IO").
        for (int group = 0; group < tree(page)->rowCount(); ++group) {
            const QStandardItem *item = tree(page)->item(group);
            // MkPermissionTable lists groups and function ids in tree order, so each shown text is
            // compared with its untranslated name.
            QVERIFY(item->text() != MkPermissionTable::groupNames().at(group));
            for (int row = 0; row < item->rowCount(); ++row) {
                const QString id = MkPermissionTable::functionIds().at(group).at(row);
                QVERIFY2(item->child(row)->text() != id || id == QLatin1String("IO"), qPrintable(id));
            }
        }

        // Clicking the Chinese-labelled Fill writes under the id Fill and never under the shown
        // text.
        clickItem(page, function(page, QString::fromUtf8("填充")));
        const QSettings::SettingsMap map = document();
        QCOMPARE(map.size(), 56);
        // Row 0 is current again, so column A flips from the factory 1 to 0.
        QCOMPARE(map.value(QStringLiteral("Fill")).toMap(), entry("0", "0", "0", "0"));
        QVERIFY(!map.contains(QString::fromUtf8("填充")));
    }

    void aLanguageChangeWritesNothing()
    {
        setLogin(QStringLiteral("boss"));
        MkWidgetPermissionSet page;
        selectAccount(page, QStringLiteral("des"));
        // des is a Designer, the fourth type, index 3.
        QCOMPARE(child<QComboBox>(page, "PermissionCom")->currentIndex(), 3);
        const QByteArray accounts = readFile(MkAccountsFile::filePath());
        const QByteArray system = readFile(systemPath());

        QCoreApplication::installTranslator(&chinese);
        // The retranslation arrives through the event loop, hence QTRY with a timeout rather than
        // an immediate compare.
        QTRY_COMPARE_WITH_TIMEOUT(tree(page)->item(1)->child(5)->text(), QString::fromUtf8("填充"), MkTestWait::LongMs);
        QCOMPARE(child<QComboBox>(page, "PermissionCom")->currentText(), QString::fromUtf8("设计员"));
        QCOMPARE(child<QPushButton>(page, "AddUserBtn")->text(), QString::fromUtf8("添加用户"));
        QCoreApplication::removeTranslator(&chinese);
        QTRY_COMPARE_WITH_TIMEOUT(tree(page)->item(1)->child(5)->text(), QStringLiteral("Fill"), MkTestWait::LongMs);
        // The type is still index 3 after switching back, and neither file changed, so
        // retranslating is never taken for a user's choice.
        QCOMPARE(child<QComboBox>(page, "PermissionCom")->currentIndex(), 3);
        QCOMPARE(readFile(MkAccountsFile::filePath()), accounts);
        QCOMPARE(readFile(systemPath()), system);
    }

    void selectingAnAccountWritesNothing()
    {
        // The type is stored in Chinese, yet the page maps it to index 2, the index that stores
        // Operation-2 in theLoggedInAccountAndTheLastAdministratorStay.
        addAccount(QStringLiteral("li"), QStringLiteral("x"), QString::fromUtf8("操作员2"));
        MkWidgetPermissionSet page;
        const QByteArray accounts = readFile(MkAccountsFile::filePath());
        selectAccount(page, QStringLiteral("li"));
        QCOMPARE(child<QLineEdit>(page, "UserEdit")->text(), QStringLiteral("li"));
        QCOMPARE(child<QComboBox>(page, "PermissionCom")->currentIndex(), 2);
        selectAccount(page, QStringLiteral("boss"));
        QCOMPARE(child<QComboBox>(page, "PermissionCom")->currentIndex(), 0);
        // Filling the fields for a selection must not write the accounts file.
        QCOMPARE(readFile(MkAccountsFile::filePath()), accounts);
    }

    void accountMessages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("writes");
        const QString badName = QStringLiteral(
            "Add User: This user name is not allowed: it may not contain \"/\", \"\\\" or \"..\", "
            "nor be \"AccountGroup\" or \"Login\".");
        // Each row gives the button, the four field texts, the one expected box text (empty for
        // none) and whether the accounts file changes.
        QTest::newRow("add without name") << "AddUserBtn" << "" << "pw" << "" << ""
                                          << "Add User: Please enter username or password" << false;
        QTest::newRow("add without password") << "AddUserBtn" << "anna" << "" << "" << ""
                                              << "Add User: Please enter username or password" << false;
        QTest::newRow("add an existing name") << "AddUserBtn" << "op" << "pw" << "" << ""
                                              << "Add User: The current user already exists" << false;
        // Names that hold a path, such as "../anna", or that match AccountGroup or Login are
        // refused. "login" shows the Login check ignores case.
        QTest::newRow("add a path") << "AddUserBtn" << "../anna" << "pw" << "" << "" << badName << false;
        QTest::newRow("add the login group") << "AddUserBtn" << "login" << "pw" << "" << "" << badName << false;
        QTest::newRow("add the accounts group") << "AddUserBtn" << "AccountGroup" << "pw" << "" << "" << badName
                                                << false;
        // A 300-character name is too long for the account's own settings file.
        QTest::newRow("add a name too long for its settings file")
            << "AddUserBtn" << QString(300, QLatin1Char('x')) << "pw" << "" << ""
            << "Add User: This user name is too long. Please choose a shorter one." << false;
        const QString noGbk = QStringLiteral("The password holds a character the panel cannot store. Please use "
                                             "letters, digits, punctuation or Chinese characters.");
        // The password must be expressible in GBK, so Korean letters fail.
        QTest::newRow("add a Korean password") << "AddUserBtn" << "anna" << QString::fromUtf8("비밀번호") << ""
                                               << "" << "Add User: " + noGbk << false;
        // Größe fails too, while the Chinese password with ü further down passes.
        QTest::newRow("add a password with umlauts") << "AddUserBtn" << "anna" << QString::fromUtf8("Größe") << ""
                                                     << "" << "Add User: " + noGbk << false;
        QTest::newRow("add") << "AddUserBtn" << "anna" << "pw" << "" << "" << "" << true;
        QTest::newRow("add a Chinese password") << "AddUserBtn" << "anna" << QString::fromUtf8("密码ü7") << "" << ""
                                                << "" << true;
        QTest::newRow("confirm without name") << "ConfirmBtn" << "" << "op1" << "n" << "n"
                                              << "PassWord Modify: Select modify user" << false;
        // Names match exactly, so "Op" is not "op".
        QTest::newRow("confirm an unknown name") << "ConfirmBtn" << "Op" << "op1" << "n" << "n"
                                                 << "PassWord Modify: The user does not exist please reenter" << false;
        QTest::newRow("confirm a wrong old password") << "ConfirmBtn" << "op" << "op2" << "n" << "n"
                                                      << "Password Modify: Please re-enter the old password" << false;
        // An empty old password counts as wrong.
        QTest::newRow("confirm without old password") << "ConfirmBtn" << "op" << "" << "n" << "n"
                                                      << "Password Modify: Please re-enter the old password" << false;
        QTest::newRow("confirm differing new passwords")
            << "ConfirmBtn" << "op" << "op1" << "n" << "m"
            << "Password Modify: The password is not consistent, please re-enter" << false;
        // Two empty new passwords are refused as inconsistent even though they match each other.
        QTest::newRow("confirm empty new passwords")
            << "ConfirmBtn" << "op" << "op1" << "" << ""
            << "Password Modify: The password is not consistent, please re-enter" << false;
        QTest::newRow("confirm a Korean new password") << "ConfirmBtn" << "op" << "op1" << QString::fromUtf8("비밀")
                                                       << QString::fromUtf8("비밀") << "Password Modify: " + noGbk
                                                       << false;
        // The box prefixes differ from row to row exactly as the page writes them, so each row
        // spells its own.
        QTest::newRow("confirm") << "ConfirmBtn" << "op" << "op1" << "n" << "n" << "Modify Password: Modify success"
                                 << true;
    }

    void accountMessages()
    {
        QFETCH(QString, button);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, newPassword);
        QFETCH(QString, repeated);
        QFETCH(QString, box);
        QFETCH(bool, writes);
        MkWidgetPermissionSet page;
        // Index 1 is Operation-1, the type checked below for both the added and the changed
        // account.
        child<QComboBox>(page, "PermissionCom")->setCurrentIndex(1);
        fill(page, "UserEdit", user);
        fill(page, "PassWordEdit", password);
        fill(page, "NewPassWdEdit", newPassword);
        fill(page, "ConfirmEdit", repeated);
        const QByteArray before = readFile(MkAccountsFile::filePath());

        MkModalDriver driver;
        // Only the refusals for characters or length are saved as screenshots, named after the
        // data tag with spaces turned into dashes.
        if (box.contains(QLatin1String("cannot store")) || box.contains(QLatin1String("too long")))
            driver.saveBoxesAs(QStringLiteral("users-page-")
                               + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        press(page, button.toLatin1().constData());
        QCOMPARE(driver.boxes(), box.isEmpty() ? QStringList() : QStringList(box));
        // Any write at all, compared byte for byte, must match the row's expectation.
        QCOMPARE(readFile(MkAccountsFile::filePath()) != before, writes);
        if (!writes)
            return;
        QCOMPARE(stored(user + QStringLiteral("/AccountType")), QStringLiteral("Operation-1"));
        if (button == QLatin1String("AddUserBtn")) {
            QCOMPARE(stored(QStringLiteral("AccountGroup/anna")), QStringLiteral("anna"));
            QCOMPARE(stored(QStringLiteral("anna/AccountName")), QStringLiteral("anna"));
            QVERIFY(child<QLineEdit>(page, "PassWordEdit")->text().isEmpty());
            // The new account is listed after boss, op and des.
            QCOMPARE(child<QListWidget>(page, "UserWidget")->item(3)->text(), QStringLiteral("anna"));
        }
        // The digest of the password's GBK bytes, as the accounts file always held it.
        const QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
        const QByteArray digest = accounts.value(user + QStringLiteral("/Passwd")).toByteArray();
        const QString typed = button == QLatin1String("AddUserBtn") ? password : newPassword;
        // For ConfirmBtn it is the new password whose digest is stored, not the old one.
        QCOMPARE(digest, QCryptographicHash::hash(QTextCodec::codecForName("GBK")->fromUnicode(typed),
                                                  QCryptographicHash::Sha3_256));
    }

    void onlyAnAdministratorChanges_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("writes");
        // Anyone who knows an account's old password changes it, whatever
        // type the box shows.
        const QStringList actions = {"add", "remove", "type in the box", "toggle", "password",
                                     "password, another type shown"};
        // Three logins (the administrator, an operator and nobody) each try all six actions,
        // giving 18 rows.
        for (const QString &login : {QStringLiteral("boss"), QStringLiteral("op"), QString()}) {
            for (const QString &action : actions) {
                // Only boss writes, except for password changes, which any login can make.
                const bool writes = login == QLatin1String("boss") || action.startsWith(QLatin1String("password"));
                const QString who = login.isEmpty() ? QStringLiteral("nobody") : login;
                QTest::newRow(qPrintable(who + QStringLiteral(": ") + action)) << login << action << writes;
            }
        }
    }

    void onlyAnAdministratorChanges()
    {
        QFETCH(QString, login);
        QFETCH(QString, action);
        QFETCH(bool, writes);
        setLogin(login);
        MkWidgetPermissionSet page;
        page.show();
        QComboBox *type = child<QComboBox>(page, "PermissionCom");
        const QByteArray accounts = readFile(MkAccountsFile::filePath());
        const QByteArray system = readFile(systemPath());

        MkModalDriver driver;
        if (action == QLatin1String("add")) {
            fill(page, "UserEdit", QStringLiteral("newbie"));
            fill(page, "PassWordEdit", QStringLiteral("pw"));
            press(page, "AddUserBtn");
        } else if (action == QLatin1String("remove")) {
            selectAccount(page, QStringLiteral("des"));
            press(page, "RemoveUserBtn");
        } else if (action == QLatin1String("type in the box")) {
            selectAccount(page, QStringLiteral("des"));
            type->setCurrentIndex(1);
            // A refused choice snaps the box back to des's Designer, index 3.
            QCOMPARE(type->currentIndex(), writes ? 1 : 3);
        } else if (action == QLatin1String("toggle")) {
            clickItem(page, function(page, QStringLiteral("Fill")));
        } else {
            // A name typed in, not picked from the list.
            type->setCurrentIndex(action == QLatin1String("password") ? 3 : 1);
            // The box was set before the name was typed, and clear drops any refusal that choice
            // raised, so only the password change's own box is checked.
            driver.clear();
            fill(page, "UserEdit", QStringLiteral("des"));
            fill(page, "PassWordEdit", QStringLiteral("des-pw"));
            fill(page, "NewPassWdEdit", QStringLiteral("new"));
            fill(page, "ConfirmEdit", QStringLiteral("new"));
            press(page, "ConfirmBtn");
        }
        // A test counts as written when either the accounts file or the permission document
        // changed.
        const bool written = readFile(MkAccountsFile::filePath()) != accounts || readFile(systemPath()) != system;
        QCOMPARE(written, writes);
        const QStringList boxes = driver.boxes();
        if (action.startsWith(QLatin1String("password"))) {
            QCOMPARE(boxes, QStringList({"Modify Password: Modify success"}));
            // Whatever the box showed, des stays a Designer.
            QCOMPARE(stored(QStringLiteral("des/AccountType")), QStringLiteral("Designer"));
            return;
        }
        const QString refusal =
            QStringLiteral("Only a logged-in administrator may change accounts, account types and permissions.");
        // A refusal is exactly one box ending in this text. It appears precisely when nothing was
        // written.
        QCOMPARE(boxes.size() == 1 && boxes.first().endsWith(refusal), !writes);
    }

    void theLoggedInAccountAndTheLastAdministratorStay()
    {
        MkWidgetPermissionSet page;
        MkModalDriver driver;
        selectAccount(page, QStringLiteral("boss"));
        // boss is logged in and the only administrator, so removing him is refused and choosing
        // index 3 snaps back to 0.
        press(page, "RemoveUserBtn");
        child<QComboBox>(page, "PermissionCom")->setCurrentIndex(3);
        QCOMPARE(child<QComboBox>(page, "PermissionCom")->currentIndex(), 0);
        const QString last = QStringLiteral("The last administrator cannot be removed or given another type.");
        QCOMPARE(driver.boxes(), QStringList({"Remove User: The logged-in account cannot be removed.",
                                              "Permission: " + last}));
        QCOMPARE(stored(QStringLiteral("boss/AccountType")), QStringLiteral("Administrator"));

        // With a second administrator the first may step down.
        addAccount(QStringLiteral("chief"), QStringLiteral("c"), QString::fromUtf8("管理员"));
        // chief's type is stored in Chinese and still counts as an administrator. clear drops the
        // two earlier boxes.
        driver.clear();
        child<QComboBox>(page, "PermissionCom")->setCurrentIndex(2);
        QCOMPARE(driver.boxes(), QStringList());
        // Index 2 stores Operation-2, so the step down went through without a box.
        QCOMPARE(stored(QStringLiteral("boss/AccountType")), QStringLiteral("Operation-2"));
    }

    // A password change changes the password only: not to the type the box
    // shows for the row selected last, nor for a name typed in.
    void aPasswordChangeKeepsTheType_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("type");
        // boss changes his own password while op's row is selected.
        QTest::newRow("an administrator, another account selected")
            << "boss" << "op" << "boss" << "b0ss" << "Administrator";
        QTest::newRow("an operator, his own row selected") << "op" << "op" << "op" << "op1" << "Operation-1";
        QTest::newRow("an operator, his own name typed") << "op" << "" << "op" << "op1" << "Operation-1";
    }

    void aPasswordChangeKeepsTheType()
    {
        QFETCH(QString, login);
        QFETCH(QString, selected);
        QFETCH(QString, name);
        QFETCH(QString, oldPassword);
        QFETCH(QString, type);
        // With a second administrator the last-administrator rule cannot be what keeps a type
        // unchanged.
        addAccount(QStringLiteral("chief"), QStringLiteral("c"), QStringLiteral("Administrator"));
        setLogin(login);
        MkWidgetPermissionSet page;
        if (!selected.isEmpty())
            selectAccount(page, selected);
        {
            // The box shows another type without anyone choosing it.
            const QSignalBlocker blocker(child<QComboBox>(page, "PermissionCom"));
            // The blocker keeps the page from seeing this index change, and it ends at the closing
            // brace.
            child<QComboBox>(page, "PermissionCom")->setCurrentIndex(3);
        }
        fill(page, "UserEdit", name);
        fill(page, "PassWordEdit", oldPassword);
        fill(page, "NewPassWdEdit", QStringLiteral("fresh"));
        fill(page, "ConfirmEdit", QStringLiteral("fresh"));
        MkModalDriver driver;
        press(page, "ConfirmBtn");
        QCOMPARE(driver.boxes(), QStringList({"Modify Password: Modify success"}));
        QCOMPARE(stored(name + QStringLiteral("/AccountType")), type);
        // matches checks the stored digest against the new plain text "fresh".
        QVERIFY(MkPasswordDigest::matches(
            QSettings(MkAccountsFile::filePath(), QSettings::IniFormat).value(name + "/Passwd").toByteArray(),
            QStringLiteral("fresh")));
    }

    // A permission document that holds no table is kept as "System.bad"; the
    // factory table is written anew and the next administrator to open the
    // page is told, once.
    void aDamagedDocumentIsKeptAsideAndTheAdministratorTold_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::newRow("empty") << QByteArray();
        // This is a binary stream that ends early.
        QTest::newRow("cut-off stream") << QByteArray("\0\0\0\x37\0\0\0\x10\0O", 10);
        QTest::newRow("cut-off XML") << QByteArray("<?xml version=\"1.0\"?><System><Permission><str");
        QTest::newRow("other text") << QByteArray("permissions: all");
    }

    void aDamagedDocumentIsKeptAsideAndTheAdministratorTold()
    {
        QFETCH(QByteArray, damaged);
        writeFile(systemPath(), damaged);
        // take() drains pending notices, so the count below sees only the one this test raises.
        MkOperatorNotice::getInstance()->take();
        // An operator is logged in while the page is built.
        setLogin(QStringLiteral("op"));
        MkWidgetPermissionSet page;
        page.resize(800, 480);

        // Building the page keeps the damaged bytes unchanged beside the document.
        QCOMPARE(readFile(systemPath() + QStringLiteral(".bad")), damaged);
        const QSettings::SettingsMap table = document();
        // The rebuilt table holds every function id with the factory columns. Its keys come back
        // sorted, so the id list is sorted to compare.
        QStringList ids = MkPermissionTable::allFunctionIds();
        ids.sort();
        QCOMPARE(table.keys(), ids);
        for (const QVariant &columns : table)
            QCOMPARE(columns.toMap(), entry("1", "0", "0", "0"));
        // One notice was queued during construction.
        QCOMPARE(MkOperatorNotice::getInstance()->take().size(), 1);

        MkModalDriver driver;
        driver.saveBoxesAs(QStringLiteral("users-page-damaged-permissions"));
        page.show();
        // An operator opening the page sees no box.
        QTest::qWait(50);
        page.hide();
        QCOMPARE(driver.boxes(), QStringList());
        setLogin(QStringLiteral("boss"));
        page.show();
        // Once boss is logged in, the next show raises the box, which arrives later through the
        // event loop.
        QTRY_COMPARE_WITH_TIMEOUT(driver.boxes().size(), 1, MkTestWait::LongMs);
        QVERIFY(driver.boxes().first().startsWith(QStringLiteral("Permission Setting: The permission file was damaged.")));
        QVERIFY(looksEnabled(function(page, QStringLiteral("Fill"))));
        page.hide();
        // Showing the page again raises no second box.
        page.show();
        QTest::qWait(50);
        QCOMPARE(driver.boxes().size(), 1);
        // The kept copy is not overwritten by the rebuild or the later shows.
        QCOMPARE(readFile(systemPath() + QStringLiteral(".bad")), damaged);
    }

    void removingAnAccountDeletesOnlyItsOwnFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("accounts");
        QTest::addColumn<bool>("ownFileStays");
        // des owns a group and des_Setting, and both go.
        QTest::newRow("an account") << "des" << QByteArray() << false;
        // ghost is listed under AccountGroup without a group of its own, so its file stays.
        QTest::newRow("a name without a group") << "ghost" << QByteArray("[AccountGroup]\nghost=ghost\n") << true;
        // Hand-written names that are no account names own no group and no
        // file: only their entry goes.
        QTest::newRow("a path") << ".." << QByteArray("[AccountGroup]\n..=..\n..\\x=..\\x\n") << true;
        // Login is the login group itself; only its list entry goes, and CurrentLogin stays boss
        // below.
        QTest::newRow("the login group") << "Login" << QByteArray("[AccountGroup]\nLogin=Login\n") << true;
    }

    void removingAnAccountDeletesOnlyItsOwnFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, accounts);
        QFETCH(bool, ownFileStays);
        // Extra AccountGroup lines are appended to the accounts file init wrote.
        if (!accounts.isEmpty()) {
            QFile file(MkAccountsFile::filePath());
            QVERIFY(file.open(QIODevice::Append));
            file.write("\n" + accounts);
        }
        // Its own file, the files of others, and one beside the program folder.
        const QStringList files = {settingsFileOf(name), settingsFileOf(QStringLiteral("op")),
                                   settingsFileOf(QStringLiteral("user-0")),
                                   root->filePath(QStringLiteral("x_Setting"))};
        // Besides the name's own file, op's, user-0's and one in root beside bin are written, and
        // all three must survive the removal.
        for (const QString &path : files)
            writeFile(path, "settings");

        MkWidgetPermissionSet page;
        MkModalDriver driver;
        selectAccount(page, name);
        QCOMPARE(child<QLineEdit>(page, "UserEdit")->text(), name);
        press(page, "RemoveUserBtn");
        // Removal goes through without any box.
        QCOMPARE(driver.boxes(), QStringList());
        QVERIFY(child<QListWidget>(page, "UserWidget")->findItems(name, Qt::MatchExactly).isEmpty());
        QVERIFY(!MkAccountsFile::accountNames().contains(name));
        QCOMPARE(QFile::exists(files.first()), ownFileStays);
        for (const QString &path : files.mid(1))
            QVERIFY2(QFile::exists(path), qPrintable(path));
        // Other accounts and the login stay untouched, and for des its group is gone as well.
        QCOMPARE(stored(QStringLiteral("op/AccountType")), QStringLiteral("Operation-1"));
        QCOMPARE(stored(QStringLiteral("Login/CurrentLogin")), QStringLiteral("boss"));
        if (name == QLatin1String("des"))
            QVERIFY(stored(QStringLiteral("des/AccountType")).isEmpty());
    }
};

QTEST_MAIN(tst_MkWidgetPermissionSet)
#include "tst_MkWidgetPermissionSet.moc"
