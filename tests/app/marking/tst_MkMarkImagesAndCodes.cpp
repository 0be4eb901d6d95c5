/*
 * Drives the Z540 mark device on the test bench with documents built in memory, then reads back
 * what the fake controller received or why the device refused. Each test sets pens and fly
 * parameters before building its own bench, starts it, and only then builds an MkShapeManager
 * document. The document goes to the device through setShapeManager, and the items to mark through
 * setItemList. The test then triggers a mark or preview and waits on the device's signals. Good
 * jobs are checked frame by frame from controller.payloads(), and refused jobs by the failure
 * kind, the reason text and the absence of any frame.
 */
#include "MkMarkTestBench.h"

#include "Mk2DCodeParam.h"
#include "MkBarCodeItemFactory.h"
#include "MkGraphics2DCodeItem.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkPixmap.h"
#include "MkPixmapFactory.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkTextShapeBase.h"
#include "MkTestProgramItemTypes.h"
#include "MkVecGraphItemFactory.h"

#include <QFontDatabase>
#include <QtEndian>
#include <QtTest>

namespace {
// Two pictures of 12 x 6 black dots side by side, then every item its own
// pen, in list order from 1.
void addTwoPictures(MkShapeManager &document, QList<MkAbstractGraphicsItem *> &items)
{
    // One 12 x 6 image serves both pictures, so each picture brings 12 × 6 = 72 dots, the count
    // everyItemIsMarkedWithItsPen expects.
    QImage block(12, 6, QImage::Format_RGB32);
    block.fill(Qt::black);
    for (const QPointF &at : {QPointF(0, 30), QPointF(60, 30)}) {
        // The factory's pixmap is set again before each addShape, so the Pixmap item that call
        // builds is made from this block.
        MkPixmapFactory::getInstance()->setPixmap(QPixmap::fromImage(block), block.rect());
        items << document.addShape(ShapeType::Pixmap, QRectF(at, QSizeF(10, 10)));
    }
    // Pens go to every item already in the list, not only the pictures: after a rectangle and a
    // barcode, the pictures get pens 3 and 4.
    for (int i = 0; i < items.size(); ++i)
        items.at(i)->setPenId(i + 1);
}
}

// A job of a rectangle, a barcode and two images marked through
// "device_z540" on the fake controller: every item reaches the wire with
// its own pen, and the device is ready again after the mark-done. A job
// with an item that cannot be built is refused whole: nothing is sent,
// nothing is counted, and the reason names the item.
class tst_MkMarkImagesAndCodes : public QObject
{
    Q_OBJECT

private slots:
    void everyItemIsMarkedWithItsPen();
    void aSelectionMarksOnlyThePicturesItHolds();
    // Each _data slot feeds the slot after it one row at a time, and QFETCH reads the columns in
    // the order they were added.
    void jobWithAnItemThatCannotBeBuiltIsRefused_data();
    void jobWithAnItemThatCannotBeBuiltIsRefused();
    void repeatMarkIsRefusedOnceAnItemCannotBeBuilt_data();
    void repeatMarkIsRefusedOnceAnItemCannotBeBuilt();
};

void tst_MkMarkImagesAndCodes::everyItemIsMarkedWithItsPen()
{
    // The factories are registered before the document builds any item of these types; the
    // selection test registers only the picture factory because it uses no barcode.
    MkGraphicsItemFactory::regist("BarCode", MkBarCodeItemFactory::getInstance());
    MkGraphicsItemFactory::regist("Pixmap", MkPixmapFactory::getInstance());
    // Pens and fly parameters are global settings and are set before the bench is built, so each
    // test sets its own.
    MkMarkTestBench::setPens(2000);
    MkSettingsManager::getInstance()->setFlyParam(MkFlyParam());
    MkMarkTestBench bench;
    QVERIFY(bench.start());

    MkShapeManager document;
    QList<MkAbstractGraphicsItem *> items;
    items << document.addShape(ShapeType::Rect, QRectF(0, 0, 8, 8));
    auto *code = static_cast<MkGraphicsBarCodeItem *>(document.addShape(ShapeType::BarCode, QRectF(20, 0, 10, 10)));
    // The barcode is changed on a copy of its parameters, which reaches the item only when written
    // back with setBarCodeParam.
    MkBarCodeParam low = code->BarCodeParam();
    low.height = 3;
    low.fontSize = 0;
    code->setBarCodeParam(low);
    items << code;
    addTwoPictures(document, items);

    MkDeviceZ540Mark *device = bench.device;
    device->setShapeManager(&document);
    device->setItemList(items);
    // One sigMarkDurationTime marks the end of the job. The test then waits for idle and checks
    // that the work mode is back to IdleMode.
    QSignalSpy durations(device, &MkAbstractMarkDevice::sigMarkDurationTime);
    device->triggerMark();
    QTRY_COMPARE_WITH_TIMEOUT(durations.count(), 1, MkMarkTestBench::WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);
    QCOMPARE(device->workMode(), int(MkAbstractMarkDevice::IdleMode));

    // The point count and pen of each object on the wire: all four items
    // bring points, each image its 72 dots.
    QMap<int, quint32> pointsByPen;
    for (const QByteArray &payload : bench.controller.payloads()) {
        // Frames starting 80 02 carry an object: a little-endian quint32 point count at byte 2 and
        // a quint16 pen at byte 6. Counts are summed per pen because one item may span several
        // such frames.
        if (payload.startsWith(QByteArray::fromHex("8002")))
            pointsByPen[qFromLittleEndian<quint16>(payload.constData() + 6)]
                += qFromLittleEndian<quint32>(payload.constData() + 2);
    }
    // QMap keys come back sorted, so this also proves that no pen besides 1 to 4 reached the wire.
    QCOMPARE(pointsByPen.keys(), (QList<int>{1, 2, 3, 4}));
    for (int pen : {1, 2})
        QVERIFY(pointsByPen.value(pen) > 0);
    // 72 is the 12 × 6 dots of one picture, so no dot was dropped or doubled.
    QCOMPARE(pointsByPen.value(3), quint32(72));
    QCOMPARE(pointsByPen.value(4), quint32(72));
    QVERIFY(bench.controller.errors().isEmpty());
    // QTRY because the last frame can land after the device already reports idle.
    QTRY_COMPARE_WITH_TIMEOUT(bench.controller.payloads().last(), QByteArray::fromHex("801100"), MkMarkTestBench::WaitMs);
}

// Pictures follow the selection like every other item: a selection marks
// the pictures it holds and no other.
void tst_MkMarkImagesAndCodes::aSelectionMarksOnlyThePicturesItHolds()
{
    MkGraphicsItemFactory::regist("Pixmap", MkPixmapFactory::getInstance());
    MkMarkTestBench::setPens(2000);
    MkSettingsManager::getInstance()->setFlyParam(MkFlyParam());
    MkMarkTestBench bench;
    QVERIFY(bench.start());

    MkShapeManager document;
    QList<MkAbstractGraphicsItem *> items;
    items << document.addShape(ShapeType::Rect, QRectF(0, 0, 8, 8));
    addTwoPictures(document, items);
    MkDeviceZ540Mark *device = bench.device;
    device->setShapeManager(&document);
    device->setItemList(items);

    // The pens whose points reach the controller in one mark of the selection.
    auto markedPens = [&](const QList<MkAbstractGraphicsItem *> &selected) {
        // Clearing the selection first keeps a previous call's selection from adding to this one.
        document.scene()->clearSelection();
        for (MkAbstractGraphicsItem *item : selected)
            item->setSelected(true);
        // Old records are cleared so payloads() holds only this mark's frames.
        bench.controller.clearRecords();
        // A fresh spy per call makes count == 1 mean this mark finished, not an earlier one.
        QSignalSpy done(device, &MkAbstractMarkDevice::sigUpdateMarkCount);
        device->triggerMark();
        QList<int> pens;
        // On timeout {-1} is returned, a list no expected value matches, so the QCOMPARE fails and
        // prints it.
        if (!QTest::qWaitFor([&]() { return done.count() == 1 && device->isIdle(); }, MkMarkTestBench::WaitMs))
            return QList<int>{-1};
        for (const QByteArray &payload : bench.controller.payloads()) {
            // Only frames with points count, and pens are listed in the order their frames arrive,
            // so the expected lists also fix the order.
            if (payload.startsWith(QByteArray::fromHex("8002")) && qFromLittleEndian<quint32>(payload.constData() + 2) > 0)
                pens << qFromLittleEndian<quint16>(payload.constData() + 6);
        }
        return pens;
    };
    // An empty selection marks the whole list: pens 1, 2 and 3.
    QCOMPARE(markedPens({}), (QList<int>{1, 2, 3}));
    QCOMPARE(markedPens({items.at(0)}), (QList<int>{1}));
    QCOMPARE(markedPens({items.at(0), items.at(2)}), (QList<int>{1, 3}));
}

void tst_MkMarkImagesAndCodes::jobWithAnItemThatCannotBeBuiltIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("reason");
    // kind picks how the unbuildable item is made, type is the name the refusal shows in
    // parentheses, and reason must appear in the text.
    QTest::newRow("EAN-13 of letters") << "ean13" << "BarCode" << "the text cannot be encoded";
    QTest::newRow("Data Matrix too long") << "datamatrix" << "QRCode" << "the text cannot be encoded";
    QTest::newRow("2D code whose file holds no text") << "oldcode" << "QRCode" << "the 2D code has no text";
    QTest::newRow("hatch declined") << "fill" << "Rect" << "the hatch fill was declined: fill spacing too fine";
    QTest::newRow("drawing file gone") << "drawing" << "VecGraph" << "missing.plt cannot be read";
    QTest::newRow("picture unreadable") << "picture" << "Pixmap" << "the picture cannot be read";
    // Qt would draw a family it lacks in another font, without a word.
    QTest::newRow("text font not installed") << "font" << "Text" << "its font \"Z540 Test Mono\" is not installed";
    QTest::newRow("text font without its characters")
        << "glyphs" << "Text" << QString::fromUtf8("its font holds none of its characters: \u0378\u0379");
}

void tst_MkMarkImagesAndCodes::jobWithAnItemThatCannotBeBuiltIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, type);
    QFETCH(QString, reason);
    registerProgramItemTypes();
    MkMarkTestBench::setPens(2000);
    MkSettingsManager::getInstance()->setFlyParam(MkFlyParam());
    MkMarkTestBench bench;
    QVERIFY(bench.start());

    // A rectangle that marks, then the item that cannot be built, numbered 2 in the object list.
    MkShapeManager document;
    QList<MkAbstractGraphicsItem *> items;
    items << document.addShape(ShapeType::Rect, QRectF(0, 0, 8, 8));
    items << document.addShape(ShapeType::Ellipse, QRectF(10, 0, 8, 8));
    MkAbstractGraphicsItem *bad = nullptr;
    if (kind == QLatin1String("ean13")) {
        auto *code = static_cast<MkGraphicsBarCodeItem *>(document.addShape(ShapeType::BarCode, QRectF(20, 0, 10, 10)));
        code->setBarCodeType(Ean13);
        code->setText(QStringLiteral("ABC"));
        bad = code;
    } else if (kind == QLatin1String("datamatrix")) {
        auto *code = static_cast<MkGraphics2DCodeItem *>(document.addShape(ShapeType::QRCode, QRectF(20, 0, 10, 10)));
        Mk2DCodeParam param = code->Get2DCodeParam();
        // The text is 4000 characters, more than this code accepts according to the row's reason.
        param.type = 1;
        code->Set2DCodeParam(param);
        code->setText(QString(4000, QLatin1Char('A')));
        bad = code;
    } else if (kind == QLatin1String("oldcode")) {
        // The bytes of a job saved when the text field of a code could be
        // emptied while the code kept its text.
        QByteArray bytes;
        {
            // The job is built in a separate manager and passed through save and load, so the item
            // under test is the one load recreates.
            MkShapeManager original;
            auto *code = static_cast<MkGraphics2DCodeItem *>(original.addShape(ShapeType::QRCode, QRectF(20, 0, 10, 10)));
            code->setFixedText(QStringLiteral("OLD1"));
            // The item keeps its text while its shape base's fixed text is emptied, and that is
            // the state save writes.
            static_cast<MkTextShapeBase *>(code->getShapeBase())->setFixedText(QString());
            QDataStream out(&bytes, QIODevice::WriteOnly);
            original.save(out);
        }
        QDataStream in(bytes);
        QVERIFY(document.load(in));
        // The loaded code is the last stored item; the next check makes sure it came back with no
        // text before any mark is tried.
        bad = document.storedItems().last();
        QCOMPARE(bad->text(), QString());
    } else if (kind == QLatin1String("fill")) {
        bad = document.addShape(ShapeType::Rect, QRectF(20, 0, 10, 10));
        MkFillParam fill = bad->getFillParam();
        fill.fillType = int(FillType::Line);
        // A line hatch with 1e-6 spacing is what the row expects to be declined as too fine.
        fill.spac = 1e-6;
        bad->setFillParam(fill);
    } else if (kind == QLatin1String("drawing")) {
        // The path points into the bench folder at a file this test never writes.
        MkVecGraphItemFactory::getInstance()->setPath(bench.folder.filePath(QStringLiteral("missing.plt")));
        bad = document.addShape(ShapeType::VecGraph, QRectF(20, 0, 10, 10));
    } else if (kind == QLatin1String("font") || kind == QLatin1String("glyphs")) {
        // Only the Sans face is installed here. The "font" row asks for Mono, which stays missing
        // until the .ttc is added further down.
        QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(MK_TESTDATA_DIR "/fonts/z540-test-sans.ttf")) >= 0);
        auto *text = static_cast<MkGraphicsTextItem *>(document.addShape(ShapeType::Text, QRectF(20, 0, 10, 10)));
        MkFontParam param = text->getFontParam();
        param.type = FontType::doubleLine;
        param.font.setFamily(kind == QLatin1String("font") ? QStringLiteral("Z540 Test Mono") : QStringLiteral("Z540 Test Sans"));
        text->setFontParam(param);
        text->setFixedText(kind == QLatin1String("font") ? QStringLiteral("LOT") : QStringLiteral("\u0378\u0379"));
        bad = text;
    } else {
        // An empty pixmap and rect leave the picture item nothing to read.
        MkPixmapFactory::getInstance()->setPixmap(QPixmap(), QRect());
        bad = document.addShape(ShapeType::Pixmap, QRectF(20, 0, 10, 10));
    }
    QVERIFY(bad);
    items << bad;

    MkDeviceZ540Mark *device = bench.device;
    device->setShapeManager(&document);
    device->setItemList(items);
    // The object list lets the refusal name the item by its number.
    device->setObjectList(document.itemModel());
    QSignalSpy failures(device, &MkAbstractMarkDevice::sigMarkFailed);
    device->triggerMark();
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, MkMarkTestBench::WaitMs);
    QCOMPARE(failures.at(0).at(0).value<MkAbstractMarkDevice::MarkFailure>(), MkAbstractMarkDevice::UnbuildableItem);
    const QString text = failures.at(0).at(1).toString();
    QVERIFY2(text.startsWith(QStringLiteral("Not marked: item 2 of the object list (%1): ").arg(type)), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY(!device->isBusy());
    QVERIFY(device->isIdle());

    // The preview refuses alike.
    device->setPreview(true);
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 2, MkMarkTestBench::WaitMs);
    QCOMPARE(failures.at(1).at(1).toString(), text);
    QVERIFY(!device->isBusy());
    device->setPreview(false);

    // The wait gives any stray frame time to arrive before the test checks that none was sent.
    QTest::qWait(200);
    QVERIFY(bench.controller.payloads().isEmpty());
    QCOMPARE(device->markCount(), 0);
    QCOMPARE(bench.controller.marksBegun(), 0);

    // Once the font is there the text is laid out in it and marks.
    const QPainterPath fallback = bad->getShapeBase()->getLines();
    if (kind == QLatin1String("font")) {
        QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(MK_TESTDATA_DIR "/fonts/z540-test-pair.ttc")) >= 0);
        // Adding the font must mark the shape base for rebuilding; otherwise the next mark would
        // reuse the fallback lines.
        QVERIFY(bad->getShapeBase()->isUpdate());
    } else {
        // Without the item the job marks.
        delete bad;
        items.removeLast();
        device->setItemList(items);
    }
    QSignalSpy done(device, &MkAbstractMarkDevice::sigUpdateMarkCount);
    device->triggerMark();
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, MkMarkTestBench::WaitMs);
    // Still two failures: the new mark succeeded, and done counted it.
    QCOMPARE(failures.count(), 2);
    if (kind == QLatin1String("font"))
        QVERIFY(bad->getShapeBase()->getLines() != fallback);
}

void tst_MkMarkImagesAndCodes::repeatMarkIsRefusedOnceAnItemCannotBeBuilt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // The rectangle is item 0 and the barcode item 1, so a barcode change names 1 and a hatch on
    // the rectangle names 0.
    QTest::newRow("barcode text") << "ean13" << "item 1 of the object list (BarCode): the text cannot be encoded";
    QTest::newRow("hatch") << "fill" << "item 0 of the object list (Rect): the hatch fill was declined";
}

// A job checked once is not taken as good for ever: an item that changes
// after a mark is checked again on the next one.
void tst_MkMarkImagesAndCodes::repeatMarkIsRefusedOnceAnItemCannotBeBuilt()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    registerProgramItemTypes();
    MkMarkTestBench::setPens(2000);
    MkSettingsManager::getInstance()->setFlyParam(MkFlyParam());
    MkMarkTestBench bench;
    QVERIFY(bench.start());

    MkShapeManager document;
    MkAbstractGraphicsItem *rect = document.addShape(ShapeType::Rect, QRectF(0, 0, 8, 8));
    // With its default parameters the barcode builds, so the first two marks succeed.
    auto *code = static_cast<MkGraphicsBarCodeItem *>(document.addShape(ShapeType::BarCode, QRectF(20, 0, 10, 10)));
    MkDeviceZ540Mark *device = bench.device;
    device->setShapeManager(&document);
    device->setItemList({rect, code});
    device->setObjectList(document.itemModel());
    QSignalSpy done(device, &MkAbstractMarkDevice::sigUpdateMarkCount);
    QSignalSpy failures(device, &MkAbstractMarkDevice::sigMarkFailed);
    // Two good marks come first, so the job has already been checked and marked before anything
    // changes.
    for (int mark = 1; mark <= 2; ++mark) {
        device->triggerMark();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), mark, MkMarkTestBench::WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);
    }
    QCOMPARE(failures.count(), 0);
    // The work mode 0 that follows the mark done is on its way still.
    QVERIFY(bench.settle());

    if (kind == QLatin1String("ean13")) {
        code->setBarCodeType(Ean13);
        code->setText(QStringLiteral("ABC"));
    } else {
        MkFillParam fill = rect->getFillParam();
        fill.fillType = int(FillType::Line);
        fill.spac = 1e-6;
        rect->setFillParam(fill);
    }
    // Frames are counted before the refused mark, because the earlier marks left theirs in the
    // records.
    const int framesBefore = bench.controller.payloads().size();
    device->triggerMark();
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, MkMarkTestBench::WaitMs);
    QCOMPARE(failures.at(0).at(0).value<MkAbstractMarkDevice::MarkFailure>(), MkAbstractMarkDevice::UnbuildableItem);
    const QString text = failures.at(0).at(1).toString();
    QVERIFY2(text.startsWith(QStringLiteral("Not marked: ") + reason), qPrintable(text));
    QVERIFY(!device->isBusy());
    // The count stays at the two earlier marks; the refused one adds nothing.
    QCOMPARE(device->markCount(), 2);
    QTest::qWait(100);
    // No frame was added after the refusal.
    QCOMPARE(bench.controller.payloads().size(), framesBefore);
}

QTEST_MAIN(tst_MkMarkImagesAndCodes)
#include "tst_MkMarkImagesAndCodes.moc"
