/*
 * Checks that a document whose text item draws on every kind of source saves and loads back
 * unchanged and reconnects its devices, and that `MkCountingPlaces` carries the counting sources'
 * positions into a stored file without touching anything else. It also checks that every cut copy
 * of a document is refused without leaking descriptors, that stored queues beyond the bound are
 * cut on load, and that long device values never make a saved document unreadable. The folder,
 * pseudo-terminal, TCP peer and UDP address are set up once in `initTestCase`, and `buildDocument`
 * relies on all of them. Because the devices outlive each test, each test waits for fresh
 * connections and queued values before it checks them.
 */
#include "MkCountingPlaces.h"
#include "MkDateSource.h"
#include "MkExcelSource.h"
#include "MkFreeUdpUrl.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkInputSource.h"
#include "MkLineSource.h"
#include "MkMessageLog.h"
#include "MkProgramFolder.h"
#include "MkPseudoTerminal.h"
#include "MkReopenedDocument.h"
#include "MkSerialNumberSource.h"
#include "MkSerialPortSource.h"
#include "MkShapeManager.h"
#include "MkShapeBase.h"
#include "MkShapeRecordCheck.h"
#include "MkShiftsSource.h"
#include "MkStringSource.h"
#include "MkTcpClientSource.h"
#include "MkTcpServerSource.h"
#include "MkTcpSource.h"
#include "MkTestItemFactories.h"
#include "MkTestWait.h"
#include "MkTimeSource.h"
#include "MkTxtSource.h"
#include "MkUdpSource.h"
#include "MkVariantText.h"
#include "StreamBytes.h"

#include <QDataStream>
#include <QDir>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

// A document whose text item draws on every kind of source, saved and loaded
// through the shape manager with its devices on this machine: a
// pseudo-terminal, loopback peers and files in a temporary folder.
namespace {
// Each value the tests send to a device is framed between these two bytes, for example STX + "net"
// + ETX, followed by a newline on the stream devices.
const QByteArray STX("\x02");
const QByteArray ETX("\x03");

// Counts the entries under /proc/self/fd, which is the number of descriptors this process holds
// open, so a refused load that leaves a file or socket open raises the count above its baseline.
int openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

// Both the original and the reloaded manager are saved through this same helper, so the round trip
// can be compared byte for byte.
QByteArray saveDocument(MkShapeManager &manager)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    manager.save(out);
    return bytes;
}

bool loadDocument(MkShapeManager &manager, const QByteArray &bytes)
{
    QDataStream in(bytes);
    return manager.load(in);
}

// Returns the first text item in the scene's item list, or nullptr when there is none; the callers
// dereference the result at once, so they depend on the document holding a text item.
MkGraphicsTextItem *textItemOf(MkShapeManager &manager)
{
    const QList<QGraphicsItem *> items = manager.scene()->items();
    for (QGraphicsItem *item : items) {
        if (auto *text = dynamic_cast<MkGraphicsTextItem *>(item))
            return text;
    }
    return nullptr;
}
} // namespace

class tst_MkDocumentSources : public QObject
{
    Q_OBJECT

private:
    // The workbook and text file live here, and the program folder points here for the whole run.
    QTemporaryDir folder;
    // The serial port source opens this pseudo-terminal by name, and bytes written to `device`
    // arrive at that source as port input.
    MkPseudoTerminal device;
    QString terminal;
    // A loopback server on a port the system picks; each built or loaded document's TCP client
    // source connects to it.
    QTcpServer peer;
    // Entries are `QPointer`s, so a socket deleted after it disconnects reads as null while its
    // slot stays in the list. The list's size therefore counts every connection accepted so far.
    QList<QPointer<QTcpSocket>> peerConnections;
    QUrl udpUrl;

    // Adds a text item with fourteen sources in a fixed order, and the tests reach them by index:
    // 1 serial number, 9 serial port, 10 TCP client, 11 TCP server, 12 UDP. Its device sources are
    // opened here, so the peer, the terminal and `udpUrl` must already be set.
    void buildDocument(MkShapeManager &manager)
    {
        auto *item = dynamic_cast<MkGraphicsTextItem *>(manager.addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
        QVERIFY(item);
        item->setEnableVariantText(true);
        MkVariantText *text = item->getVariantText();

        auto *fixed = new MkStringSource;
        fixed->setText(QStringLiteral("Lot "));
        text->addSource(fixed);
        auto *serial = new MkSerialNumberSource;
        // Begins at 7, so the first mark shows "Lot 7" and a position carried after one mark reads
        // 8.
        serial->setBegin(7);
        text->addSource(serial);
        text->addSource(new MkLineSource);
        auto *input = new MkInputSource;
        input->setTip(QStringLiteral("Operator"));
        text->addSource(input);
        text->addSource(new MkDateSource);
        text->addSource(new MkTimeSource);
        text->addSource(new MkShiftsSource);
        auto *sheet = new MkExcelSource(QString(), QIODevice::ReadOnly);
        QVERIFY(sheet->setFileName(folder.filePath(QStringLiteral("sources.xlsx"))));
        sheet->setSheetName(QStringLiteral("Lots"));
        text->addSource(sheet);
        auto *lines = new MkTxtSource(QString(), QIODevice::ReadOnly);
        QVERIFY(lines->setFileName(folder.filePath(QStringLiteral("lines.txt"))));
        text->addSource(lines);

        MkSerialPortSource::Settings settings;
        settings.portName = terminal;
        settings.baudRate = 9600;
        auto *port = new MkSerialPortSource(settings);
        // A value sent as "port,x" is split on this separator; the marked text is checked for
        // "port".
        port->setSeparate(QStringLiteral(","));
        QVERIFY(port->initSerialPort());
        text->addSource(port);

        auto *client = new MkTcpSource;
        // `serverPort()` is the port the system chose when `peer.listen` was given 0.
        client->setUrl(QUrl(QStringLiteral("tcp://127.0.0.1:%1").arg(peer.serverPort())));
        client->setReplyCmd(QStringLiteral("ack"));
        QVERIFY(client->init());
        text->addSource(client);

        auto *listener = new MkTcpServerSource(0); // a bare one: stored as the facade
        listener->setCacheNum(3);
        QVERIFY(listener->init());
        text->addSource(listener);

        auto *datagrams = new MkUdpSource(udpUrl);
        // The homolog number is read back after reloading to show that it was stored.
        datagrams->setHomologNo(2);
        QVERIFY(datagrams->initUdp());
        text->addSource(datagrams);

        text->addSource(new MkTcpSource); // never initialised: "Tcp"
        // The source list is refreshed before the item takes its text from the variant text.
        text->updateSrcList();
        item->fromVariantTextSetText();

        // An item after the text, so that a cut there finds the text loaded.
        manager.addShape(ShapeType::Rect, QRectF(20, 0, 10, 10));
        manager.getShapeLines(); // built, as after a mark: nothing left to rebuild
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        registerEngineItemFactories();
        // Replaces the interactive prompt, so the input source's value is always "typed" and no
        // dialog opens.
        MkInputSource::setPrompt([](const QString &) { return QStringLiteral("typed"); });

        // `MK_SOURCE_DIR` comes from the build; the workbook is copied so that the test never
        // writes to the source tree.
        QVERIFY(QFile::copy(QStringLiteral(MK_SOURCE_DIR "/tests/markdata/data/sources.xlsx"),
                            folder.filePath(QStringLiteral("sources.xlsx"))));
        QFile lines(folder.filePath(QStringLiteral("lines.txt")));
        QVERIFY(lines.open(QIODevice::WriteOnly));
        lines.write("first\nsecond\n");
        lines.close();

        QVERIFY(device.isOpen());
        terminal = device.name;

        // Drains every pending connection, because several can arrive before the slot runs; each
        // socket deletes itself once its peer closes.
        connect(&peer, &QTcpServer::newConnection, this, [this] {
            while (peer.hasPendingConnections()) {
                QTcpSocket *socket = peer.nextPendingConnection();
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                peerConnections.append(socket);
            }
        });
        QVERIFY(peer.listen(QHostAddress::LocalHost, 0));
        udpUrl = mkFreeUdpUrl();
    }

    void cleanupTestCase()
    {
        // Clears the program folder before the temporary folder is removed.
        MkProgramFolder::setPath(QString());
    }

    void everyKindLoadsBackAttachedOnce()
    {
        QByteArray bytes;
        QStringList types;
        {
            MkShapeManager original;
            buildDocument(original);
            bytes = saveDocument(original);
            MkVariantText *text = textItemOf(original)->getVariantText();
            for (int i = 0; i < text->count(); ++i)
                types << text->getSource(i)->getType();
        }
        QCOMPARE(types, QStringList({"Text", "SerialNumber", "Line", "Input", "Date", "Time", "Shifts",
                                     "Excel", "Txt", "SerialPort", "TcpClient", "TcpServer", "Udp", "Tcp"}));
        const int connectionsBefore = peerConnections.size();

        MkShapeManager manager;
        QVERIFY(loadDocument(manager, bytes));
        // Saving straight after loading gives the same bytes, so every source's settings survive
        // the round trip.
        QCOMPARE(saveDocument(manager), bytes);
        QTest::qWait(100);
        // Only the loaded client's own connection appears within 100 ms; saving opened none.
        QCOMPARE(peerConnections.size(), connectionsBefore + 1); // the check opened nothing

        MkVariantText *text = textItemOf(manager)->getVariantText();
        QCOMPARE(text->count(), types.size());
        QStringList loadedTypes;
        for (int i = 0; i < text->count(); ++i)
            loadedTypes << text->getSource(i)->getType();
        QCOMPARE(loadedTypes, types);
        // The TCP server source loads back as an `MkTcpSource` facade, and its server is reached
        // through `innerSource()`.
        QVERIFY(dynamic_cast<MkTcpSource *>(text->getSource(10)));
        auto *listener = dynamic_cast<MkTcpSource *>(text->getSource(11));
        QVERIFY(listener && listener->isOpen());
        QCOMPARE(listener->getCacheNum(), 3);
        // The serial port source's rule is the terminal's name, which was set as its port name.
        QVERIFY(text->getSource(9)->getRule() == terminal);
        QCOMPARE(static_cast<MkSerialPortSource *>(text->getSource(9))->getSettings().baudRate, 9600);
        QCOMPARE(static_cast<MkIOSource *>(text->getSource(9))->getSeparate(), QStringLiteral(","));
        QCOMPARE(static_cast<MkIOSource *>(text->getSource(12))->getHomologNo(), 2);

        // Marking takes the devices' queued values and the files' next ones.
        QTRY_VERIFY_WITH_TIMEOUT(!peerConnections.isEmpty() && peerConnections.last(), MkTestWait::LongMs);
        peerConnections.last()->write(STX + "net" + ETX + "\n");
        // The length of 9 counts STX, "port,x", ETX and the newline.
        device.write(QByteArray("\x02port,x\x03\n", 9));
        QUdpSocket sender;
        sender.writeDatagram(STX + "x.udp" + ETX, QHostAddress::LocalHost, quint16(udpUrl.port()));
        QTcpSocket host;
        host.connectToHost(QHostAddress::LocalHost,
                           quint16(static_cast<MkTcpServerSource *>(listener->innerSource())->listeningPort()));
        QVERIFY(host.waitForConnected(3000));
        host.write(STX + "listen" + ETX + "\n");
        // Each device source must hold exactly one queued value before the mark takes it.
        for (int i : {9, 10, 11, 12})
            QTRY_COMPARE_WITH_TIMEOUT(static_cast<MkIOSource *>(text->getSource(i))->getDataNum(), 1,
                                      MkTestWait::LongMs);

        // `update()` builds the marked text from every source; the two fragments cover the fixed,
        // numbered, prompted and device parts.
        text->update();
        const QString marked = text->getText();
        for (const char *part : {"Lot 7\ntyped", "Lotfirstportnetlistenudp"})
            QVERIFY2(marked.contains(part), qPrintable(marked));
    }

    // What a job stores before it is sent: where each counting source
    // stands (numbers, lines, values waiting at each device) goes into the
    // item's record of the file, which keeps everything else as it was: the
    // other sources, the other items, no item added; the record shows the
    // text the next mark gives. A counting source set up anew, or an item
    // the file holds no record of, has no match there; a cut file takes
    // nothing.
    void countsOfEveryKindCarryIntoTheFile()
    {
        MkShapeManager live;
        buildDocument(live);
        const QByteArray file = saveDocument(live);
        // Each item's place is its index among the stored items, or -1 for the ellipse added
        // later, which the file does not hold.
        const QList<MkAbstractGraphicsItem *> inFile = live.storedItems();
        const auto place = [&inFile](MkAbstractGraphicsItem *item) {
            return MkCountingPlaces::Place{item, int(inFile.indexOf(item))};
        };
        QVector<MkCountingPlaces::Record> records;
        // The file holds two records, the text item's and the rectangle's, in stored order.
        QVERIFY(MkCountingPlaces::index(file, &records));
        QCOMPARE(records.size(), 2);
        MkGraphicsTextItem *item = textItemOf(live);
        MkVariantText *text = item->getVariantText();

        // Two values wait at each device; a mark takes one of each.
        QTRY_VERIFY_WITH_TIMEOUT(!peerConnections.isEmpty() && peerConnections.last(), MkTestWait::LongMs);
        peerConnections.last()->write(STX + "n1" + ETX + "\n" + STX + "n2" + ETX + "\n");
        device.write(QByteArray("\x02p1\x03\n\x02p2\x03\n", 12));
        QUdpSocket sender;
        for (const QByteArray &value : {QByteArray("x.u1"), QByteArray("x.u2")})
            sender.writeDatagram(STX + value + ETX, QHostAddress::LocalHost, quint16(udpUrl.port()));
        auto *listener = static_cast<MkTcpServerSource *>(text->getSource(11));
        QTcpSocket host;
        host.connectToHost(QHostAddress::LocalHost, quint16(listener->listeningPort()));
        QVERIFY(host.waitForConnected(3000));
        host.write(STX + "l1" + ETX + "\n" + STX + "l2" + ETX + "\n");
        for (int i : {9, 10, 11, 12})
            QTRY_COMPARE_WITH_TIMEOUT(static_cast<MkIOSource *>(text->getSource(i))->getDataNum(), 2,
                                      MkTestWait::LongMs);
        // This mark takes one value from each device and the serial number 7, leaving one value
        // queued at each device and 8 as the next number.
        text->update();
        // Edits beside the counts, which the file must not take.
        MkAbstractGraphicsItem *rect = inFile.at(1);
        const QPointF rectAt = rect->pos();
        rect->setPos(rectAt + QPointF(30, 30));
        MkAbstractGraphicsItem *added = live.addShape(ShapeType::Ellipse, QRectF(0, 0, 5, 5));

        const MkCountingPlaces::Result result =
            MkCountingPlaces::carry(file, records, {place(item), place(rect), place(added)});
        QCOMPARE(result.outcome, MkCountingPlaces::Result::Carried);
        // Only the text's record moved: the rectangle's bytes stand as they were.
        QCOMPARE(result.records.size(), 2);
        // The rectangle's record keeps its original bytes and still ends the stream, so only the
        // text's record changed length.
        QCOMPARE(result.stream().mid(int(result.records[1].begin), int(result.records[1].end - result.records[1].begin)),
                 file.mid(int(records[1].begin), int(records[1].end - records[1].begin)));
        QCOMPARE(result.records[1].end, qint64(result.stream().size()));
        const MkReopenedDocument stored(result.stream());
        QVERIFY(stored.isOpen());
        const MkReopenedDocument original(file);
        QVERIFY(original.isOpen());
        QCOMPARE(stored.manager.getShapeList().size(), 2);
        for (MkAbstractGraphicsItem *other : stored.manager.markItems()) {
            if (other->getShapeType() == ShapeType::Rect)
                QCOMPARE(other->pos(), rectAt);
        }
        MkVariantText *storedText = stored.text()->getVariantText();
        MkVariantText *originalText = original.text()->getVariantText();
        QCOMPARE(storedText->count(), text->count());
        for (int i = 0; i < text->count(); ++i) {
            const MkAbstractDataSource *kept = storedText->getSource(i);
            // Counting sources must match the live item after the mark, and the rest must match
            // the file as it was saved.
            const MkAbstractDataSource *expected = kept->isCounting() ? text->getSource(i) : originalText->getSource(i);
            QVERIFY2(MkVariantText::saveEntry(*kept) == MkVariantText::saveEntry(*expected), qPrintable(kept->getType()));
        }
        QCOMPARE(storedText->getSource(1)->getNext(), QStringLiteral("8"));
        // The UDP source's queue drops from two values to the one still waiting.
        QCOMPARE(static_cast<MkIOSource *>(storedText->getSource(12))->getDataNum(), 1);
        // Reopened, the text shows what the next mark marks, its file's line and devices' values too.
        for (const QString &shown : {stored.text()->text(), storedText->getText()}) {
            QVERIFY2(shown.startsWith(QStringLiteral("Lot 8\n")), qPrintable(shown));
            for (const char *next : {"second", "p2", "n2", "l2", "u2"})
                QVERIFY2(shown.contains(QLatin1String(next)), qPrintable(shown));
        }

        // Changing the end sets the serial source up anew, so it no longer matches its stored
        // entry, and the result names the item.
        static_cast<MkSerialNumberSource *>(text->getSource(1))->setEnd(500);
        const MkCountingPlaces::Result setUpAnew = MkCountingPlaces::carry(file, records, {place(rect), place(item)});
        QCOMPARE(setUpAnew.outcome, MkCountingPlaces::Result::Changed);
        QCOMPARE(setUpAnew.item, item);
        // Place -1 means the file holds no record of the item.
        const MkCountingPlaces::Result notInFile = MkCountingPlaces::carry(file, records, {{item, -1}});
        QCOMPARE(notInFile.outcome, MkCountingPlaces::Result::NotInFile);
        // With the last argument true, a mismatched item is listed as skipped with the outcome
        // `Changed`, the overall outcome stays `Carried`, and the stream is the file unchanged.
        const MkCountingPlaces::Result skipped = MkCountingPlaces::carry(file, records, {place(item)}, true);
        QCOMPARE(skipped.outcome, MkCountingPlaces::Result::Carried);
        QCOMPARE(skipped.stream(), file);
        QCOMPARE(skipped.skipped.size(), 1);
        QCOMPARE(skipped.skipped.first().item, item);
        QCOMPARE(skipped.skipped.first().outcome, MkCountingPlaces::Result::Changed);
        QVector<MkCountingPlaces::Record> cut;
        // Dropping three bytes from the end is enough for `index` to fail.
        QVERIFY(!MkCountingPlaces::index(file.left(file.size() - 3), &cut));
    }

    void cutDocumentsAreRefusedAndLeaveNothingOpen()
    {
        QByteArray bytes;
        {
            MkShapeManager original;
            buildDocument(original);
            bytes = saveDocument(original);
        }
        MkShapeManager manager;
        QVERIFY(loadDocument(manager, bytes));
        // Clearing closes the loaded sources; the wait lasts until no accepted socket is still
        // alive, so that the descriptor baseline excludes them.
        manager.clear();
        QTRY_COMPARE_WITH_TIMEOUT(peerConnections.size() - peerConnections.count(nullptr), 0, MkTestWait::LongMs);
        const int baseline = openDescriptors();

        // Every prefix, from empty up to one byte short, must be refused, add no shape, and give
        // back any descriptor opened while reading.
        for (int size = 0; size < bytes.size(); ++size) {
            QVERIFY2(!loadDocument(manager, bytes.left(size)), qPrintable(QString::number(size)));
            QCOMPARE(manager.getShapeList().size(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(openDescriptors(), baseline, MkTestWait::LongMs);
        }
    }

    // A document stored with more queued values than a source now holds
    // (before queues were bounded) opens with each queue cut to its oldest
    // values and a log line, and is saved again within the bound.
    void queuesStoredBeyondTheBoundOpenCut()
    {
        QByteArray bytes;
        {
            MkShapeManager original;
            auto *item = dynamic_cast<MkGraphicsTextItem *>(original.addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
            QVERIFY(item);
            item->setEnableVariantText(true);
            auto *datagrams = new MkUdpSource(mkFreeUdpUrl());
            datagrams->setCacheNum(1000);
            for (int i = 0; i < 5000; ++i)
                datagrams->insertData({QString::number(i)});
            item->getVariantText()->addSource(datagrams);
            bytes = saveDocument(original);
        }
        // The stored cache limit (1000, then the end of frame) becomes the
        // factory's 256, whose bound is 2560 values.
        const int at = bytes.indexOf(StreamBytes::bytesOf(qint32(1000)) + StreamBytes::bytesOf(QString(QChar(0x03))));
        QVERIFY(at > 0);
        StreamBytes::putInt32(bytes, at, 256);

        MkMessageLog log;
        MkShapeManager manager;
        QVERIFY(loadDocument(manager, bytes));
        auto *source = static_cast<MkIOSource *>(textItemOf(manager)->getVariantText()->getSource(0));
        // 2560 of the 5000 values are kept, the oldest first, so the next value is "0".
        QCOMPARE(source->getDataNum(), 2560);
        QCOMPARE(source->getNext(), QStringLiteral("0"));
        QCOMPARE(log.all().filter(QStringLiteral("Udp source: stored queue of 5000 values cut to its 2560 oldest")).size(), 1);
        const QByteArray resaved = saveDocument(manager);
        // 5000 - 2560 = 2440 values are dropped. Each is a four-digit string taking at least 10
        // bytes in the stream, so the saved copy must shrink by more than 2440 * 10.
        QVERIFY2(resaved.size() < bytes.size() - 2440 * 10, qPrintable(QString::number(resaved.size())));
    }

    // No value a device sends makes the stored document unreadable: one too
    // long for any text is refused as it arrives; a variable text showing
    // one it cannot be laid out with is written showing its fixed text (none
    // when that cannot be laid out either), its sources and queue whole, the
    // item itself left as it is. A plain text the reader would refuse is not
    // written.
    void longDeviceValuesNeverMakeTheDocumentUnopenable()
    {
        MkShapeManager manager;
        auto *item = dynamic_cast<MkGraphicsTextItem *>(manager.addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
        QVERIFY(item);
        item->setEnableVariantText(true);
        item->setFixedText(QStringLiteral("lot"));
        const QUrl url = mkFreeUdpUrl();
        auto *datagrams = new MkUdpSource(url);
        QVERIFY(datagrams->initUdp());
        item->getVariantText()->addSource(datagrams);
        QUdpSocket device;
        // The 4100-character value is refused as it arrives, so the source queues only the
        // 2000-character value and "short".
        for (const QByteArray &value : {QByteArray(4100, 'L'), QByteArray(2000, 'M'), QByteArray("short")})
            device.writeDatagram(STX + value + ETX, QHostAddress::LocalHost, quint16(url.port()));
        QTRY_COMPARE_WITH_TIMEOUT(datagrams->getDataNum(), 2, MkTestWait::LongMs);
        QTRY_VERIFY_WITH_TIMEOUT(device.hasPendingDatagrams(), MkTestWait::LongMs);

        item->getVariantText()->getNext();
        item->fromVariantTextSetText();
        // The live item shows the 2000-character value and its record still passes the
        // written-record check.
        QCOMPARE(item->text().size(), 2000);
        QVERIFY(MkShapeRecordCheck::checkWritten(*item->getShapeBase()));
        const QRectF laidOut = item->getShapeBase()->getRect();
        // "lot" can be laid out, but 2000 Ms cannot, so the stored text is "lot" in the first case
        // and empty in the second; either way the fixed text, both queued values and the next
        // value are stored whole.
        for (const QString &fixed : {QStringLiteral("lot"), QString(2000, QLatin1Char('M'))}) {
            item->setFixedText(fixed);
            const QByteArray bytes = saveDocument(manager);
            QVERIFY2(manager.saveProblem().isEmpty(), qPrintable(manager.saveProblem()));
            const MkReopenedDocument reopened(bytes);
            QVERIFY(reopened.isOpen());
            MkGraphicsTextItem *stored = reopened.text();
            QCOMPARE(stored->text(), fixed.size() > 3 ? QString() : fixed);
            QCOMPARE(stored->getFixedText(), fixed);
            QCOMPARE(static_cast<MkIOSource *>(stored->getVariantText()->getSource(0))->getDataNum(), 2);
            QCOMPARE(stored->getVariantText()->getNext().size(), 2000);
            QCOMPARE(item->text().size(), 2000);
            // Saving leaves the live item's text and layout as they were.
            QCOMPARE(item->getShapeBase()->getRect(), laidOut);
        }

        // A plain text of 2000 characters is one the reader would refuse, so saving fails on the
        // stream, writes no bytes and reports the length in `saveProblem()`.
        auto *plain = dynamic_cast<MkGraphicsTextItem *>(manager.addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
        QVERIFY(plain);
        plain->setText(QString(2000, QLatin1Char('M')));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            manager.save(out);
            QCOMPARE(out.status(), QDataStream::WriteFailed);
        }
        QVERIFY(bytes.isEmpty());
        QVERIFY2(manager.saveProblem().contains(QStringLiteral("2000 characters")), qPrintable(manager.saveProblem()));
    }
};

QTEST_MAIN(tst_MkDocumentSources)
#include "tst_MkDocumentSources.moc"
