#include "MkPowerShow.h"
#include "MkPseudoTerminal.h"
#include "MkTestWait.h"

#include <QtTest>

#include <memory>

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
    std::unique_ptr<MkPseudoTerminal> device;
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
    device.reset(new MkPseudoTerminal);
    QVERIFY(device->isOpen());
    MkPowerShow::setPortName(device->name);
    s_powerLog.clear();
    s_previousHandler = qInstallMessageHandler(collectPowerLog);
}

void tst_MkPowerShow::cleanup()
{
    qInstallMessageHandler(s_previousHandler);
    device.reset();
    MkPowerShow::setPortName(QStringLiteral("com8"));
}

void tst_MkPowerShow::queryAndReplies()
{
    MkPowerShow show;

    // The first request answers with the stored 0: replies come later.
    QCOMPARE(show.readPower(), 0);
    QCOMPARE(device->read(2), QByteArray("Q?"));

    device->write(QByteArray("\x02" "123" "\x03"));
    QTRY_COMPARE_WITH_TIMEOUT(show.readPower(), 123, MkTestWait::LongMs);
    QCOMPARE(s_powerLog, QStringList{QStringLiteral("power::: 123")});

    // The same value again is stored but not logged again.
    device->write(QByteArray("\x02" "123" "\x03"));
    QTest::qWait(100);
    QCOMPARE(s_powerLog.size(), 1);

    // A reply that is not a number reads as 0.
    device->write(QByteArray("\x02" "ab" "\x03"));
    QTRY_COMPARE_WITH_TIMEOUT(show.readPower(), 0, MkTestWait::LongMs);
    QCOMPARE(s_powerLog.last(), QStringLiteral("power::: 0"));
}

void tst_MkPowerShow::shortReplyIgnored()
{
    MkPowerShow show;
    device->write(QByteArray("\x02" "87" "\x03"));
    QTRY_COMPARE_WITH_TIMEOUT(show.readPower(), 87, MkTestWait::LongMs);

    device->write(QByteArray("x"));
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
