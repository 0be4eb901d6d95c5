#include "MkAccountType.h"
#include "MkAccountsFile.h"
#include "MkProgramFolder.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// What the layers below the login read of the accounts file: the accounts,
// their types in either language, and the column of the permission document
// a type stands for.
class tst_MkAccountsFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
        accounts.setValue(QStringLiteral("AccountGroup/boss"), QStringLiteral("boss"));
        accounts.setValue(QStringLiteral("boss/AccountType"), QString::fromUtf8("管理员"));
        accounts.setValue(QStringLiteral("AccountGroup/ann"), QStringLiteral("ann"));
        accounts.setValue(QStringLiteral("ann/AccountType"), QStringLiteral("Designer"));
        // A group that no listed account owns.
        accounts.setValue(QStringLiteral("ghost/AccountType"), QStringLiteral("Administrator"));
        accounts.setValue(QStringLiteral("Login/CurrentLogin"), QStringLiteral("ann"));
    }

    void listsAccountsAndTheirTypes()
    {
        QCOMPARE(MkAccountsFile::accountNames(), QStringList({"ann", "boss"}));
        QCOMPARE(MkAccountsFile::currentLogin(), QStringLiteral("ann"));
        QCOMPARE(MkAccountsFile::accountType(QStringLiteral("boss")), QString::fromUtf8("管理员"));
        QCOMPARE(MkAccountsFile::accountType(QStringLiteral("Login")), QString());
        QVERIFY(MkAccountsFile::isAdministrator(QStringLiteral("boss")));
        QVERIFY(!MkAccountsFile::isAdministrator(QStringLiteral("ann")));
        QVERIFY(!MkAccountsFile::isAdministrator(QStringLiteral("ghost")));
        QVERIFY(!MkAccountsFile::isAdministrator(QString()));
    }

    void aTypeSelectsItsColumn_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("column");
        QTest::newRow("Administrator") << "Administrator" << 0 << "A";
        QTest::newRow("Chinese administrator") << QString::fromUtf8("管理员") << 0 << "A";
        QTest::newRow("Operation-1") << "Operation-1" << 1 << "B";
        QTest::newRow("Chinese operator 2") << QString::fromUtf8("操作员2") << 2 << "C";
        QTest::newRow("Designer") << "Designer" << 3 << "D";
        QTest::newRow("any other type") << "administrator" << -1 << "D";
        QTest::newRow("no type") << "" << -1 << "D";
    }

    void aTypeSelectsItsColumn()
    {
        QFETCH(QString, type);
        QFETCH(int, index);
        QFETCH(QString, column);
        QCOMPARE(MkAccountType::indexOf(type), index);
        QCOMPARE(MkAccountType::columnOf(type), column);
    }
};

QTEST_MAIN(tst_MkAccountsFile)
#include "tst_MkAccountsFile.moc"
