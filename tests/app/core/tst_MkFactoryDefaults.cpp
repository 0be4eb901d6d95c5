/*
 * Each test reads settings from a Factory.ini in its own temporary program folder, so only the
 * file that test writes is seen. init makes the folder and points MkProgramFolder at it, and
 * cleanup undoes both. factoryValuesWithoutFile writes no file at all. settings runs once per row
 * of settings_data: it writes that row's file, reads three settings and compares the captured log
 * lines with the row's expected messages.
 */
#include "MkFactoryDefaults.h"
#include "MkMessageLog.h"
#include "MkProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The site settings of Factory.ini: a setting takes the one text written
// for it; anything else (no file, no key, a list, a value that is no text, a
// port that is no port) leaves the factory value, and a value not taken is
// logged by its key only, never by what it holds.
class tst_MkFactoryDefaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void factoryValuesWithoutFile();
    void settings_data();
    void settings();

private:
    void writeFactoryIni(const QByteArray &content);

    QTemporaryDir *folder = nullptr;
};

void tst_MkFactoryDefaults::init()
{
    // A new folder for each test function and each data row keeps a Factory.ini written for one
    // row from being read in the next.
    folder = new QTemporaryDir;
    QVERIFY(folder->isValid());
    MkProgramFolder::setPath(folder->path());
}

void tst_MkFactoryDefaults::cleanup()
{
    // The path is cleared before the folder is deleted, so the program folder never names a
    // removed directory.
    MkProgramFolder::setPath(QString());
    delete folder;
    folder = nullptr;
}

void tst_MkFactoryDefaults::writeFactoryIni(const QByteArray &content)
{
    // The QFile closes when it leaves scope, so the content is on disk before the test reads any
    // setting.
    QFile file(folder->filePath(QStringLiteral("Factory.ini")));
    // A failing QVERIFY here returns only from this helper, not from the test that called it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void tst_MkFactoryDefaults::factoryValuesWithoutFile()
{
    QCOMPARE(MkFactoryDefaults::firstAccountPassword(), QStringLiteral("731864"));
    QCOMPARE(MkFactoryDefaults::logSocketPort(), quint16(1234));
    QCOMPARE(MkFactoryDefaults::networkRestartProgram(), QStringLiteral("/etc/init.d/networking"));
    QCOMPARE(MkFactoryDefaults::serviceQuitCode(), QStringLiteral("kvel"));
    // This default lies inside the program folder, so it follows the path that init set.
    QCOMPARE(MkFactoryDefaults::crashNoticeProgram(), folder->filePath(QStringLiteral("z540-crashnotice")));
}

void tst_MkFactoryDefaults::settings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("quitCode");
    QTest::addColumn<int>("port");
    QTest::addColumn<QStringList>("log");

    // %1 takes "Section/Key". A rejected setting is logged by its key, with the category prefix,
    // and never by its value.
    const QString notTaken = QStringLiteral("Z540.LogMkFactoryDefaults: Factory.ini: \"%1\" is no single text; "
                                            "the factory value is used");
    QTest::newRow("texts") << QByteArray("[Login]\nFirstRunPassword=s3cret\n[Service]\nQuitCode=q\n[Log]\nWebSocketPort=0\n")
                           << "s3cret" << "q" << 0 << QStringList();
    QTest::newRow("quoted comma") << QByteArray("[Login]\nFirstRunPassword=\"12,34\"\n") << "12,34" << "kvel" << 1234
                                  << QStringList();
    // An empty value still counts as one text: QuitCode becomes "" and nothing is logged.
    QTest::newRow("empty text is taken") << QByteArray("[Service]\nQuitCode=\n") << "731864" << "" << 1234
                                         << QStringList();
    // Unquoted, "12,34" is a list, which would read as an empty password.
    QTest::newRow("list") << QByteArray("[Login]\nFirstRunPassword=12,34\n[Service]\nQuitCode=a, b\n") << "731864"
                          << "kvel" << 1234
                          << QStringList{notTaken.arg("Login/FirstRunPassword"), notTaken.arg("Service/QuitCode")};
    // @Point(...) and @Rect(...) are how QSettings writes non-text values, so they are read back
    // as a point and a rectangle rather than as strings.
    QTest::newRow("value that is no text")
            << QByteArray("[Login]\nFirstRunPassword=@Point(1 2)\n[Log]\nWebSocketPort=@Rect(0 0 1 1)\n")
            << "731864" << "kvel" << 1234
            << QStringList{notTaken.arg("Login/FirstRunPassword"), notTaken.arg("Log/WebSocketPort")};
    // 70000 is above the quint16 maximum of 65535, so the port keeps 1234. Unlike the other
    // rejected values, this one produces no log line.
    QTest::newRow("port that is no port") << QByteArray("[Log]\nWebSocketPort=70000\n") << "731864" << "kvel" << 1234
                                          << QStringList();
}

void tst_MkFactoryDefaults::settings()
{
    QFETCH(QByteArray, file);
    writeFactoryIni(file);
    // The log is created after the file is written and before the first read, so the messages
    // those reads produce end up in log.all().
    MkMessageLog log;
    QTEST(MkFactoryDefaults::firstAccountPassword(), "password");
    QTEST(MkFactoryDefaults::serviceQuitCode(), "quitCode");
    // QTEST needs the column's own type, so the quint16 port is converted to int to match the int
    // column.
    QTEST(int(MkFactoryDefaults::logSocketPort()), "port");
    QTEST(log.all(), "log");
}

QTEST_GUILESS_MAIN(tst_MkFactoryDefaults)
#include "tst_MkFactoryDefaults.moc"
