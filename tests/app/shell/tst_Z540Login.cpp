#include "MkAccountsFile.h"
#include "MkDocumentFile.h"
#include "MkFactoryDefaults.h"
#include "MkPermissionTable.h"
#include "MkProgramWindowFixture.h"
#include "MkSerialText.h"
#include "MkTestProgramItemTypes.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

// What a login changes on the mark page of the main window: a refusal
// whose cause was the account's rights goes with them, and one that stays
// names what helps the account logged in now.
class tst_Z540Login : public QObject, MkProgramWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramItemTypes(); }

    void init()
    {
        QVERIFY(startWindow());
        setLanguage(1);
        bench->controller.setMarkDuration(5);
    }

    void cleanup()
    {
        MkDocumentFile::setIo({});
        stopWindow();
        MkAccountsFile::forgetSessionLogin();
    }

    // Refused without Save File, then another login: a counting text the
    // file does not hold is refused for the rights alone, and the refusal
    // goes once an account that may save files logs in (its Mark saves the
    // job whole); another account without them keeps it. A file changed
    // outside the program stays refused, in the words for the new login.
    void aRefusalForTheRightsGoesWithTheLogin_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("thenSaveFile");
        QTest::addColumn<QString>("after");
        const QString added = "Not marked: item 1 of the object list (Text) was added after the job's file was last "
                              "saved, and this account may not save the job: the next start would mark its numbers "
                              "again. Undo the change, open the job again, or have it saved by an account that "
                              "may save files.";
        QTest::newRow("a text added, then Save File") << "added" << true << QString();
        QTest::newRow("a text added, then another without") << "added" << false << added;
        QTest::newRow("file changed outside, then Save File")
            << "outside" << true << "Not marked: the job file %1 was changed outside the program. "
                                    "Open the job again, or save it.";
    }

    void aRefusalForTheRightsGoesWithTheLogin()
    {
        QFETCH(QString, cause);
        QFETCH(bool, thenSaveFile);
        QFETCH(QString, after);
        const QString path = bench->folder.filePath("job.sld");
        MkMarkTestBench::setPens(2000);
        giveSerialNumbers(addText(), 7, 99999);
        saveAs(path);
        logIn("olga", false);
        if (cause == "added") {
            giveSerialNumbers(addText(), 100, 99999);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.write("x") == 1);
        }
        child("btnMarking")->click();
        markButton("btnMark")->click();
        QVERIFY2(markStatus().contains("this account may not save the job"), qPrintable(markStatus()));
        QVERIFY(!markPage()->isBusy());

        logIn(thenSaveFile ? MkFactoryDefaults::firstAccountName() : "oleg", thenSaveFile);
        QCOMPARE(markStatus(), after.arg(QDir::toNativeSeparators(path)));
        QCOMPARE(markPage()->findChild<QLabel *>("labelMarkStatus")->isVisibleTo(markPage()), !after.isEmpty());
        if (cause == "added" && thenSaveFile) {
            markButton("btnMark")->click();
            QTRY_COMPARE_WITH_TIMEOUT(bench->device->markCount(), 1, MkMarkTestBench::WaitMs);
        }
    }

private:
    // Logs name in as the login dialog does: the accounts of type B have
    // every right, Save File only when saveFile says so.
    void logIn(const QString &name, bool saveFile)
    {
        writeRights(saveFile ? MkPermissionTable::allFunctionIds() : allFunctionsBut({"Save File", "As Save File"}));
        if (name != MkFactoryDefaults::firstAccountName()) {
            QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
            accounts.setValue("AccountGroup/" + name, name);
            accounts.setValue(name + "/AccountName", name);
            accounts.setValue(name + "/AccountType", "Operation-1");
            accounts.sync();
        }
        MkAccountsFile::recordLogin(name);
        window->on_Status(true);
        setLanguage(1);
    }
};

QTEST_MAIN(tst_Z540Login)
#include "tst_Z540Login.moc"
