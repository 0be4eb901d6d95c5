#include "MkMarkTestBench.h"

#include "MkBarCodeItemFactory.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkPixmap.h"
#include "MkPixmapFactory.h"
#include "MkShapeManager.h"

#include <QtEndian>
#include <QtTest>

// A job of a rectangle, a barcode and two images marked through
// "device_z540" on the fake controller: every item reaches the wire with
// its own pen, and the device is ready again after the mark-done.
class tst_MkMarkImagesAndCodes : public QObject
{
    Q_OBJECT

private slots:
    void everyItemIsMarkedWithItsPen();
};

void tst_MkMarkImagesAndCodes::everyItemIsMarkedWithItsPen()
{
    MkGraphicsItemFactory::regist("BarCode", MkBarCodeItemFactory::getInstance());
    MkGraphicsItemFactory::regist("Pixmap", MkPixmapFactory::getInstance());
    MkMarkTestBench::setPens(2000);
    MkSettingsManager::getInstance()->setFlyParam(MkFlyParam());
    MkMarkTestBench bench;
    QVERIFY(bench.start());

    MkShapeManager document;
    QList<MkAbstractGraphicsItem *> items;
    items << document.addShape(ShapeType::Rect, QRectF(0, 0, 8, 8));
    auto *code = static_cast<MkGraphicsBarCodeItem *>(document.addShape(ShapeType::BarCode, QRectF(20, 0, 10, 10)));
    MkBarCodeParam low = code->BarCodeParam();
    low.height = 3;
    low.fontSize = 0;
    code->setBarCodeParam(low);
    items << code;
    QImage block(12, 6, QImage::Format_RGB32);
    block.fill(Qt::black);
    for (const QPointF &at : {QPointF(0, 30), QPointF(60, 30)}) {
        MkPixmapFactory::getInstance()->setPixmap(QPixmap::fromImage(block), block.rect());
        items << document.addShape(ShapeType::Pixmap, QRectF(at, QSizeF(10, 10)));
    }
    for (int i = 0; i < items.size(); ++i)
        items.at(i)->setPenId(i + 1);

    MkDeviceZ540Mark *device = bench.device;
    device->setShapeManager(&document);
    device->setItemList(items);
    QSignalSpy durations(device, &MkAbstractMarkDevice::sigMarkDurationTime);
    device->triggerMark();
    QTRY_COMPARE(durations.count(), 1);
    QTRY_VERIFY(device->isIdle());
    QCOMPARE(device->workMode(), int(MkAbstractMarkDevice::IdleMode));

    // The point count and pen of each object on the wire: all four items
    // bring points, each image its 72 dots.
    QMap<int, quint32> pointsByPen;
    for (const QByteArray &payload : bench.controller.payloads()) {
        if (payload.startsWith(QByteArray::fromHex("8002")))
            pointsByPen[qFromLittleEndian<quint16>(payload.constData() + 6)]
                += qFromLittleEndian<quint32>(payload.constData() + 2);
    }
    QCOMPARE(pointsByPen.keys(), (QList<int>{1, 2, 3, 4}));
    for (int pen : {1, 2})
        QVERIFY(pointsByPen.value(pen) > 0);
    QCOMPARE(pointsByPen.value(3), quint32(72));
    QCOMPARE(pointsByPen.value(4), quint32(72));
    QVERIFY(bench.controller.errors().isEmpty());
    QTRY_COMPARE(bench.controller.payloads().last(), QByteArray::fromHex("801100"));
}

QTEST_MAIN(tst_MkMarkImagesAndCodes)
#include "tst_MkMarkImagesAndCodes.moc"
