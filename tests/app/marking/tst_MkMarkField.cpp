#include "MkMarkTestBench.h"

#include "MkLensCorrection.h"
#include "MkGraphicsScene.h"
#include "MkMessageLog.h"
#include "MkPixmap.h"
#include "MkShapeManager.h"

#include <QRegularExpression>
#include <QtTest>

// A job is marked as it is drawn or not at all: an item that reaches past
// the marking field, as the controller would receive its points (on the
// pen's step grid, moved by the lens correction, swapped and mirrored as
// the galvo is), refuses the whole job before anything is sent, and the
// preview alike. The reason names the item by the number the object list
// shows for it and says how far it reaches.
class tst_MkMarkField : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void itemReachingPastTheFieldIsRefused_data();
    void itemReachingPastTheFieldIsRefused();
    void imagePointsPastTheFieldAreRefused();
    void aJobMarkedBeforeIsCheckedAgainOnceItChanges();

private:
    // Moves the item so that its outline's extreme x (right or left) lies at x mark units.
    void placeEdge(MkAbstractGraphicsItem *item, bool right, double x);

    MkMarkTestBench *bench = nullptr;
    MkShapeManager *document = nullptr;
};

void tst_MkMarkField::init()
{
    // 200 mm/s: a step of one mark unit, so the grid takes nothing off.
    MkMarkTestBench::setPens(200);
    MkSettingsManager::getInstance()->setFlyParam(MkFlyParam());
    MkSettingsManager::getInstance()->setGalvoParam(MkGalvoParam());
    bench = new MkMarkTestBench;
    QVERIFY(bench->start());
    document = new MkShapeManager;
    bench->device->setShapeManager(document);
    bench->device->setObjectList(document->itemModel());
}

void tst_MkMarkField::cleanup()
{
    bench->device->lensCorrection = false;
    MkLensCorrection::release();
    delete bench;
    bench = nullptr;
    delete document;
    document = nullptr;
    MkSettingsManager::getInstance()->setGalvoParam(MkGalvoParam());
}

void tst_MkMarkField::placeEdge(MkAbstractGraphicsItem *item, bool right, double x)
{
    for (int pass = 0; pass < 2; ++pass) {
        double edge = right ? -1e300 : 1e300;
        for (const MkMarkObject &object : document->getShapeLines().objects) {
            if (object.penId != item->getPenId())
                continue;
            for (const QPolygonF &polygon : object.outline) {
                for (const QPointF &point : polygon)
                    edge = right ? qMax(edge, point.x()) : qMin(edge, point.x());
            }
        }
        item->moveBy((x - edge) / double(document->getScale().first), 0);
    }
}

void tst_MkMarkField::itemReachingPastTheFieldIsRefused_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<double>("edge");
    QTest::addColumn<int>("axes");
    QTest::addColumn<float>("lensScale");
    QTest::addColumn<QString>("refusal");

    // The field runs from -32768 to 32767 mark units; 0.1 mm is 50 units here.
    const QString past = QStringLiteral("Not marked: item 1 of the object list (Ellipse) lies %1 mm outside the marking field");
    QTest::newRow("0.1 mm past the right edge") << true << 32767.5 + 50 << 0 << 0.0f << past.arg("0.10");
    QTest::newRow("on the right edge") << true << 32767.5 << 0 << 0.0f << QString();
    QTest::newRow("on the left edge") << false << -32768.5 << 0 << 0.0f << QString();
    QTest::newRow("on the left edge, X mirrored") << false << -32768.5 << 2 << 0.0f << past.arg("0.01");
    QTest::newRow("on the left edge, axes swapped") << false << -32768.5 << 1 << 0.0f << past.arg("0.01");
    // Past the field through the lens table alone: the refusal names it.
    const QString byLens = QStringLiteral(" through the lens table lens.ctf: without it, it lies inside");
    QTest::newRow("inside, the lens spreading 2 %") << true << 32400.0 << 0 << 1.02f << past.arg("0.56") + byLens;
    // A table of runaway values throws an item near the middle far out.
    QTest::newRow("near the middle, a runaway lens table") << true << 5000.0 << 0 << 8.0f << past.arg("*") + byLens;
    QTest::newRow("inside, the lens closing 2 %") << true << 33000.0 << 0 << 0.98f << QString();
}

void tst_MkMarkField::itemReachingPastTheFieldIsRefused()
{
    QFETCH(bool, right);
    QFETCH(double, edge);
    QFETCH(int, axes);
    QFETCH(float, lensScale);
    QFETCH(QString, refusal);

    MkGalvoParam galvo;
    galvo.setXYSwap(axes & 1);
    galvo.setXReverse(axes & 2);
    MkSettingsManager::getInstance()->setGalvoParam(galvo);
    if (lensScale != 0.0f) {
        MkLensCorrection *lens = MkLensCorrection::instance();
        MkLensParam param;
        param.scale[0] = param.scale[1] = lensScale;
        lens->setParam(param);
        lens->refCorrection();
        lens->setLensLoad(true);
        bench->device->lensCorrection = true;
    }
    // A rectangle in the middle, then the ellipse at the edge: numbered 0 and 1.
    MkAbstractGraphicsItem *rect = document->addShape(ShapeType::Rect, QRectF(0, 0, 8, 8));
    MkAbstractGraphicsItem *ellipse = document->addShape(ShapeType::Ellipse, QRectF(0, 0, 20, 10));
    rect->setPenId(1);
    ellipse->setPenId(2);
    placeEdge(ellipse, right, edge);

    MkAbstractMarkDevice *device = bench->device;
    QSignalSpy failures(device, &MkAbstractMarkDevice::sigMarkFailed);
    QSignalSpy done(device, &MkAbstractMarkDevice::sigUpdateMarkCount);
    const MkMessageLog log;
    device->triggerMark();
    if (refusal.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, MkMarkTestBench::WaitMs);
        QCOMPARE(failures.count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);
        // Nothing was held at the field's edge.
        for (const QString &line : log.all())
            QVERIFY2(!line.contains(QLatin1String("held at its edge")), qPrintable(line));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, MkMarkTestBench::WaitMs);
    QCOMPARE(failures.at(0).at(0).value<MkAbstractMarkDevice::MarkFailure>(), MkAbstractMarkDevice::OutsideField);
    // "*" stands for a distance.
    const QRegularExpression refused(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(refusal).replace(QLatin1String("\\*"), QLatin1String("[0-9]+\\.[0-9]{2}"))));
    QVERIFY2(refused.match(failures.at(0).at(1).toString()).hasMatch(), qPrintable(failures.at(0).at(1).toString()));
    QVERIFY(!device->isBusy());

    device->setPreview(true);
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 2, MkMarkTestBench::WaitMs);
    QCOMPARE(failures.at(1).at(1).toString(), failures.at(0).at(1).toString());
    device->setPreview(false);

    QTest::qWait(200);
    QVERIFY(bench->controller.payloads().isEmpty());
    QCOMPARE(device->markCount(), 0);
    QCOMPARE(bench->controller.marksBegun(), 0);
}

// The dots of a picture count like every other point; a Preview of the job
// is refused with the same words, though it shows no dots.
void tst_MkMarkField::imagePointsPastTheFieldAreRefused()
{
    QImage black(4, 4, QImage::Format_RGB32);
    black.fill(Qt::black);
    auto *image = new MkPixmap(black);
    image->setPenId(3);
    document->scene()->addItem(image);
    MkAbstractGraphicsItem *rect = document->addShape(ShapeType::Rect, QRectF(0, 0, 8, 8));
    bench->device->setItemList({rect, image});
    // Its left half past the right edge.
    const double scale = document->getScale().first;
    image->setPos(32767.0 / scale - image->sceneBoundingRect().width() / 2, 0);

    QSignalSpy failures(bench->device, &MkAbstractMarkDevice::sigMarkFailed);
    bench->device->triggerMark();
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, MkMarkTestBench::WaitMs);
    QCOMPARE(failures.at(0).at(0).value<MkAbstractMarkDevice::MarkFailure>(), MkAbstractMarkDevice::OutsideField);
    QVERIFY2(failures.at(0).at(1).toString().contains(QLatin1String("(Pixmap) lies")),
             qPrintable(failures.at(0).at(1).toString()));

    bench->device->setPreview(true);
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 2, MkMarkTestBench::WaitMs);
    QCOMPARE(failures.at(1).at(0).value<MkAbstractMarkDevice::MarkFailure>(), MkAbstractMarkDevice::OutsideField);
    QCOMPARE(failures.at(1).at(1).toString(), failures.at(0).at(1).toString());
    QVERIFY(!bench->device->isPreviewOn());
    QVERIFY(!bench->device->isBusy());
    QTest::qWait(200);
    QVERIFY(bench->controller.payloads().isEmpty());

    // Inside the field both go out.
    image->moveBy(-image->sceneBoundingRect().width(), 0);
    bench->device->setPreview(true);
    QTRY_VERIFY_WITH_TIMEOUT(bench->commands().contains(QStringLiteral("03")), MkMarkTestBench::WaitMs);
    QCOMPARE(failures.count(), 2);
    bench->device->setPreview(false);
}

// A repeat mark does not take the last verdict for granted: an item moved
// past the edge, or the galvo mirrored, is refused on the next mark.
void tst_MkMarkField::aJobMarkedBeforeIsCheckedAgainOnceItChanges()
{
    MkAbstractGraphicsItem *rect = document->addShape(ShapeType::Rect, QRectF(0, 0, 8, 8));
    MkAbstractGraphicsItem *ellipse = document->addShape(ShapeType::Ellipse, QRectF(0, 0, 20, 10));
    rect->setPenId(1);
    ellipse->setPenId(2);
    placeEdge(ellipse, false, -32768.5);
    MkAbstractMarkDevice *device = bench->device;
    QSignalSpy failures(device, &MkAbstractMarkDevice::sigMarkFailed);
    QSignalSpy done(device, &MkAbstractMarkDevice::sigUpdateMarkCount);
    auto mark = [&]() {
        const int before = failures.count() + done.count();
        device->triggerMark();
        return QTest::qWaitFor([&]() { return failures.count() + done.count() > before && device->isIdle(); }, MkMarkTestBench::WaitMs);
    };
    QVERIFY(mark());
    QVERIFY(mark());
    QCOMPARE(done.count(), 2);

    placeEdge(ellipse, false, -32768.5 - 50);
    QVERIFY(mark());
    QCOMPARE(failures.count(), 1);
    placeEdge(ellipse, false, -32768.5);
    QVERIFY(mark());
    QCOMPARE(done.count(), 3);

    MkGalvoParam galvo;
    galvo.setXReverse(true);
    MkSettingsManager::getInstance()->setGalvoParam(galvo);
    QVERIFY(mark());
    QCOMPARE(failures.count(), 2);
    QCOMPARE(failures.last().at(0).value<MkAbstractMarkDevice::MarkFailure>(), MkAbstractMarkDevice::OutsideField);
}

QTEST_MAIN(tst_MkMarkField)
#include "tst_MkMarkField.moc"
