/*
 * Tests three parts of the device link: how MkSession reads ipConfig.ini from the program folder,
 * the frame layout MkDeviceZ540 builds, and the cutting of TCP replies out of a growing buffer. A
 * further test sends and receives over UDP, where each datagram is delivered whole. init points
 * MkProgramFolder at a fresh temporary directory and cleanup clears it, so a test starts without a
 * config file unless it writes one. ProbeSession keeps whatever the session hands to receiveData,
 * so the UDP test can inspect it.
 */
#include "MkDeviceZ540.h"
#include "MkProgramFolder.h"
#include "MkSession.h"
#include "MkTestWait.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

namespace {
const QByteArray factoryBytes("[ip]\r\nip=127.0.0.1\r\nport=5000\r\n[opt]\r\nmsleep=100\r\npackSleep=2");

// A session whose replies are kept for the test.
class ProbeSession : public MkSession
{
public:
    QList<QByteArray> chunks;

protected:
    // Chunks are kept in arrival order, one entry each time the session calls receiveData.
    void receiveData(const QByteArray &chunk) override { chunks.append(chunk); }
};

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // WriteOnly truncates the file, so it ends up holding exactly the given content.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
}

// ipConfig.ini, the frame layout and the cutting of the controller's replies.
class tst_MkSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void factoryConfigIsWrittenWhenMissing();
    void existingConfigIsReadAndKept();
    void pauseIsReadAgainOnceTheFileChanged();
    void missingKeysReadAsEmpty();
    void unwritableFolderReadsTheBuiltInCopy();

    void frameLayout_data();
    void frameLayout();

    void repliesAreCutFromTheStream_data();
    void repliesAreCutFromTheStream();

    void udpSendsAndReceivesWholeDatagrams();

private:
    QTemporaryDir *dir = nullptr;
};

void tst_MkSession::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    MkProgramFolder::setPath(dir->path());
}

void tst_MkSession::cleanup()
{
    MkProgramFolder::setPath(QString());
    delete dir;
    dir = nullptr;
}

void tst_MkSession::factoryConfigIsWrittenWhenMissing()
{
    const QString path = dir->filePath("ipConfig.ini");
    // Asking for the path is enough to create the file: it is read right after this and holds the
    // factory bytes.
    QCOMPARE(MkSession::configPath(), path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), factoryBytes);

    ProbeSession session;
    QCOMPARE(session.getAddress(), QHostAddress(QHostAddress::LocalHost));
    QCOMPARE(session.getPort(), 5000);
    // initSocket has not been called, so no transport is set yet.
    QCOMPARE(session.getTransportMode(), int(MkSession::NoTransport));
    QCOMPARE(MkSession::readPackSleep(), 2);
}

void tst_MkSession::existingConfigIsReadAndKept()
{
    // LF line endings and non-factory values; reading the file back afterwards shows the session
    // did not rewrite it.
    const QByteArray custom("[ip]\nip=192.168.1.50\nport=6001\n[opt]\npackSleep=7\n");
    writeFile(dir->filePath("ipConfig.ini"), custom);

    ProbeSession session;
    QCOMPARE(session.getAddress(), QHostAddress("192.168.1.50"));
    QCOMPARE(session.getPort(), 6001);
    QCOMPARE(MkSession::readPackSleep(), 7);

    QFile file(dir->filePath("ipConfig.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), custom);
}

// Read after every frame while it is 0, the pause is parsed again only when
// the file changed: in size or in time alone, the new pause counts at once.
void tst_MkSession::pauseIsReadAgainOnceTheFileChanged()
{
    const QString path = dir->filePath("ipConfig.ini");
    // 18 bytes here, 19 with packSleep=15, so the next change is detected by size alone.
    writeFile(path, "[opt]\npackSleep=0\n");
    QCOMPARE(MkSession::readPackSleep(), 0);
    QCOMPARE(MkSession::readPackSleep(), 0);

    writeFile(path, "[opt]\npackSleep=15\n");
    QCOMPARE(MkSession::readPackSleep(), 15);

    // The same size: only the time tells.
    const QDateTime before = QFileInfo(path).lastModified();
    writeFile(path, "[opt]\npackSleep=16\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The time is moved a second later, so the check below detects the change by time alone.
    QVERIFY(file.setFileTime(before.addSecs(1), QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(MkSession::readPackSleep(), 16);

    QVERIFY(QFile::remove(path));
    // With the file removed, the pause reads the factory value 2.
    QCOMPARE(MkSession::readPackSleep(), 2);
}

void tst_MkSession::missingKeysReadAsEmpty()
{
    writeFile(dir->filePath("ipConfig.ini"), "[opt]\nmsleep=100\n");

    ProbeSession session;
    // An existing file without the keys is not filled in from the factory copy: the address is
    // null, the port 0 and the pause 0.
    QVERIFY(session.getAddress().isNull());
    QCOMPARE(session.getPort(), 0);
    QCOMPARE(MkSession::readPackSleep(), 0);
}

void tst_MkSession::unwritableFolderReadsTheBuiltInCopy()
{
    // The program folder lies below a plain file, so nothing can be written there.
    writeFile(dir->filePath("plain"), "x");
    MkProgramFolder::setPath(dir->filePath("plain/folder"));

    // The program folder cannot be created, so the path falls back to the copy in the Qt
    // resources.
    QCOMPARE(MkSession::configPath(), QStringLiteral(":/Resources/ipConfig.ini"));
    ProbeSession session;
    QCOMPARE(session.getPort(), 5000);
    QCOMPARE(MkSession::readPackSleep(), 2);
}

void tst_MkSession::frameLayout_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("sequence");
    QTest::addColumn<QByteArray>("frame");

    // A frame is 02 AA, a little-endian length counting sequence and payload (2 + 3 = 5), the
    // sequence, the payload, a check byte and 55 03. The check byte is the low 8 bits of the sum
    // of the length, sequence and payload bytes: 05 + 80 + 11 = 0x96.
    QTest::newRow("work mode 0, counter 0")
            << QByteArray::fromHex("801100") << 0
            << QByteArray::fromHex("02AA0500000080110096" "5503");
    // 05 + 34 + 12 + 80 + 03 + 01 = 0xCF.
    QTest::newRow("sequence little-endian, sum counts it")
            << QByteArray::fromHex("800301") << 0x1234
            << QByteArray::fromHex("02AA0500" "3412" "800301" "CF" "5503");
    // 05 + FF + FF + 80 + FF + FF = 0x481, of which only 0x81 is kept.
    QTest::newRow("sum wraps modulo 256")
            << QByteArray::fromHex("80FFFF") << 0xFFFF
            << QByteArray::fromHex("02AA0500" "FFFF" "80FFFF" "81" "5503");
}

void tst_MkSession::frameLayout()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, sequence);
    QFETCH(QByteArray, frame);

    QCOMPARE(MkDeviceZ540::buildFrame(payload, quint16(sequence)).toHex(' '), frame.toHex(' '));
}

void tst_MkSession::repliesAreCutFromTheStream_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QList<QByteArray>>("replies");
    QTest::addColumn<int>("leftOver");

    // A 12-byte reply whose length 5 counts its five body bytes; F2 = 05 + 02 + E8 + 03. The cut
    // reply is the body plus the check byte, without header, length or trailer.
    const QByteArray done = QByteArray::fromHex("02AA0500" "02E8030000" "F2" "5503");
    const QByteArray doneChunk = QByteArray::fromHex("02E8030000F2");

    QTest::newRow("one reply") << QList<QByteArray>{done} << QList<QByteArray>{doneChunk} << 0;
    QTest::newRow("two replies in one read")
            << QList<QByteArray>{done + done} << QList<QByteArray>{doneChunk, doneChunk} << 0;
    QTest::newRow("header cut after 3 bytes")
            << QList<QByteArray>{done.left(3), done.mid(3)} << QList<QByteArray>{doneChunk} << 0;
    QTest::newRow("body cut in the middle")
            << QList<QByteArray>{done.left(7), done.mid(7)} << QList<QByteArray>{doneChunk} << 0;
    // 11 of the 12 bytes: nothing is cut and all of them stay in the buffer.
    QTest::newRow("trailer still missing")
            << QList<QByteArray>{done.left(11)} << QList<QByteArray>{} << 11;
    QTest::newRow("one and a half replies")
            << QList<QByteArray>{done + done.left(5)} << QList<QByteArray>{doneChunk} << 5;
    // A frame of length 0 yields no reply, and the reply after it is still found.
    QTest::newRow("empty body is skipped")
            << QList<QByteArray>{QByteArray::fromHex("02AA0000" "00" "5503") + done}
            << QList<QByteArray>{doneChunk} << 0;

    // Bytes that cannot start a reply are skipped, so one stray byte costs at
    // most the reply it hit.
    QByteArray hundred;
    for (int i = 0; i < 100; ++i)
        hundred += done;
    QList<QByteArray> hundredChunks;
    for (int i = 0; i < 100; ++i)
        hundredChunks.append(doneChunk);
    QTest::newRow("one stray byte, then a hundred replies")
            << QList<QByteArray>{QByteArray(1, char(0xFF)), hundred} << hundredChunks << 0;
    // A zero byte after the sixth byte shifts the rest of the reply, so its check byte and trailer
    // no longer match and only the following reply is cut.
    QTest::newRow("stray byte inside a reply costs that reply")
            << QList<QByteArray>{done.left(6) + char(0x00) + done.mid(6) + done}
            << QList<QByteArray>{doneChunk} << 0;
    QTest::newRow("damaged trailer")
            << QList<QByteArray>{done.left(10) + QByteArray::fromHex("5504") + done}
            << QList<QByteArray>{doneChunk} << 0;
    // A length of FFFF is skipped at once rather than waited for.
    QTest::newRow("implausible length")
            << QList<QByteArray>{QByteArray::fromHex("02AAFFFF0102") + done} << QList<QByteArray>{doneChunk} << 0;
    // 02 AA 40 00 announces 64 bytes; once a whole reply follows it in the buffer, that start is
    // dropped rather than waited for.
    QTest::newRow("unfinished start before a whole reply is noise")
            << QList<QByteArray>{QByteArray::fromHex("02AA4000"), done} << QList<QByteArray>{doneChunk} << 0;
    // A trailing 02 could still begin a reply, so it is kept for the next read.
    QTest::newRow("a lone header byte waits")
            << QList<QByteArray>{done + QByteArray(1, char(0x02))} << QList<QByteArray>{doneChunk} << 1;
}

void tst_MkSession::repliesAreCutFromTheStream()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QList<QByteArray>, replies);
    QFETCH(int, leftOver);

    QByteArray buffer;
    QList<QByteArray> cut;
    for (const QByteArray &read : reads) {
        buffer.append(read);
        // cutReplies removes both the consumed and the discarded bytes from the buffer; what
        // remains is the leftOver being compared.
        cut += MkSession::cutReplies(buffer);
    }
    QCOMPARE(cut, replies);
    QCOMPARE(buffer.size(), leftOver);
}

void tst_MkSession::udpSendsAndReceivesWholeDatagrams()
{
    QUdpSocket controller;
    // Port 0 lets the system choose a free port, which is then written into the config so the
    // session sends there.
    QVERIFY(controller.bind(QHostAddress(QHostAddress::LocalHost), 0));
    writeFile(dir->filePath("ipConfig.ini"),
              "[ip]\nip=127.0.0.1\nport=" + QByteArray::number(controller.localPort()) + "\n");

    ProbeSession session;
    session.setTransportMode(MkSession::Udp);
    // Port 0 again, so the port actually bound must be read back from getUdpLocalPort.
    session.setUdpBindPort(0);
    session.initSocket();
    QVERIFY(session.isConnected());
    QVERIFY(session.getUdpLocalPort() != 0);

    const QByteArray frame = MkDeviceZ540::buildFrame(QByteArray::fromHex("801101"), 3);
    // writeData returns the number of bytes written.
    QCOMPARE(session.writeData(frame), frame.size());
    QTRY_VERIFY_WITH_TIMEOUT(controller.hasPendingDatagrams(), MkTestWait::LongMs);
    QCOMPARE(controller.receiveDatagram().data(), frame);

    // A datagram is handed on whole, not cut like the TCP stream.
    const QByteArray datagram = QByteArray::fromHex("02AA0500" "02E8030000F25503" "02AA");
    controller.writeDatagram(datagram, QHostAddress::LocalHost, session.getUdpLocalPort());
    QTRY_COMPARE_WITH_TIMEOUT(session.chunks.size(), 1, MkTestWait::LongMs);
    QCOMPARE(session.chunks.first(), datagram);

    session.unInitSocket();
    QVERIFY(!session.isConnected());
    // Once the socket is released, writeData sends nothing and returns 0.
    QCOMPARE(session.writeData(frame), 0);
}

QTEST_GUILESS_MAIN(tst_MkSession)
#include "tst_MkSession.moc"
