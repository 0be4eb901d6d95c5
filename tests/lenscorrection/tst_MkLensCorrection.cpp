/*
 * Tests the MkLensCorrection singleton: its default parameters, how setParam treats a zero scale,
 * and the table that refCorrection builds from the parameters. The table is checked by writing it
 * with writeFile and reading it back with LensTableFile, and formulaPoint is checked against the
 * same table entries. cleanup releases the instance after every test, so each one starts from a
 * new object.
 */
#include "LensTableFile.h"
#include "MkLensCorrection.h"

#include <QTemporaryDir>
#include <QtTest>

using LensTableFile::grid;
using LensTableFile::index;

// The one correction object, its parameters and the table it builds from them.
class tst_MkLensCorrection : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The built table as it lands in a .ctf file.
    QVector<QPointF> builtTable(const MkLensParam &param)
    {
        // setParam may rewrite the record passed to it (a zero scale becomes 1), so a copy keeps
        // the caller's param untouched.
        MkLensParam copy = param;
        MkLensCorrection *lens = MkLensCorrection::instance();
        lens->setParam(copy);
        lens->refCorrection();
        const QString path = m_dir.filePath("table.ctf");
        if (!lens->writeFile(path))
            return {};
        return LensTableFile::read(path);
    }

    static MkLensParam neutral()
    {
        MkLensParam param;
        // Only the scales are set; all other fields keep their MkLensParam defaults.
        param.scale[0] = 1.0f;
        param.scale[1] = 1.0f;
        return param;
    }

private slots:
    void cleanup()
    {
        // release() discards the instance, so the next instance() call makes a fresh one with
        // default parameters and no table loaded.
        MkLensCorrection::release();
    }

    void aNewObjectHasNeutralParametersAndNoTable()
    {
        MkLensCorrection *lens = MkLensCorrection::instance();
        // instance() returns the same object on each call until release().
        QCOMPARE(MkLensCorrection::instance(), lens);
        const MkLensParam param = lens->Param();
        for (int axis = 0; axis < 2; ++axis) {
            QCOMPARE(param.barrel[axis], 0.0f);
            QCOMPARE(param.skew[axis], 0.0f);
            QCOMPARE(param.trapezoid[axis], 0.0f);
            QCOMPARE(param.scale[axis], 1.0f);
        }
        QCOMPARE(param.fieldRect, QRectF(0, 0, 100, 100));
        QVERIFY(!lens->loadLens());
    }

    void releaseGivesAFreshObjectNextTime()
    {
        MkLensCorrection *lens = MkLensCorrection::instance();
        MkLensParam param = neutral();
        param.barrel[0] = 3.0f;
        lens->setParam(param);
        // Both the changed parameter and the loaded flag must be gone after release.
        lens->setLensLoad(true);

        MkLensCorrection::release();
        lens = MkLensCorrection::instance();
        QVERIFY(!lens->loadLens());
        QCOMPARE(lens->Param().barrel[0], 0.0f);
    }

    void aZeroScaleBecomesOneInTheCallersRecordToo()
    {
        MkLensParam param;
        param.scale[0] = 0.0f;
        param.scale[1] = 2.0f;
        param.skew[1] = 1.5f;
        param.fieldRect = QRectF(-50, -50, 100, 100);
        MkLensCorrection::instance()->setParam(param);

        // setParam writes the corrected scale back into the caller's record: 0 becomes 1 while the
        // nonzero 2 stays.
        QCOMPARE(param.scale[0], 1.0f);
        QCOMPARE(param.scale[1], 2.0f);
        const MkLensParam held = MkLensCorrection::instance()->Param();
        QCOMPARE(held.scale[0], 1.0f);
        QCOMPARE(held.scale[1], 2.0f);
        QCOMPARE(held.skew[1], 1.5f);
        QCOMPARE(held.fieldRect, QRectF(-50, -50, 100, 100));
    }

    void neutralParametersBuildTheIdealGrid()
    {
        QCOMPARE(builtTable(neutral()), LensTableFile::idealTable());
        QVERIFY2(!MkLensCorrection::instance()->loadLens(), "building does not set the flag");
    }

    // Expected values computed apart from the library, in double precision
    // with pi as 3.14159, rounded to float at the end.
    void eachParameterMovesTheGridPoints_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("j");
        QTest::addColumn<double>("expectedX");
        QTest::addColumn<double>("expectedY");

        // Scale X 1.01 at node (64, 32): x 32768 × 1.01 = 33095.68, and y at node 32 is 0.
        QTest::newRow("scale X stretches x") << "scale" << 1.01f << 1.0f << 64 << 32 << 33095.6796875 << 0.0;
        // Skew X shifts x in proportion to y and leaves y: at (32, 64) x starts at 0 and y at
        // 32768, so 1 degree moves x to about 572 and 45 degrees almost to 32768.
        QTest::newRow("skew X 1 degree") << "skew" << 1.0f << 0.0f << 32 << 64 << 571.9671020507812 << 32768.0;
        QTest::newRow("skew X 45 degrees, pi as 3.14159") << "skew" << 45.0f << 0.0f << 32 << 64 << 32767.95703125 << 32768.0;
        QTest::newRow("skew Y -2 degrees") << "skew" << 0.0f << -2.0f << 64 << 32 << 32768.0 << -1144.2828369140625;
        // Trapezoid X moves the top corners outward by the same amount on both sides, 32768 to
        // 42768.3 and -32768 to -42768.3.
        QTest::newRow("trapezoid X, top right") << "trapezoid" << 1.0f << 0.0f << 64 << 64 << 42768.3046875 << 32768.0;
        QTest::newRow("trapezoid X, top left") << "trapezoid" << 1.0f << 0.0f << 0 << 64 << -42768.3046875 << 32768.0;
        // Trapezoid Y -0.5 at (16, 64) leaves x at -16384 and moves y from 32768 to 35268.08.
        QTest::newRow("trapezoid Y") << "trapezoid" << 0.0f << -0.5f << 16 << 64 << -16384.0 << 35268.078125;
        // Barrel X 1 and Y 0.5 at (64, 48) move x from 32768 and y from 16384, each by about 2048.
        QTest::newRow("barrel X and Y") << "barrel" << 1.0f << 0.5f << 64 << 48 << 34816.0625 << 18432.0625;
    }

    void eachParameterMovesTheGridPoints()
    {
        QFETCH(QString, parameter);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(int, i);
        QFETCH(int, j);
        QFETCH(double, expectedX);
        QFETCH(double, expectedY);

        MkLensParam param = neutral();
        // Any name other than scale, skew or trapezoid selects barrel.
        float *field = parameter == "scale"  ? param.scale
                       : parameter == "skew" ? param.skew
                       : parameter == "trapezoid" ? param.trapezoid
                                                  : param.barrel;
        field[0] = x;
        field[1] = y;
        const QVector<QPointF> table = builtTable(param);
        QCOMPARE(table.size(), 65 * 65);
        QCOMPARE(table[index(i, j)].x(), expectedX);
        QCOMPARE(table[index(i, j)].y(), expectedY);
        // The centre of the field never moves.
        QCOMPARE(table[index(32, 32)], QPointF(0, 0));
    }

    // Skew, then trapezoid, then barrel, then scale.
    void theTermsApplyInOrder_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("j");
        QTest::addColumn<double>("expectedX");
        QTest::addColumn<double>("expectedY");
        QTest::newRow("top right") << 64 << 64 << 41350.09375 << 29573.822265625;
        QTest::newRow("inner") << 10 << 50 << -24730.048828125 << 19835.044921875;
        QTest::newRow("bottom left") << 0 << 0 << -31105.513671875 << -35210.140625;
        QTest::newRow("near the centre") << 33 << 7 << 120.37460327148438 << -25096.404296875;
    }

    void theTermsApplyInOrder()
    {
        QFETCH(int, i);
        QFETCH(int, j);
        QFETCH(double, expectedX);
        QFETCH(double, expectedY);

        // Every term is nonzero here, so the results show the order in which they combine.
        MkLensParam param;
        param.barrel[0] = 0.2f;
        param.barrel[1] = 0.1f;
        param.skew[0] = 2.0f;
        param.skew[1] = -1.0f;
        param.trapezoid[0] = 0.5f;
        param.trapezoid[1] = -0.3f;
        param.scale[0] = 1.02f;
        param.scale[1] = 0.98f;
        const QVector<QPointF> table = builtTable(param);
        // The table entry must equal what formulaPoint gives for the same node, so both compute
        // the same correction.
        QCOMPARE(table[index(i, j)], QPointF(expectedX, expectedY));

        float x = float(grid(i));
        float y = float(grid(j));
        // formulaPoint corrects x and y in place.
        MkLensCorrection::instance()->formulaPoint(x, y);
        QCOMPARE(double(x), expectedX);
        QCOMPARE(double(y), expectedY);
    }

    void copiesTakeTheWholeObject()
    {
        MkLensCorrection *lens = MkLensCorrection::instance();
        MkLensParam param = neutral();
        param.scale[0] = 1.5f;
        lens->setParam(param);
        lens->refCorrection();
        lens->setLensLoad(true);
        lens->linearInterpolation(QPointF(100, 100), 1.0);

        // Copy assignment carries the parameters, the built table and the loaded flag, which the
        // fresh instance shows after *fresh = saved.
        MkLensCorrection saved = *lens;
        MkLensCorrection::release();
        MkLensCorrection *fresh = MkLensCorrection::instance();
        *fresh = saved;
        QVERIFY(fresh->loadLens());
        QCOMPARE(fresh->Param().scale[0], 1.5f);
        // With scale X 1.5 the table maps (1000, 0) to (1500, 0).
        QCOMPARE(fresh->linearInterpolation(QPointF(1000, 0), 1.0), QPointF(1500, 0));
    }
};

QTEST_GUILESS_MAIN(tst_MkLensCorrection)
#include "tst_MkLensCorrection.moc"
