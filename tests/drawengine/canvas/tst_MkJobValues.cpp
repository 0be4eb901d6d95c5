#include "MkGraphicsTextItem.h"
#include "MkJobValues.h"
#include "MkProgramFolder.h"
#include "MkTcpServerSource.h"
#include "MkTestWait.h"
#include "MkVariantText.h"

#include <QDir>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// What a job takes from its texts' sources: used once the job went out,
// given back when it did not.
class tst_MkJobValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("font")));
    }

    // A device whose every "ok" is held back (a cache limit of 0) is
    // answered for its value once a job that took it went out, never while
    // jobs that did not go out take it and give it back.
    void aDeviceIsAnsweredOnlyForAValueAJobThatWentOutUsed()
    {
        MkGraphicsTextItem item;
        item.setEnableVariantText(true);
        auto *source = new MkTcpServerSource(0);
        QVERIFY(source->init());
        source->setCacheNum(0);
        item.getVariantText()->addSource(source);
        QTcpSocket host;
        host.connectToHost(QHostAddress::LocalHost, quint16(source->listeningPort()));
        QVERIFY(host.waitForConnected(MkTestWait::LongMs));
        host.write("\x02" "A1\x03\n");
        QTRY_COMPARE_WITH_TIMEOUT(source->waitingHosts(), 1, MkTestWait::LongMs);

        MkJobValues values;
        for (int refused = 0; refused < 3; ++refused) {
            values.take({&item});
            QCOMPARE(item.text(), QStringLiteral("A1"));
            values.giveBack();
            QCOMPARE(source->waitingHosts(), 1);
            QCOMPARE(source->getDataNum(), 1);
        }

        values.take({&item});
        values.keep();
        QCOMPARE(source->waitingHosts(), 0);
        QCOMPARE(source->getDataNum(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(host.bytesAvailable() >= 2, MkTestWait::LongMs);
        QCOMPARE(host.readAll(), QByteArray("ok"));
    }

private:
    QTemporaryDir folder;
};

QTEST_MAIN(tst_MkJobValues)
#include "tst_MkJobValues.moc"
