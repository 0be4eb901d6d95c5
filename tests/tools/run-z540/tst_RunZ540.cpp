#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeFile(const QString &path, const QByteArray &content, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return !executable || file.setPermissions(file.permissions() | QFile::ExeOwner);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool listening(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(1000);
}

} // namespace

// `make run`'s start script, run from a copy of the tree whose factory
// ipConfig.ini names a port this test may hold busy. The program is a
// stand-in that connects where ipConfig.ini points and tells what it saw.
class tst_RunZ540 : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir tree;
    QTcpServer factoryPort;   // holds the factory port busy while listening
    quint16 port = 0;

    QString config() const { return tree.filePath(QStringLiteral("build/bin/ipConfig.ini")); }

    // Runs the script; its output, with the fake controller's.
    QString run()
    {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
        script.setProcessEnvironment(environment);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("bash"), {tree.filePath(QStringLiteral("tools/run-z540.sh")),
                                              tree.filePath(QStringLiteral("build"))});
        if (!script.waitForFinished(30000))
            return QStringLiteral("script did not end");
        return QString::fromLocal8Bit(script.readAll());
    }

    static quint16 portIn(const QString &output)
    {
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Z540 sees port (\\d+)")).match(output);
        return match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tree.isValid());
        QVERIFY(factoryPort.listen(QHostAddress::LocalHost));
        port = factoryPort.serverPort();
        QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("tools")));
        QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("resources")));
        QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("build/bin")));
        QVERIFY(QFile::copy(QStringLiteral(MK_SOURCE_DIR "/tools/run-z540.sh"),
                            tree.filePath(QStringLiteral("tools/run-z540.sh"))));
        QVERIFY(writeFile(tree.filePath(QStringLiteral("resources/ipConfig.ini")),
                          QStringLiteral("[ip]\nip=127.0.0.1\nport=%1\n[opt]\nmsleep=100\npackSleep=2\n")
                                  .arg(port).toLatin1()));
        QVERIFY(writeFile(tree.filePath(QStringLiteral("build/bin/z540-fakecontroller")),
                          "#!/bin/sh\nexec '" MK_FAKE_CONTROLLER "' \"$@\"\n", true));
        QVERIFY(writeFile(tree.filePath(QStringLiteral("build/bin/Z540")),
                          "#!/usr/bin/env bash\n"
                          "port=$(sed -n 's/^port=//p' \"$(dirname \"$0\")/ipConfig.ini\")\n"
                          "echo \"Z540 sees port $port\"\n"
                          "exec 3<>/dev/tcp/127.0.0.1/$port && echo 'Z540 reached a controller'\n"
                          "sleep 0.5\n",
                          true));
    }

    // The factory port busy: the fake controller takes a free port and a
    // new ipConfig.ini points there; the program reaches that controller.
    void aBusyFactoryPortMovesTheFakeController()
    {
        const QString output = run();
        QVERIFY2(output.contains(QStringLiteral("Port %1 is busy").arg(port)), qPrintable(output));
        const quint16 used = portIn(output);
        QVERIFY(used != 0 && used != port);
        QVERIFY2(output.contains(QStringLiteral("Z540 reached a controller")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("program connected")), qPrintable(output));
        QVERIFY(readFile(config()).contains(QStringLiteral("port=%1\n").arg(used).toLatin1()));
        QVERIFY(readFile(config()).contains("msleep=100"));
        QVERIFY(!listening(used));   // stopped with the program
        QTest::qWait(100);
        QVERIFY(!factoryPort.hasPendingConnections());   // nothing went to the busy port

        // The next run takes again the file it wrote.
        const QString again = run();
        QVERIFY2(again.contains(QStringLiteral("Port %1 is busy").arg(port)), qPrintable(again));
        QVERIFY2(again.contains(QStringLiteral("program connected")), qPrintable(again));
    }

    // Once the factory port is free the file names it again.
    void aFreeFactoryPortIsTakenBack()
    {
        factoryPort.close();
        const QString output = run();
        QCOMPARE(portIn(output), port);
        QVERIFY2(output.contains(QStringLiteral("program connected")), qPrintable(output));
        QVERIFY(readFile(config()).contains(QStringLiteral("port=%1\n").arg(port).toLatin1()));
        QVERIFY(!QFile::exists(tree.filePath(QStringLiteral("build/bin/.fakecontroller-port"))));
    }

    // A file naming another controller is the operator's: nothing starts
    // beside the program and the file stays as it was.
    void anotherControllerIsLeftAlone()
    {
        const QByteArray own = "[ip]\nip=127.0.0.1\nport=1\n[opt]\nmsleep=100\npackSleep=2\n";
        QVERIFY(writeFile(config(), own));
        const QString output = run();
        QVERIFY2(output.contains(QStringLiteral("names the controller 127.0.0.1:1")), qPrintable(output));
        QVERIFY(!output.contains(QStringLiteral("program connected")));
        QVERIFY(!output.contains(QStringLiteral("reached a controller")));
        QCOMPARE(readFile(config()), own);
    }
};

QTEST_GUILESS_MAIN(tst_RunZ540)
#include "tst_RunZ540.moc"
