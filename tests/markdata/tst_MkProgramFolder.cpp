/*
 * Checks MkProgramFolder: it defaults to the executable's folder, setPath overrides it and an
 * empty path restores the default, and contains decides by the resolved path whether a file lies
 * inside.
 */
#include "MkProgramFolder.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

class tst_MkProgramFolder : public QObject
{
    Q_OBJECT
private slots:
    // Resets the override after every test so each one starts from the executable's folder.
    void cleanup() { MkProgramFolder::setPath(QString()); }

    void isTheExecutablesFolderByDefault()
    {
        QCOMPARE(MkProgramFolder::path(), QCoreApplication::applicationDirPath());
    }

    void testsCanPointItAtATemporaryFolder()
    {
        QTemporaryDir dir;
        MkProgramFolder::setPath(dir.path());
        QCOMPARE(MkProgramFolder::filePath("date"), dir.path() + "/date");
        MkProgramFolder::setPath(QString());
        QCOMPARE(MkProgramFolder::path(), QCoreApplication::applicationDirPath());
    }

    void containsOnlyWhatLiesInside_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("inside");
        QTest::newRow("file") << "admini_Setting" << true;
        QTest::newRow("sub folder") << "log/a.txt" << true;
        QTest::newRow("dot dot") << "../escape" << false;
        // "log/../x" resolves back inside the folder.
        QTest::newRow("dot dot inside") << "log/../x" << true;
        // "../bin2/x" resolves to a sibling whose name begins with "bin", so contains must compare
        // whole path components, not a text prefix.
        QTest::newRow("sibling with common prefix") << "../" + QString("bin2/x") << false;
    }
    void containsOnlyWhatLiesInside()
    {
        QFETCH(QString, relative);
        QFETCH(bool, inside);
        QTemporaryDir dir;
        MkProgramFolder::setPath(dir.path() + "/bin");
        QCOMPARE(MkProgramFolder::contains(MkProgramFolder::path() + "/" + relative), inside);
    }
};

QTEST_GUILESS_MAIN(tst_MkProgramFolder)
#include "tst_MkProgramFolder.moc"
