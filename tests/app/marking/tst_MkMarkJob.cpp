/*
 * Drives one mark job end to end through MkMarkTestBench. Before each test, init saves a document
 * holding a serial-numbered text and a hatched rectangle to a temporary .sld file, then loads it
 * into a fresh MkShapeManager kept in document. Each test hands that document to the bench's
 * device and compares what the fake controller received with payloads rebuilt from the device's
 * sending list, each framed with a consecutive sequence number. The tests also check the text's
 * serial advance, the state signals, repeat marking and a delayed trigger. cleanup deletes the
 * bench before the document and empties the variant-text manager, as saveJob does after its own
 * save.
 */
#include "MkMarkTestBench.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDeviceZ540.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkSerialNumberSource.h"
#include "MkSerialText.h"
#include "MkShapeManager.h"
#include "MkStringSource.h"
#include "MkTextItemFactory.h"
#include "MkVariantText.h"
#include "MkVariantTextManager.h"

#include <QDataStream>
#include <QDir>
#include <QSaveFile>
#include <QtEndian>
#include <QtTest>

// One mark job from a saved document to the wire and back: a text with a
// serial number and a hatched rectangle are saved as .sld, loaded again,
// marked through "device_z540" and answered by the fake controller.
class tst_MkMarkJob : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so each test gets a new bench and a freshly saved and
    // reloaded document.
    void init();
    void cleanup();

    void savedDocumentGoesOnTheWireByteForByte();
    void repeatMarkingAdvancesTheSerialNumber();
    void delayedTriggerAdvancesTheTextAtOnce();

private:
    // Builds the job in a throwaway MkShapeManager and writes it to path. Returns false if the
    // text shape can't be created, the file can't be opened or the commit fails.
    bool saveJob(const QString &path);
    // Reads path into a new document. Returns true only when the load succeeds, the document holds
    // exactly two shapes and one of them is a text item.
    bool loadJob(const QString &path);
    MkGraphicsTextItem *textItem() const;
    // Little-endian encoders used to rebuild the bytes the controller is expected to receive.
    static QByteArray le16(quint16 value);
    static QByteArray le32(quint32 value);
    QList<QByteArray> expectedPayloads() const;

    // Owned here: created in init and deleted in cleanup.
    MkMarkTestBench *bench = nullptr;
    // Owned here: set by loadJob and deleted in cleanup after the bench.
    MkShapeManager *document = nullptr;
};

void tst_MkMarkJob::init()
{
    // Registered before saveJob, whose addShape(ShapeType::Text) must return the text item it then
    // casts and requires to be non-null.
    MkGraphicsItemFactory::regist("Text", MkTextItemFactory::getInstance());
    MkMarkTestBench::setPens(2000, 20);
    // Resets the fly parameters in the settings singleton on every run, because
    // repeatMarkingAdvancesTheSerialNumber turns on recycle marking there.
    MkSettingsManager::getInstance()->setFlyParam(MkFlyParam());
    bench = new MkMarkTestBench;
    QVERIFY(bench->start());
    // saveJob writes into this markfile subfolder, and QSaveFile does not create missing
    // directories.
    QVERIFY(QDir(bench->folder.path()).mkpath(QStringLiteral("markfile")));
    const QString path = bench->folder.filePath(QStringLiteral("markfile/job.sld"));
    QVERIFY(saveJob(path));
    QVERIFY(loadJob(path));
}

void tst_MkMarkJob::cleanup()
{
    delete bench;
    bench = nullptr;
    delete document;
    document = nullptr;
    MkVariantTextManager::getInstance()->deleteAll();
}

bool tst_MkMarkJob::saveJob(const QString &path)
{
    MkShapeManager editor;
    // The static_cast depends on the registered text factory producing an MkGraphicsTextItem for
    // ShapeType::Text.
    auto *text = static_cast<MkGraphicsTextItem *>(editor.addShape(ShapeType::Text, QRectF(0, 0, 20, 5)));
    if (!text)
        return false;
    text->setPenId(2);
    // The first value is 7, which the tests expect as SN7 on the first mark and SN8 and SN9 on the
    // next ones.
    giveSerialNumbers(text, 7, 999);

    // The rectangle uses pen 1 with a line hatch at spacing 1 and angle 0, plus its border, and
    // supplies the fill lines the byte-for-byte test requires.
    MkAbstractGraphicsItem *rect = editor.addShape(ShapeType::Rect, QRectF(40, 0, 8, 8));
    rect->setPenId(1);
    MkFillParam fill;
    fill.fillType = int(FillType::Line);
    fill.spac = 1.0;
    fill.angle = 0;
    fill.isEnableBorder = true;
    rect->setFillParam(fill);

    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed save
    // leaves no partial .sld for loadJob to read.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    editor.save(out);
    const bool saved = file.commit();
    // Empties the shared variant-text manager of what this editor put there, before loadJob reads
    // the file back.
    MkVariantTextManager::getInstance()->deleteAll();
    return saved;
}

bool tst_MkMarkJob::loadJob(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    document = new MkShapeManager;
    // textItem() converts to bool here, so the load counts only if a text item is found in the
    // scene.
    return document->load(in) && document->getShapeList().size() == 2 && textItem();
}

MkGraphicsTextItem *tst_MkMarkJob::textItem() const
{
    // Returns the first MkGraphicsTextItem among the scene's items. The document holds only one,
    // so the order of items() does not matter.
    const QList<QGraphicsItem *> items = document->scene()->items();
    for (QGraphicsItem *item : items) {
        if (auto *text = dynamic_cast<MkGraphicsTextItem *>(item))
            return text;
    }
    return nullptr;
}

QByteArray tst_MkMarkJob::le16(quint16 value)
{
    // The two zero bytes are overwritten in place, for example 0x0102 becomes the bytes 02 01.
    QByteArray bytes(2, 0);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray tst_MkMarkJob::le32(quint32 value)
{
    // For example, 1000 (0x3E8) becomes the bytes E8 03 00 00.
    QByteArray bytes(4, 0);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The payloads of one mark as the controller must receive them: work mode 1,
// the object count, per object its point count and pen followed by its
// points in packets of at most 255, and work mode 0 after the mark-done.
QList<QByteArray> tst_MkMarkJob::expectedPayloads() const
{
    QList<QByteArray> payloads;
    // Rebuilt from the same sending list the device sent, so the expectation follows whatever the
    // device actually built.
    const MkPathRecordList &list = bench->device->getSendingList();
    payloads.append(QByteArray::fromHex("801101"));
    payloads.append(QByteArray::fromHex("8003") + le16(quint16(list.records.size())));
    for (const MkPathRecord &record : list.records) {
        // The pen's speed ratio scales every coordinate, as the device does before packing.
        const float step = bench->device->penSpeedRatio(record.pen);
        // Outline polylines are sent before fill polylines, and the point count covers both.
        QVector<MkPolyline> lines = record.outlineLines;
        lines += record.fillLines;
        quint32 count = 0;
        for (const MkPolyline &line : lines)
            count += quint32(line.size());
        payloads.append(QByteArray::fromHex("8002") + le32(count) + le16(quint16(record.pen)));
        for (const MkPolyline &line : lines) {
            // Points are packed 255 at a time, so a 600-point polyline gives packets of 255, 255
            // and 90 points.
            for (int first = 0; first < line.size(); first += 255) {
                QByteArray packet = QByteArray::fromHex("8001");
                for (int i = first; i < qMin(first + 255, line.size()); ++i) {
                    // Each coordinate is multiplied as a float, truncated toward zero and offset
                    // by 0x8000. For example, x = 3 at step 2 gives 0x8006 and x = -1 gives
                    // 0x7FFF.
                    packet += le16(quint16(int(float(line.at(i).x()) * step) + 0x8000));
                    packet += le16(quint16(int(float(line.at(i).y()) * step) + 0x8000));
                }
                payloads.append(packet);
            }
        }
    }
    payloads.append(QByteArray::fromHex("801100"));
    return payloads;
}

void tst_MkMarkJob::savedDocumentGoesOnTheWireByteForByte()
{
    MkDeviceZ540Mark *device = bench->device;
    // The device marks the reloaded document rather than the editor, so the test covers what
    // survives a save and a load.
    device->setShapeManager(document);
    QSignalSpy states(device, &MkAbstractMarkDevice::sigMarkState);
    QSignalSpy durations(device, &MkAbstractMarkDevice::sigMarkDurationTime);
    QSignalSpy counts(device, &MkAbstractMarkDevice::sigUpdateMarkCount);
    // Read before the trigger, so the expected frames can be rebuilt with sequence numbers
    // counting up from it.
    const quint16 firstSequence = MkLinkState::sequence();

    device->triggerMark();
    // The text took the serial number's value for this mark.
    QCOMPARE(textItem()->getVariantText()->getText(), QStringLiteral("SN7"));
    // Waits for the duration signal and then for the device to go idle, before the sending list
    // and the received bytes are read.
    QTRY_COMPARE_WITH_TIMEOUT(durations.count(), 1, MkMarkTestBench::WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);

    // Two objects, each with outline, the rectangle with hatch lines too.
    const MkPathRecordList &sent = device->getSendingList();
    QCOMPARE(sent.records.size(), 2);
    QVERIFY(!sent.records.at(0).outlineLines.isEmpty());
    QVERIFY(!sent.records.at(1).outlineLines.isEmpty());
    QVERIFY(!sent.records.at(0).fillLines.isEmpty() || !sent.records.at(1).fillLines.isEmpty());

    const QList<QByteArray> payloads = expectedPayloads();
    // Frames arrive asynchronously, so the test waits until the controller holds as many payloads
    // as expected before comparing.
    QTRY_COMPARE_WITH_TIMEOUT(bench->controller.payloads().size(), payloads.size(), MkMarkTestBench::WaitMs);
    QByteArray wire;
    quint16 sequence = firstSequence;
    for (const QByteArray &payload : qAsConst(payloads))
        wire += MkDeviceZ540::buildFrame(payload, sequence++);
    QCOMPARE(bench->controller.payloads(), payloads);
    QCOMPARE(bench->controller.receivedBytes(), wire);
    QVERIFY(bench->controller.errors().isEmpty());

    // The controller's mark-done: 10 µs per point, at least 1 ms.
    const int expectedDuration = qMax(1, int(sent.pointCount / 100));
    QVERIFY(qAbs(durations.at(0).at(0).toInt() - expectedDuration) <= 1);
    QList<MkMarkState> sequenceOfStates;
    for (const QList<QVariant> &arguments : qAsConst(states))
        sequenceOfStates.append(arguments.at(0).value<MkMarkState>());
    QCOMPARE(sequenceOfStates, (QList<MkMarkState>{GraphBuilt, Marking, MarkReady, MarkDone}));
    QCOMPARE(counts.count(), 1);
    QCOMPARE(device->markCount(), 1);
}

void tst_MkMarkJob::repeatMarkingAdvancesTheSerialNumber()
{
    MkDeviceZ540Mark *device = bench->device;
    device->setShapeManager(document);
    MkFlyParam fly;
    // Recycle marking with a recycle time of 300 lets a single startAutoMark call produce the
    // repeated marks collected below.
    fly.setRecycleMark(true);
    fly.setRecycleTime(300);
    MkSettingsManager::getInstance()->setFlyParam(fly);
    MkGraphicsTextItem *text = textItem();

    QStringList marked;
    // Records the text at each counted mark, and it must already show that mark's serial number.
    connect(device, &MkAbstractMarkDevice::sigUpdateMarkCount, this,
            [&]() { marked.append(text->getVariantText()->getText()); });
    device->startAutoMark(true);
    // The loop may run past three marks before stopAutoMark takes effect, which is why only mid(0,
    // 3) is compared.
    QTRY_VERIFY_WITH_TIMEOUT(marked.size() >= 3, MkMarkTestBench::WaitMs);
    device->stopAutoMark();
    QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);

    QCOMPARE(marked.mid(0, 3), (QStringList{"SN7", "SN8", "SN9"}));
    // Exactly one work-mode-1 payload arrives per counted mark.
    QCOMPARE(bench->controller.payloads().count(QByteArray::fromHex("801101")), marked.size());
    QVERIFY(bench->controller.errors().isEmpty());
}

void tst_MkMarkJob::delayedTriggerAdvancesTheTextAtOnce()
{
    MkDeviceZ540Mark *device = bench->device;
    device->setShapeManager(document);
    // The first frame must arrive at least 475000 µs after the trigger, which is 95 % of 500 ms.
    device->setTriggerDelay(true, 500);
    // On the controller's clock, however late a loaded machine runs the test.
    const qint64 triggeredUs = bench->controller.elapsedUs();

    device->triggerMark();
    // The serial number advances at the trigger itself, before the delayed frames go out.
    QCOMPARE(textItem()->getVariantText()->getText(), QStringLiteral("SN7"));

    QTRY_VERIFY_WITH_TIMEOUT(!bench->controller.payloads().isEmpty(), MkMarkTestBench::WaitMs);
    // The arrival time of the first frame, on the same controller clock as triggeredUs.
    const qint64 firstUs = bench->controller.records().first().arrivalUs;
    // The delay's timer is a coarse one, which may fire 5 % early.
    QVERIFY2(firstUs - triggeredUs >= 475000, qPrintable(QString::number(firstUs - triggeredUs)));
    QCOMPARE(bench->controller.payloads().first(), QByteArray::fromHex("801101"));
    QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);
    QCOMPARE(device->markCount(), 1);
}

QTEST_MAIN(tst_MkMarkJob)
#include "tst_MkMarkJob.moc"
