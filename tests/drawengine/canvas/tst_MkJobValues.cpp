#include "MkGraphicsTextItem.h"
#include "MkJobValues.h"
#include "MkProgramFolder.h"
#include "MkSerialNumberSource.h"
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

    // What of a text's sources a next start that reads its file would not
    // find: the values received since the file was written, not those a
    // job took since; a serial number only where the file holds another
    // place (one below its first stands at its first).
    void whatANextStartWouldNotFind_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QStringList>("received");
        QTest::addColumn<int>("lost");
        QTest::newRow("as the file holds them") << QStringList{"a", "b"} << 0 << QStringList() << 0;
        QTest::newRow("received since") << QStringList{"a", "b"} << 0 << QStringList{"c", "d"} << 2;
        QTest::newRow("taken since") << QStringList{"a", "b", "c"} << 1 << QStringList() << 0;
        QTest::newRow("taken and received since") << QStringList{"a", "b", "c"} << 2 << QStringList{"d"} << 1;
        QTest::newRow("one value again") << QStringList{"v", "v"} << 0 << QStringList{"v"} << 1;
        QTest::newRow("the file holds none") << QStringList() << 0 << QStringList{"a", "b"} << 2;
    }
    void whatANextStartWouldNotFind()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, taken);
        QFETCH(QStringList, received);
        QFETCH(int, lost);
        MkGraphicsTextItem live;
        MkGraphicsTextItem file;
        MkTcpServerSource *device = nullptr;
        MkSerialNumberSource *serial = nullptr;
        for (MkGraphicsTextItem *item : {&live, &file}) {
            item->setEnableVariantText(true);
            auto *values = new MkTcpServerSource(0);
            for (const QString &value : stored)
                values->insertData({value});
            auto *numbers = new MkSerialNumberSource;
            numbers->setBegin(7);
            numbers->setEnd(99);
            item->getVariantText()->addSource(values);
            item->getVariantText()->addSource(numbers);
            device = values;
            serial = numbers;
        }
        // The file's serial number stands below its first, the live one at it.
        serial->setCurrent(1);
        device = static_cast<MkTcpServerSource *>(live.getVariantText()->getSource(0));
        serial = static_cast<MkSerialNumberSource *>(live.getVariantText()->getSource(1));
        serial->getNext();
        for (int i = 0; i < taken; ++i)
            device->update();
        for (const QString &value : received)
            device->insertData({value});

        QList<MkJobValues::CountingSource> notHeld = MkJobValues::notHeld(&live, file.getVariantText());
        QCOMPARE(notHeld.size(), lost > 0 ? 1 : 0);
        if (lost > 0) {
            QCOMPARE(notHeld.first().deviceValues, lost);
            QCOMPARE(notHeld.first().sourceName, device->sourceName());
        }
        // A text the file holds none of: every value waiting, no number.
        notHeld = MkJobValues::notHeld(&live, nullptr);
        QCOMPARE(notHeld.size(), device->getDataNum() > 0 ? 1 : 0);

        // A number taken that the file does not hold may come again.
        serial->update();
        notHeld = MkJobValues::notHeld(&live, file.getVariantText());
        QCOMPARE(notHeld.size(), lost > 0 ? 2 : 1);
        QCOMPARE(notHeld.last().deviceValues, -1);
        QCOMPARE(notHeld.last().sourceName, serial->sourceName());
    }

private:
    QTemporaryDir folder;
};

QTEST_MAIN(tst_MkJobValues)
#include "tst_MkJobValues.moc"
