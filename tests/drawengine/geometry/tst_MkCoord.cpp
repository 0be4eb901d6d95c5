/*
 * Tests the MkCoord singleton, which converts between millimetres and pixels. It works from a
 * screen height in pixels and a physical height in millimetres, 900 and 193 by default, and
 * derives mark units and a speed ratio from a field distance. init and cleanupTestCase release the
 * instance so each test starts from those defaults.
 */
#include "MkCoord.h"

#include <QtTest>

class tst_MkCoord : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        MkCoord::release();
    }

    void cleanupTestCase()
    {
        MkCoord::release();
    }

    void defaultsConvertWithTheScreenHeight()
    {
        const MkCoord *coord = MkCoord::getInstance();
        // Pixels per millimetre is height over physical height, 900 / 193, about 4.663.
        QCOMPARE(coord->mm2pix(1), 900.0 / 193.0);
        QCOMPARE(coord->mm2pix(10), 46.6321243523316);
        QCOMPARE(coord->pix2mm(coord->mm2pix(10)), 10.0);
        // The inverse, 193 / 900 millimetres per pixel.
        QCOMPARE(coord->pix2mm(1), 0.21444444444444447);
        QCOMPARE(coord->screen2mark(), 107.22222222222223);
        QCOMPARE(coord->speed2ratio(1000), 5.0);
        // Halving this default distance, as the test below does, doubles both screen2mark and
        // speed2ratio.
        QCOMPARE(coord->getDistance(), 131070.0);
        QCOMPARE(coord->getDisplayRatio(), 1.0);
    }

    void transformsScaleBothAxes()
    {
        const MkCoord *coord = MkCoord::getInstance();
        const QPointF mm(10, -4);
        const QPointF pix = coord->getMm2pixTransform().map(mm);
        QCOMPARE(pix.x(), coord->mm2pix(10));
        QCOMPARE(pix.y(), coord->mm2pix(-4));
        const QPointF back = coord->getPix2MmTransform().map(pix);
        QCOMPARE(back.x(), 10.0);
        QCOMPARE(back.y(), -4.0);
    }

    void zeroHeightGivesTinyMillimetres()
    {
        MkCoord *coord = MkCoord::getInstance();
        // With zero height, mm2pix gives 0 and pix2mm returns 1e-8 for any input, so no infinity
        // appears.
        coord->setHeight(0);
        QCOMPARE(coord->mm2pix(25), 0.0);
        QCOMPARE(coord->pix2mm(0), 1e-8);
        QCOMPARE(coord->pix2mm(500), 1e-8);
    }

    void fieldDistanceSetsUnitLengthAndSpeed()
    {
        MkCoord *coord = MkCoord::getInstance();
        coord->setDistance(65535);
        QCOMPARE(coord->getDistance(), 65535.0);
        QCOMPARE(coord->screen2mark(), 214.44444444444446);
        QCOMPARE(coord->speed2ratio(1000), 10.0);
    }

    void displayRatioScalesBothWays()
    {
        MkCoord *coord = MkCoord::getInstance();
        coord->setDisplayRatio(2);
        // The display ratio multiplies mm2pix and divides screen2mark.
        QCOMPARE(coord->mm2pix(1), 2 * 900.0 / 193.0);
        QCOMPARE(coord->screen2mark(), 107.22222222222223 / 2);
        // A zero ratio must still give a finite mark value.
        coord->setDisplayRatio(0);
        QVERIFY(qIsFinite(coord->screen2mark()));
    }

    void screenWidthEntersNoConversion()
    {
        MkCoord *coord = MkCoord::getInstance();
        const double mm2pix = coord->mm2pix(7);
        const double mark = coord->screen2mark();
        // Width and physical width are stored but change neither conversion.
        coord->setWidth(800);
        coord->setPhysicalWidth(120);
        QCOMPARE(coord->getWidth(), 800.0);
        QCOMPARE(coord->getPhysicalWidth(), 120.0);
        QCOMPARE(coord->mm2pix(7), mm2pix);
        QCOMPARE(coord->screen2mark(), mark);
    }

    void releaseStartsAFreshInstance()
    {
        MkCoord *coord = MkCoord::getInstance();
        QCOMPARE(MkCoord::getInstance(), coord);
        // The class and its singleton template hand out the same pointer.
        QCOMPARE(MkSingletonTemplate<MkCoord>::getInstance(), coord);
        coord->setHeight(480);
        coord->setPhysicalHeight(100);
        QCOMPARE(coord->getHeight(), 480.0);
        QCOMPARE(coord->getPhysicalHeight(), 100.0);
        MkCoord::release();
        // A second release in a row is harmless.
        MkCoord::release();
        // The fresh instance is back at the default 900 pixels over 193 millimetres.
        QCOMPARE(MkCoord::getInstance()->getHeight(), 900.0);
        QCOMPARE(MkCoord::getInstance()->getPhysicalHeight(), 193.0);
    }
};

QTEST_GUILESS_MAIN(tst_MkCoord)
#include "tst_MkCoord.moc"
