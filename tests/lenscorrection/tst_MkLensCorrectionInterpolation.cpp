/*
 * Checks MkLensCorrection's single-point correction against offsets worked out by hand. Each test
 * either writes an ideal LensTableFile table with one node moved and reads it in, or sets scale
 * parameters and rebuilds the table with refCorrection. It then calls linearInterpolation on the
 * shared instance. From the expected values, nodes lie 1024 units apart with index(32, 32) at the
 * origin, so index 64 sits on the edge at 32768.
 */
#include "LensTableFile.h"
#include "MkLensCorrection.h"

#include <QTemporaryDir>
#include <QtTest>

using LensTableFile::index;

// Correcting single points: the cell is found in the table and the offsets of
// its four corners are interpolated bilinearly over the ideal cell.
class tst_MkLensCorrectionInterpolation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Loads the ideal grid with one entry moved by (dx, dy).
    void loadBump(int i, int j, double dx, double dy)
    {
        QVector<QPointF> table = LensTableFile::idealTable();
        table[index(i, j)] += QPointF(dx, dy);
        // Every call overwrites the same bump.ctf in the temporary directory, which lives as long
        // as the test object.
        const QString path = m_dir.filePath("bump.ctf");
        QVERIFY(LensTableFile::write(path, table));
        QVERIFY(MkLensCorrection::instance()->readFile(path));
    }

    static void buildScaleX(float scale)
    {
        MkLensParam param;
        // Only x is scaled; a y scale of 1 leaves y as it is, so (20000, -7000) at 1.01 should
        // land on (20200, -7000).
        param.scale[0] = scale;
        param.scale[1] = 1.0f;
        MkLensCorrection::instance()->setParam(param);
        MkLensCorrection::instance()->refCorrection();
    }

    static QPointF correct(const QPointF &p, double k = 1.0)
    {
        return MkLensCorrection::instance()->linearInterpolation(p, k);
    }

private slots:
    void cleanup()
    {
        // Runs after every test function and releases the shared instance that the helpers load
        // tables into.
        MkLensCorrection::release();
    }

    void anIdealTableCorrectsNothing()
    {
        // No file is read here: the default parameters must give zero offsets everywhere,
        // including beyond the grid at (40000, -50000).
        MkLensCorrection::instance()->refCorrection();
        const QList<QPointF> points{{0, 0}, {123.25, -4567.5}, {-32768, 32768}, {32767, -1},
                                    {40000, -50000}, {-1024, 1024}};
        for (const QPointF &p : points) {
            for (double k : {1.0, 0.5, 3.0}) {
                const QPointF c = correct(p / k, k);
                QVERIFY2(qAbs(c.x() - p.x() / k) < 1e-9 && qAbs(c.y() - p.y() / k) < 1e-9,
                         qPrintable(QStringLiteral("(%1, %2) at k %3").arg(p.x()).arg(p.y()).arg(k)));
            }
        }
    }

    // One corner of the cell (0..1024, 0..1024) moved by (100, -50): its
    // weight is (x / 1024) * (y / 1024).
    void insideACellTheOffsetsAreBilinear_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("expected");
        // Worked: at (512, 512) the weight is 0.5 * 0.5 = 0.25, giving an offset of (25, -12.5);
        // at (1000, 100) it is 1000/1024 * 100/1024 = 0.095367431640625. Index 33 is the node at
        // (1024, 1024).
        QTest::newRow("centre") << QPointF(512, 512) << QPointF(537, 499.5);
        QTest::newRow("quarter, three quarters") << QPointF(256, 768) << QPointF(274.75, 758.625);
        QTest::newRow("near the moved corner") << QPointF(1000, 100)
                                               << QPointF(1009.5367431640625, 95.23162841796875);
        QTest::newRow("at the moved corner") << QPointF(1024, 1024) << QPointF(1124, 974);
    }

    void insideACellTheOffsetsAreBilinear()
    {
        QFETCH(QPointF, point);
        QFETCH(QPointF, expected);
        loadBump(33, 33, 100, -50);
        QCOMPARE(correct(point), expected);
    }

    // The centre node (0, 0) moved by (100, -50): on the grid lines the
    // neighbouring cells agree.
    void onGridLinesTheCellsAgree_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("expected");
        // Worked: at (0, 512) the weight is 1 * 0.5, giving (50, 487); below, at (0, -256), the
        // weight is 0.75, giving (75, -293.5); at (1024, 0) it is zero.
        QTest::newRow("the node itself") << QPointF(0, 0) << QPointF(100, -50);
        QTest::newRow("on x = 0, above") << QPointF(0, 512) << QPointF(50, 487);
        QTest::newRow("on x = 0, below") << QPointF(0, -256) << QPointF(75, -293.5);
        QTest::newRow("on y = 0, left") << QPointF(-512, 0) << QPointF(-462, -25);
        QTest::newRow("on the next node") << QPointF(1024, 0) << QPointF(1024, 0);
    }

    void onGridLinesTheCellsAgree()
    {
        QFETCH(QPointF, point);
        QFETCH(QPointF, expected);
        loadBump(32, 32, 100, -50);
        QCOMPARE(correct(point), expected);
    }

    // Beyond the field the nearest edge cell is extrapolated, two cell widths
    // out from the cell's inner line.
    void outsideTheGridTheNearestEdgeCellServes_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("j");
        QTest::addColumn<QPointF>("bump");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("expected");
        // Worked for "right": node 64 is at 32768 and its edge cell spans 31744 to 32768. The
        // point 33792 lies at (33792 - 31744) / 1024 = 2 of that cell, so the offset of 100
        // doubles to 200.
        QTest::newRow("right") << 64 << 32 << QPointF(100, 0) << QPointF(33792, 0) << QPointF(33992, 0);
        QTest::newRow("left") << 0 << 32 << QPointF(-100, 0) << QPointF(-33792, 0) << QPointF(-33992, 0);
        QTest::newRow("top") << 32 << 64 << QPointF(0, 100) << QPointF(0, 33792) << QPointF(0, 33992);
        QTest::newRow("bottom") << 32 << 0 << QPointF(0, -100) << QPointF(0, -33792) << QPointF(0, -33992);
    }

    void outsideTheGridTheNearestEdgeCellServes()
    {
        QFETCH(int, i);
        QFETCH(int, j);
        QFETCH(QPointF, bump);
        QFETCH(QPointF, point);
        QFETCH(QPointF, expected);
        loadBump(i, j, bump.x(), bump.y());
        QCOMPARE(correct(point), expected);
    }

    // The point is looked up at k times its coordinates and the offset comes
    // back divided by k, in the caller's units.
    void theOffsetIsScaledBackToTheCallersUnits_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("k");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("k 1") << QPointF(512, 512) << 1.0 << QPointF(537, 499.5);
        // Worked for k 2: (256, 256) is looked up at (512, 512), where the offset is (25, -12.5).
        // Halved, that gives (12.5, -6.25) and the result (268.5, 249.75). For k 0.5 the same
        // lookup offset is doubled to (50, -25).
        QTest::newRow("k 2") << QPointF(256, 256) << 2.0 << QPointF(268.5, 249.75);
        QTest::newRow("k 0.5") << QPointF(1024, 1024) << 0.5 << QPointF(1074, 999);
        QTest::newRow("k 0 corrects nothing") << QPointF(512, 512) << 0.0 << QPointF(512, 512);
    }

    void theOffsetIsScaledBackToTheCallersUnits()
    {
        QFETCH(QPointF, point);
        QFETCH(double, k);
        QFETCH(QPointF, expected);
        loadBump(33, 33, 100, -50);
        QCOMPARE(correct(point, k), expected);
    }

    // A caller that works in steps of k units and multiplies the result by k
    // again gets the same corrected position whatever the step.
    void theCorrectionDoesNotDependOnTheStep()
    {
        buildScaleX(1.01f);
        const QPointF target(20000, -7000);
        for (double k : {1.0, 2.0, 5.0, 0.25}) {
            // Multiplying back by k returns whole units, so every step must mark the same spot to
            // within 0.01.
            const QPointF marked = correct(target / k, k) * k;
            QVERIFY2(qAbs(marked.x() - 20200) < 0.01 && qAbs(marked.y() + 7000) < 0.01,
                     qPrintable(QStringLiteral("k %1 gives (%2, %3)").arg(k).arg(marked.x()).arg(marked.y())));
        }
    }

    void theResultLivesInTheObjectUntilTheNextCall()
    {
        buildScaleX(1.5f);
        MkLensCorrection *lens = MkLensCorrection::instance();
        // The result is a reference into the object. The second call returns the same address and
        // overwrites the first result (1000 * 1.5 becomes 2000 * 1.5). A caller that keeps a
        // result across calls must copy it.
        QPointF &first = lens->linearInterpolation(QPointF(1000, 10), 1.0);
        QCOMPARE(first, QPointF(1500, 10));
        QPointF &second = lens->linearInterpolation(QPointF(2000, 20), 1.0);
        QCOMPARE(&second, &first);
        QCOMPARE(first, QPointF(3000, 20));
    }

    void theScanningVariantAgreesInsideAndLeavesOtherPointsAlone()
    {
        loadBump(33, 33, 100, -50);
        MkLensCorrection *lens = MkLensCorrection::instance();
        const QList<QPointF> inside{{512, 512}, {256, 768}, {-20000, 15000}, {31000, -32000}};
        for (const QPointF &p : inside) {
            const QPointF searched = lens->linearInterpolation(p, 1.0);
            // Inside the grid, the (x, y, k) overload must give exactly what the QPointF overload
            // gives.
            QCOMPARE(lens->linearInterpolation(p.x(), p.y(), 1.0), searched);
        }
        QCOMPARE(lens->linearInterpolation(256, 256, 2.0), QPointF(268.5, 249.75));
        // Points beyond the grid come back from this overload exactly as given.
        QCOMPARE(lens->linearInterpolation(40000, 0, 1.0), QPointF(40000, 0));
        QCOMPARE(lens->linearInterpolation(0, -40000, 1.0), QPointF(0, -40000));
    }
};

QTEST_GUILESS_MAIN(tst_MkLensCorrectionInterpolation)
#include "tst_MkLensCorrectionInterpolation.moc"
