#include "MkPowerShow.h"

#include <QtTest>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

// The battery device is played by the master side of a pseudo-terminal; the
// reading opens the slave side as its serial port.
class tst_MkPowerShow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void queryAndReplies();
    void shortReplyIgnored();
    void portThatCannotOpenReadsZero();

private:
    void deviceWrite(const QByteArray &bytes);
    QByteArray deviceRead(int count);

    int master = -1;
    int slave = -1;
};

namespace {
QStringList s_powerLog;
QtMessageHandler s_previousHandler = nullptr;

void collectPowerLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && QByteArray(context.category) == "Z540.LogMkPowerShow")
        s_powerLog.append(text);
    s_previousHandler(type, context, text);
}
}

void tst_MkPowerShow::init()
{
    char name[128] = {};
    QVERIFY(openpty(&master, &slave, name, nullptr, nullptr) == 0);
    termios raw;
    QVERIFY(tcgetattr(master, &raw) == 0);
    cfmakeraw(&raw);
    QVERIFY(tcsetattr(master, TCSANOW, &raw) == 0);
    MkPowerShow::setPortName(QString::fromLocal8Bit(name));
    s_powerLog.clear();
    s_previousHandler = qInstallMessageHandler(collectPowerLog);
}

void tst_MkPowerShow::cleanup()
{
    qInstallMessageHandler(s_previousHandler);
    ::close(master);
    ::close(slave);
    MkPowerShow::setPortName(QStringLiteral("com8"));
}

void tst_MkPowerShow::deviceWrite(const QByteArray &bytes)
{
    QCOMPARE(int(::write(master, bytes.constData(), size_t(bytes.size()))), bytes.size());
}

QByteArray tst_MkPowerShow::deviceRead(int count)
{
    QByteArray bytes;
    QElapsedTimer timer;
    timer.start();
    while (bytes.size() < count && timer.elapsed() < 3000) {
        // The port writes from the event loop.
        QCoreApplication::processEvents();
        fd_set set;
        FD_ZERO(&set);
        FD_SET(master, &set);
        timeval wait = {0, 10000};
        if (select(master + 1, &set, nullptr, nullptr, &wait) > 0) {
            char buffer[64];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0)
                bytes.append(buffer, int(n));
        }
    }
    return bytes;
}

void tst_MkPowerShow::queryAndReplies()
{
    MkPowerShow show;

    // The first request answers with the stored 0: replies come later.
    QCOMPARE(show.readPower(), 0);
    QCOMPARE(deviceRead(2), QByteArray("Q?"));

    deviceWrite(QByteArray("\x02" "123" "\x03"));
    QTRY_COMPARE(show.readPower(), 123);
    QCOMPARE(s_powerLog, QStringList{QStringLiteral("power::: 123")});

    // The same value again is stored but not logged again.
    deviceWrite(QByteArray("\x02" "123" "\x03"));
    QTest::qWait(100);
    QCOMPARE(s_powerLog.size(), 1);

    // A reply that is not a number reads as 0.
    deviceWrite(QByteArray("\x02" "ab" "\x03"));
    QTRY_COMPARE(show.readPower(), 0);
    QCOMPARE(s_powerLog.last(), QStringLiteral("power::: 0"));
}

void tst_MkPowerShow::shortReplyIgnored()
{
    MkPowerShow show;
    deviceWrite(QByteArray("\x02" "87" "\x03"));
    QTRY_COMPARE(show.readPower(), 87);

    deviceWrite(QByteArray("x"));
    QTest::qWait(100);
    QCOMPARE(show.readPower(), 87);
}

void tst_MkPowerShow::portThatCannotOpenReadsZero()
{
    MkPowerShow::setPortName(QStringLiteral("/nonexistent/z540-battery"));
    MkPowerShow show;
    QCOMPARE(show.readPower(), 0);
    QCOMPARE(show.readPower(), 0);
    QVERIFY(s_powerLog.size() == 1 && s_powerLog.first().startsWith("-------power Open fail"));
}

QTEST_GUILESS_MAIN(tst_MkPowerShow)
#include "tst_MkPowerShow.moc"
