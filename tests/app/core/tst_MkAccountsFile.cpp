/*
 * Checks how the accounts file is read and how the program starts on it, using INI files written
 * into temporary program folders. initTestCase points the program folder at one temporary
 * directory and, through QSettings, writes two accounts, a group that no account owns and a
 * current login. The first test reads these back. startOnEachKindOfFile switches to a fresh folder
 * for each row and restores the shared one at its end, so later tests see the first file again.
 * The type tests need no file: they map type names straight to indexes and columns.
 */
#include "MkAccountType.h"
#include "MkAccountsFile.h"
#include "MkOperatorNotice.h"
#include "MkPasswordDigest.h"
#include "MkProgramFolder.h"

#include <QFile>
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
    // Holds the shared accounts file for the whole run, so it must outlive every test, since each
    // row of startOnEachKindOfFile points the program folder back at it.
    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        // Comes before filePath() is asked, because the file's path is taken from the program
        // folder.
        MkProgramFolder::setPath(folder.path());
        QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
        accounts.setValue(QStringLiteral("AccountGroup/boss"), QStringLiteral("boss"));
        // A type written in Chinese, so isAdministrator is also checked on the non-English
        // spelling.
        accounts.setValue(QStringLiteral("boss/AccountType"), QString::fromUtf8("管理员"));
        accounts.setValue(QStringLiteral("AccountGroup/ann"), QStringLiteral("ann"));
        accounts.setValue(QStringLiteral("ann/AccountType"), QStringLiteral("Designer"));
        // A group that no listed account owns.
        accounts.setValue(QStringLiteral("ghost/AccountType"), QStringLiteral("Administrator"));
        // Login is a group of its own and not an account, so accountType on it must yield nothing.
        accounts.setValue(QStringLiteral("Login/CurrentLogin"), QStringLiteral("ann"));
    }

    void listsAccountsAndTheirTypes()
    {
        // Names come only from AccountGroup, in alphabetical order: ann comes before boss though
        // boss was written first, and ghost is left out though it has a type.
        QCOMPARE(MkAccountsFile::accountNames(), QStringList({"ann", "boss"}));
        QCOMPARE(MkAccountsFile::currentLogin(), QStringLiteral("ann"));
        QCOMPARE(MkAccountsFile::accountType(QStringLiteral("boss")), QString::fromUtf8("管理员"));
        QCOMPARE(MkAccountsFile::accountType(QStringLiteral("Login")), QString());
        QVERIFY(MkAccountsFile::isAdministrator(QStringLiteral("boss")));
        QVERIFY(!MkAccountsFile::isAdministrator(QStringLiteral("ann")));
        // ghost's type says Administrator, but it is no listed account, so it is not taken as one.
        QVERIFY(!MkAccountsFile::isAdministrator(QStringLiteral("ghost")));
        QVERIFY(!MkAccountsFile::isAdministrator(QString()));
    }

    // Only a missing file is a first run. A damaged one keeps the accounts
    // Qt's INI reader can read, is kept as .bad, never gets the factory
    // account and starts with nobody logged in.
    void startOnEachKindOfFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("accounts");
        QTest::addColumn<QString>("login");
        const QByteArray two = "[AccountGroup]\nann=ann\nboss=boss\n\n[Login]\nCurrentLogin=ann\n";
        // A null array means no file is written at all; the empty row below writes a zero-byte
        // file, which counts as damaged and not as a first run.
        QTest::newRow("missing") << QByteArray() << int(MkAccountsFile::FirstRun) << QStringList{"admini"} << "admini";
        QTest::newRow("intact") << two << int(MkAccountsFile::Intact) << QStringList{"ann", "boss"} << "ann";
        // The broken header is put before intact content, so both accounts stay readable while the
        // file is still judged damaged and the login is left empty.
        QTest::newRow("a broken section line") << "[broken\n" + two << int(MkAccountsFile::Damaged)
                                               << QStringList{"ann", "boss"} << "";
        QTest::newRow("a line without =") << two + "lost\n" << int(MkAccountsFile::Damaged)
                                          << QStringList{"ann", "boss"} << "";
        QTest::newRow("empty") << QByteArray("") << int(MkAccountsFile::Damaged) << QStringList() << "";
    }

    void startOnEachKindOfFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, state);
        QFETCH(QStringList, accounts);
        QFETCH(QString, login);
        // A fresh folder for each row, so no row sees another row's file or its .bad copy.
        QTemporaryDir start;
        MkProgramFolder::setPath(start.path());
        if (!content.isNull()) {
            QFile file(MkAccountsFile::filePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Drains notices left by earlier tests, so the count checked below belongs to this start
        // alone.
        MkOperatorNotice::getInstance()->take();

        QCOMPARE(int(MkAccountsFile::prepareStart()), state);
        QCOMPARE(MkAccountsFile::accountNames(), accounts);
        QCOMPARE(MkAccountsFile::currentLogin(), login);
        QCOMPARE(MkAccountsFile::isLoginWithheld(), state == MkAccountsFile::Damaged);
        QCOMPARE(MkOperatorNotice::getInstance()->take().size(), state == MkAccountsFile::Damaged ? 1 : 0);
        // Returns false in every row: a first run has already written it during prepareStart, and
        // a damaged file must not get it.
        QCOMPARE(MkAccountsFile::writeFirstAccount(true), false);
        if (state == MkAccountsFile::Damaged) {
            for (const QString &path : {MkAccountsFile::filePath(), MkAccountsFile::filePath() + ".bad"}) {
                QFile kept(path);
                QVERIFY(kept.open(QIODevice::ReadOnly));
                // The original and the .bad copy both hold the exact bytes given, so nothing was
                // rewritten.
                QCOMPARE(kept.readAll(), content);
            }
            // The 0x0077 mask covers the group and other bits, so only the owner may read the .bad
            // copy.
            QCOMPARE(QFile(MkAccountsFile::filePath() + ".bad").permissions() & 0x0077, QFile::Permissions());
            // A password given logs in and records it.
            MkAccountsFile::recordLogin("boss");
            QCOMPARE(MkAccountsFile::currentLogin(), QStringLiteral("boss"));
            MkAccountsFile::forgetSessionLogin();
            // With no readable accounts, the login after forgetting is left unchecked.
            if (!accounts.isEmpty())
                QCOMPARE(MkAccountsFile::currentLogin(), QStringLiteral("boss"));
        }
        // Clears the session login and goes back to the shared folder, so later tests read the
        // first file.
        MkAccountsFile::forgetSessionLogin();
        MkProgramFolder::setPath(folder.path());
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
        // Matching is exact: the lowercase spelling is unknown, gets index -1 and falls back to
        // column D, just as an empty type does.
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
