/*
 * Unit tests for path building in MkAbstractMarkDevice and MkPathBuilder. The static helpers
 * rasterizeLine, shortenLine and appendCornerDelay are checked against data tables. buildGraph is
 * then fed hand-made MkMarkGraph objects, and its building list is inspected for step scaling,
 * corner dwell, fill shortening, buffer reuse, preview, lens correction and the point cap. Later
 * tests cover reuse of counts and of the first record between marks, image dots, part-wise
 * streaming into MkSendJob, and the curve-flattening tolerance. init points MkProgramFolder at the
 * object's temporary folder and resets the global pen map to pen 1 at 200 mm/s; cleanup releases
 * the lens-correction singleton.
 */
#include "MkAbstractGraphicsItem.h"
#include "MkAbstractMarkDevice.h"
#include "MkCoord.h"
#include "MkGraphicsItemFactory.h"
#include "MkGraphicsScene.h"
#include "MkLensCorrection.h"
#include "MkPathBuilder.h"
#include "MkPathCounts.h"
#include "MkPixmap.h"
#include "MkProgramFolder.h"
#include "MkEllipseItemFactory.h"
#include "MkRectItemFactory.h"
#include "MkSentPoints.h"
#include "MkSendJob.h"
#include "MkSettingsManager.h"
#include "MkShapeManager.h"
#include "MkTestWait.h"

#include <QtTest>

#include <cmath>

// Path generation turns mark objects (mark units) into polylines of integer
// points one pen step apart. With the coordinate system's defaults a speed of
// 200 mm/s is a step of exactly 1 mark unit, 400 mm/s a step of 2.
class tst_MkPathGeneration : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, undoing pen and fly changes left by the test before.
    void init();
    void cleanup();

    void rasterizeLine_data();
    void rasterizeLine();
    void shortenLine_data();
    void shortenLine();
    void cornerDelay_data();
    void cornerDelay();

    void stepFollowsPenSpeed();
    void missingPenKeepsPenMapUnchanged();
    void squareOutlineWithCornerDwell();
    void fillLinesAreShortened();
    void repeatBuildWritesOverThePathsBefore();
    void previewBuildsOutlineSegmentsWithDwell();
    void lensCorrectionLoadsOrRebuildsTable();
    void damagedLensFileIsKeptAside();
    void graphPastThePointCapBuildsNothing();
    void countsOfTheJobBeforeServeUnchangedObjectsOnly();
    void repeatMarkBuildsTheFirstObjectAgainOnlyWhenItChanged_data();
    void repeatMarkBuildsTheFirstObjectAgainOnlyWhenItChanged();
    void imagePointsAreMarkedWithTheDocument();
    void objectBuiltInPartsSendsTheSameJob();
    void curvesAreFlattenedForTheFinestPenOfTheJob();
    void sentPointsOfACurveFlattenedForTheStep_data();
    void sentPointsOfACurveFlattenedForTheStep();

private:
    // Builds a pen with only run speed and corner delay set; every other field keeps MkPenParam's
    // defaults.
    static MkPenParam pen(int runSpeed, int cornerDelay);
    static MkMarkObject object(int penId, const QList<QPolygonF> &outline,
                               const QVector<QLineF> &fill = {});

    // One folder serves the whole test object, so a lens.ctf written by one test is still there
    // for the tests after it.
    QTemporaryDir folder;
};

// Named type so QFETCH and addColumn can take the expected point lists.
typedef QVector<QPoint> Points;

namespace {
QPolygonF poly(std::initializer_list<QPointF> points)
{
    return QPolygonF(QVector<QPointF>(points));
}
}

MkPenParam tst_MkPathGeneration::pen(int runSpeed, int cornerDelay)
{
    MkPenParam p;
    p.setRunSpeed(runSpeed);
    p.setCornerDelay(cornerDelay);
    return p;
}

MkMarkObject tst_MkPathGeneration::object(int penId, const QList<QPolygonF> &outline,
                                          const QVector<QLineF> &fill)
{
    MkMarkObject o;
    o.penId = penId;
    o.outline = outline;
    o.fillLines = fill;
    return o;
}

void tst_MkPathGeneration::init()
{
    QVERIFY(folder.isValid());
    MkProgramFolder::setPath(folder.path());
    MkPenMap *pens = MkSettingsManager::getInstance()->getPens();
    // Cleared first, so pens a test adds (2, 3, 9) do not survive into the next test.
    pens->clear();
    (*pens)[1] = pen(200, 0);
    // Default fly parameters, because the preview tests change the red-light speed.
    MkSettingsManager::getInstance()->setFlyParam(MkFlyParam());
}

void tst_MkPathGeneration::cleanup()
{
    MkLensCorrection::release();
    MkProgramFolder::setPath(QString());
}

void tst_MkPathGeneration::rasterizeLine_data()
{
    QTest::addColumn<QLine>("segment");
    QTest::addColumn<Points>("expected");

    // One point per unit along the longer axis, both ends included. On (0,0)-(3,1) the short axis
    // rises between x = 1 and x = 2.
    QTest::newRow("shallow") << QLine(0, 0, 3, 1)
                             << Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    // The reversed segment starts from its own first point and gives the same points in reverse
    // order.
    QTest::newRow("shallow reversed") << QLine(3, 1, 0, 0)
                                      << Points{{3, 1}, {2, 1}, {1, 0}, {0, 0}};
    QTest::newRow("steep") << QLine(0, 0, 1, 3)
                           << Points{{0, 0}, {0, 1}, {1, 2}, {1, 3}};
    // Four units down in y give five points, and x moves from 2 to 0 along the way.
    QTest::newRow("steep downward") << QLine(2, 0, 0, -4)
                                    << Points{{2, 0}, {1, -1}, {1, -2}, {0, -3}, {0, -4}};
    // A zero-length segment still yields its single point.
    QTest::newRow("zero length") << QLine(5, -7, 5, -7) << Points{{5, -7}};
    QTest::newRow("diagonal") << QLine(0, 0, -2, 2) << Points{{0, 0}, {-1, 1}, {-2, 2}};
}

void tst_MkPathGeneration::rasterizeLine()
{
    QFETCH(QLine, segment);
    QFETCH(Points, expected);
    QCOMPARE(MkAbstractMarkDevice::rasterizeLine(segment.x1(), segment.y1(), segment.x2(), segment.y2()),
             expected);
}

void tst_MkPathGeneration::shortenLine_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QLineF>("expected");

    // Each end moves 0.5 inward along the line, so (0,0)-(10,0) becomes (0.5,0)-(9.5,0).
    QTest::newRow("both ends move in") << QLineF(0, 0, 10, 0) << QLineF(0.5, 0, 9.5, 0);
    // The line has length 5 and unit direction (0.6, 0.8), so half a unit moves each end by (0.3,
    // 0.4).
    QTest::newRow("diagonal") << QLineF(0, 0, 3, 4) << QLineF(0.3, 0.4, 2.7, 3.6);
    // At length 0.8, moving each end 0.5 inward crosses them, so x1 becomes 0.5 and x2 becomes
    // 0.3.
    QTest::newRow("shorter than 1 comes out reversed") << QLineF(0, 0, 0.8, 0) << QLineF(0.5, 0, 0.3, 0);
    // A zero-length line has no direction and must come back unchanged.
    QTest::newRow("zero length stays") << QLineF(2, 3, 2, 3) << QLineF(2, 3, 2, 3);
}

void tst_MkPathGeneration::shortenLine()
{
    QFETCH(QLineF, line);
    QFETCH(QLineF, expected);
    MkAbstractMarkDevice::shortenLine(line);
    // Guards against NaN from dividing by a zero length.
    QVERIFY(std::isfinite(line.x1()) && std::isfinite(line.y1()));
    QVERIFY(std::isfinite(line.x2()) && std::isfinite(line.y2()));
    QVERIFY2(QLineF(line.p1(), expected.p1()).length() < 1e-6
                 && QLineF(line.p2(), expected.p2()).length() < 1e-6,
             qPrintable(QStringLiteral("(%1, %2) -> (%3, %4)")
                            .arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2())));
}

void tst_MkPathGeneration::cornerDelay_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("copies");

    // Columns are the turn angle in degrees, the pen's corner delay, and how many copies of the
    // last point appendCornerDelay adds. With delay 10, a 45.9° turn gives 4 copies and 46° gives
    // 2.
    QTest::newRow("right angle, 5") << 90.0 << 5 << 1;
    QTest::newRow("right angle from the other side") << 270.0 << 5 << 1;
    QTest::newRow("150 degrees truncates 2.5 to 2") << 150.0 << 5 << 0;
    QTest::newRow("straight, d x 0.5") << 180.0 << 40 << 2;
    QTest::newRow("45.9 is sharp") << 45.9 << 10 << 4;
    QTest::newRow("46 is not") << 46.0 << 10 << 2;
    QTest::newRow("135 counts d") << 135.0 << 30 << 3;
    QTest::newRow("reversal") << 0.0 << 30 << 12;
    QTest::newRow("no delay") << 10.0 << 0 << 0;
}

void tst_MkPathGeneration::cornerDelay()
{
    QFETCH(double, angle);
    QFETCH(int, delay);
    QFETCH(int, copies);
    // Starts with two points, so every point the call adds must be a copy of the last one, (4, 2).
    MkPolyline line{{0, 0}, {4, 2}};
    MkAbstractMarkDevice::appendCornerDelay(angle, delay, line);
    QCOMPARE(line.size(), 2 + copies);
    for (int i = 2; i < line.size(); ++i)
        QCOMPARE(line.at(i), QPoint(4, 2));
}

void tst_MkPathGeneration::stepFollowsPenSpeed()
{
    MkPenMap *pens = MkSettingsManager::getInstance()->getPens();
    (*pens)[2] = pen(100, 0);
    (*pens)[3] = pen(1000, 0);
    MkAbstractMarkDevice device;

    // Pen 2's 100 mm/s gives the same ratio as 200 mm/s. Pen 3's 1000 mm/s gives 5, since each 200
    // mm/s is one unit of step under the defaults.
    QCOMPARE(device.penSpeedRatio(2), float(MkCoord::getInstance()->speed2ratio(200)));
    QCOMPARE(device.penSpeedRatio(3), 5.0f);

    // In preview every pen runs at the red-light speed.
    MkFlyParam fly;
    fly.setRedRunSpeed(600);
    MkSettingsManager::getInstance()->setFlyParam(fly);
    // Preview mode swaps the pen's speed for the red-light speed, so 600 mm/s gives 3 even for pen
    // 3.
    device.setWorkMode(MkAbstractMarkDevice::PreviewMode);
    QCOMPARE(device.penSpeedRatio(3), 3.0f);
}

void tst_MkPathGeneration::missingPenKeepsPenMapUnchanged()
{
    MkAbstractMarkDevice device;
    MkMarkGraph graph;
    graph.objects.append(object(9, {poly({{0, 0}, {4, 0}})}));
    // Pen 9 is absent from the pen map.
    device.buildGraph(&graph);

    // Building must not add an entry for pen 9, as an operator[] lookup would.
    QVERIFY(MkSettingsManager::getInstance()->getPens()->count(9) == 0);
    // An unknown pen gives ratio 1, so the 4-unit line rasterizes to 5 points.
    QCOMPARE(device.penSpeedRatio(9), 1.0f);
    const MkPathRecord &record = device.getBuildingList().records.value(0);
    QCOMPARE(record.pen, 9);
    QCOMPARE(record.outlineLines.value(0).size(), 5);
}

void tst_MkPathGeneration::squareOutlineWithCornerDwell()
{
    (*MkSettingsManager::getInstance()->getPens())[1] = pen(400, 10);
    MkAbstractMarkDevice device;
    QSignalSpy states(&device, &MkAbstractMarkDevice::sigMarkState);

    // Step 2: the square of side 20 becomes one of side 10 in step units.
    const QPolygonF square({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
    MkMarkGraph graph;
    graph.objects.append(object(1, {square}));
    device.buildGraph(&graph);

    const MkPathRecordList &list = device.getBuildingList();
    QCOMPARE(list.records.size(), 1);
    const QVector<MkPolyline> &lines = list.records.at(0).outlineLines;
    // The closed square has five vertices and gives four polylines, one per side.
    QCOMPARE(lines.size(), 4);
    // Right angles dwell 2 x 10 / 10 = 2 copies; the closing corner at the
    // start point gets none.
    QCOMPARE(lines.at(0).size(), 11 + 2);
    QCOMPARE(lines.at(0).first(), QPoint(0, 0));
    QCOMPARE(lines.at(0).last(), QPoint(10, 0));
    // Index 11 is the first dwell copy of the corner (10, 0), right after the 11 raster points
    // from 0 to 10.
    QCOMPARE(lines.at(0).at(11), QPoint(10, 0));
    QCOMPARE(lines.at(1).size(), 13);
    QCOMPARE(lines.at(2).size(), 13);
    // The last side ends on the start point, so it gets no dwell.
    QCOMPARE(lines.at(3).size(), 11);
    QCOMPARE(lines.at(3).last(), QPoint(0, 0));
    QVERIFY(list.records.at(0).previewLines.isEmpty());
    // Three sides of 13 points and one of 11 give 50 points.
    QCOMPARE(list.pointCount, quint64(13 * 3 + 11));
    QCOMPARE(device.pointsBuilt(), list.pointCount);
    // Building emits GraphBuilt once and no other state.
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).value<MkMarkState>(), GraphBuilt);
}

void tst_MkPathGeneration::fillLinesAreShortened()
{
    MkAbstractMarkDevice device;
    MkMarkGraph graph;
    // The fill lines are 10 units long, zero length and 0.8 long.
    graph.objects.append(object(1, {}, {QLineF(0, 0, 10, 0), QLineF(3, 3, 3, 3), QLineF(0, 5, 0.8, 5)}));
    device.buildGraph(&graph);

    const QVector<MkPolyline> &fill = device.getBuildingList().records.value(0).fillLines;
    QCOMPARE(fill.size(), 3);
    // 0.5 .. 9.5 truncates to 0 .. 9.
    QCOMPARE(fill.at(0).size(), 10);
    QCOMPARE(fill.at(0).first(), QPoint(0, 0));
    QCOMPARE(fill.at(0).last(), QPoint(9, 0));
    // A zero-length line is one point, never NaN.
    QCOMPARE(fill.at(1), MkPolyline({QPoint(3, 3)}));
    // The 0.8 line shortens to (0.5,5)-(0.3,5), and both ends truncate to (0, 5), leaving one
    // point.
    QCOMPARE(fill.at(2), MkPolyline({QPoint(0, 5)}));
    // The three fill lines give 10 + 1 + 1 points.
    QCOMPARE(device.pointsBuilt(), quint64(12));
}

namespace {
// The polylines of a list, in order, each copied into memory of its own.
QVector<MkPolyline> polylines(const MkPathRecordList &list)
{
    QVector<MkPolyline> lines;
    for (const MkPathRecord &record : list.records) {
        for (const QVector<MkPolyline> *group : {&record.previewLines, &record.outlineLines, &record.fillLines}) {
            for (const MkPolyline &line : *group)
                lines.append(MkPolyline(line.constBegin(), line.constEnd()));
        }
    }
    return lines;
}

// Collects the data pointers of every outline and fill polyline, to show whether a rebuild wrote
// into the same buffers.
QVector<const QPoint *> storage(const MkPathRecordList &list)
{
    QVector<const QPoint *> where;
    for (const MkPathRecord &record : list.records) {
        for (const MkPolyline &line : record.outlineLines + record.fillLines)
            where.append(line.constData());
    }
    return where;
}
}

void tst_MkPathGeneration::repeatBuildWritesOverThePathsBefore()
{
    (*MkSettingsManager::getInstance()->getPens())[1] = pen(400, 10);
    MkMarkGraph graph;
    graph.objects.append(object(1, {poly({{0, 0}, {200, 0}, {200, 100}, {0, 0}})},
                                {QLineF(0, 10, 150, 10), QLineF(0, 20, 120, 20), QLineF(4, 4, 4, 4)}));
    MkMarkGraph other;
    other.objects.append(object(1, {poly({{0, 0}, {20, 0}, {20, 300}})},
                                {QLineF(0, 10, 500, 10), QLineF(0, 20, 2, 20), QLineF(0, 30, 80, 30),
                                 QLineF(0, 40, 90, 40), QLineF(0, 50, 60, 50)}));
    // A device that has never built gives the reference paths for other.
    MkAbstractMarkDevice fresh;
    fresh.buildGraph(&other);
    const QVector<MkPolyline> otherPaths = polylines(fresh.getBuildingList());

    MkAbstractMarkDevice device;
    device.buildGraph(&graph);
    const QVector<MkPolyline> first = polylines(device.getBuildingList());
    const QVector<const QPoint *> firstStorage = storage(device.getBuildingList());

    // The same job again: the same points, in the memory of the mark before.
    device.buildGraph(&graph);
    // The same points and the same data pointers mean the second build wrote into the first
    // build's buffers.
    QCOMPARE(polylines(device.getBuildingList()), first);
    QCOMPARE(storage(device.getBuildingList()), firstStorage);

    // Another job over those buffers comes out as on a fresh device.
    device.buildGraph(&other);
    QCOMPARE(polylines(device.getBuildingList()), otherPaths);

    // Paths still held elsewhere (as the sending list holds them) are not written over.
    const MkPathRecordList held = device.getBuildingList();
    device.buildGraph(&graph);
    QCOMPARE(polylines(held), otherPaths);
    QCOMPARE(polylines(device.getBuildingList()), first);
}

void tst_MkPathGeneration::previewBuildsOutlineSegmentsWithDwell()
{
    (*MkSettingsManager::getInstance()->getPens())[1] = pen(200, 10);
    MkFlyParam fly;
    fly.setRedRunSpeed(200);
    MkSettingsManager::getInstance()->setFlyParam(fly);
    MkAbstractMarkDevice device;
    device.setWorkMode(MkAbstractMarkDevice::PreviewMode);

    MkMarkGraph graph;
    graph.objects.append(object(1, {poly({{0, 0}, {5, 0}, {5, 5}})}, {QLineF(0, 0, 9, 9)}));
    device.buildGraph(&graph);

    const MkPathRecord &record = device.getBuildingList().records.value(0);
    QVERIFY(record.outlineLines.isEmpty());
    QVERIFY(record.fillLines.isEmpty());
    // Preview builds only outline segments, one per polygon edge, so two edges give two lines and
    // the fill line is dropped.
    QCOMPARE(record.previewLines.size(), 2);
    // 6 points, 2 corner copies, then the 100 copies of the preview dwell.
    QCOMPARE(record.previewLines.at(0).size(), 6 + 2 + 100);
    // The last segment ends without a following corner, so it gets only the 100 dwell copies.
    QCOMPARE(record.previewLines.at(1).size(), 6 + 100);
    QCOMPARE(record.previewLines.at(1).last(), QPoint(5, 5));
    // pointCount(true) counts the preview lines: 108 + 106 = 214.
    QCOMPARE(record.pointCount(true), quint64(214));
}

void tst_MkPathGeneration::lensCorrectionLoadsOrRebuildsTable()
{
    const QString ctf = folder.filePath(QStringLiteral("lens.ctf"));
    QVERIFY(!QFile::exists(ctf));

    MkAbstractMarkDevice device;
    device.lensCorrection = true;
    MkMarkGraph graph;
    graph.objects.append(object(1, {poly({{-300, 100}, {300, -100}})}));
    device.buildGraph(&graph);

    // No table and no file: rebuilt from the (neutral) parameters and written.
    QVERIFY(MkLensCorrection::instance()->loadLens());
    // The written table file has MkLensCorrection's full fixed size.
    QCOMPARE(QFileInfo(ctf).size(), qint64(MkLensCorrection::FileSize));
    const MkPolyline line = device.getBuildingList().records.value(0).outlineLines.value(0);
    // A neutral table leaves the points exactly as plain rasterization at step 1 gives them.
    QCOMPARE(line, MkAbstractMarkDevice::rasterizeLine(-300, 100, 300, -100));

    // A scaled lens moves the points: 1 % in x at a step of 2.
    (*MkSettingsManager::getInstance()->getPens())[1] = pen(400, 0);
    MkLensParam param = MkLensCorrection::instance()->Param();
    param.scale[0] = 1.01f;
    MkLensCorrection::instance()->setParam(param);
    // Rebuilds the table from the changed parameters before the next build.
    MkLensCorrection::instance()->refCorrection();
    MkMarkGraph far;
    // A repeated point at x = 20000 mark units gives 10000 at step 2 and 10100 after the 1 %
    // scale, with 1 allowed for rounding.
    far.objects.append(object(1, {poly({{20000, 0}, {20000, 0}})}));
    device.buildGraph(&far);
    const QPoint corrected = device.getBuildingList().records.value(0).outlineLines.value(0).value(0);
    QVERIFY2(qAbs(corrected.x() - 10100) <= 1 && corrected.y() == 0,
             qPrintable(QStringLiteral("%1, %2").arg(corrected.x()).arg(corrected.y())));
}

void tst_MkPathGeneration::damagedLensFileIsKeptAside()
{
    // A table cut short, as a failed copy leaves it.
    const QString ctf = folder.filePath(QStringLiteral("lens.ctf"));
    // Half the expected size, filled with a single byte value.
    const QByteArray damaged(MkLensCorrection::FileSize / 2, char(0x11));
    QFile file(ctf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    MkAbstractMarkDevice device;
    device.lensCorrection = true;
    QSignalSpy reports(&device, &MkAbstractMarkDevice::sigLensFileDamaged);
    MkMarkGraph graph;
    graph.objects.append(object(1, {poly({{0, 0}, {10, 0}})}));
    device.buildGraph(&graph);

    // Never overwritten: kept as lens.ctf.bad, a rebuilt table takes its place.
    QFile kept(ctf + QStringLiteral(".bad"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    QCOMPARE(QFileInfo(ctf).size(), qint64(MkLensCorrection::FileSize));
    QCOMPARE(reports.count(), 1);
    // The report names the kept copy, and lensFileProblem returns the same text.
    QVERIFY(reports.at(0).at(0).toString().contains(QStringLiteral("lens.ctf.bad")));
    QCOMPARE(device.lensFileProblem(), reports.at(0).at(0).toString());
    QVERIFY(MkLensCorrection::instance()->loadLens());
}

void tst_MkPathGeneration::graphPastThePointCapBuildsNothing()
{
    MkAbstractMarkDevice device;
    MkMarkGraph graph;
    graph.objects.append(object(1, {poly({{0, 0}, {10, 0}}), poly({{-1e12, 0}, {1e12, 0}})},
                                {QLineF(0, 0, 3e9, 0)}));
    graph.objects.append(object(1, {poly({{0, 0}, {10, 0}})}));
    // buildGraph warns with the counted total. ignoreMessage fails the test if that warning never
    // comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("graph of \\d+ points not built"));
    device.buildGraph(&graph);

    // Counted before anything is built: no record, no memory spent.
    QVERIFY(device.getBuildingList().records.isEmpty());
    QCOMPARE(device.pointsBuilt(), quint64(0));
}

// A job takes an object's figures from the job before only while the object
// holds the very same outline and hatch data and pen step, corner delay and
// preview are the same; everything else is counted afresh.
void tst_MkPathGeneration::countsOfTheJobBeforeServeUnchangedObjectsOnly()
{
    MkMarkGraph graph;
    graph.objects.append(object(1, {poly({{0, 0}, {100, 0}, {100, 50}})}, {QLineF(0, 10, 80, 10)}));
    graph.objects.append(object(1, {poly({{0, 0}, {0, 600}})}));
    MkPathBuilder builder;
    // Pen 1 with step 1.0 and corner delay 20 is set on the builder directly, not through the pen
    // map.
    builder.setPen(1, {1.0f, 20});

    // Takes the builder by value, so setCounts does not touch the caller's builder. Returns the
    // last count callback's total, or an empty Count if streaming did not end Built.
    auto count = [](MkPathBuilder builder, const MkMarkGraph &graph, const MkPathCounts *known,
                    MkPathCounts *fresh) {
        builder.setCounts(known, fresh);
        MkPathBuilder::Count total;
        const MkPathBuilder::Outcome outcome = builder.stream(
                &graph, nullptr, MkAbstractMarkDevice::PointCap, [&total](const MkPathBuilder::Count &c) { total = c; },
                [](QVector<MkPathRecord> &) {}, nullptr);
        return outcome == MkPathBuilder::Built ? total : MkPathBuilder::Count();
    };
    const MkPathBuilder::Count plain = count(builder, graph, nullptr, nullptr);
    QVERIFY(plain.points > 0);

    // Figures no object really has show where they were taken.
    MkPathCounts known;
    for (const MkMarkObject &o : qAsConst(graph.objects))
        known.insert(o, {1.0f, 20, false, true}, {1000, 7});
    MkPathCounts fresh;
    const MkPathBuilder::Count taken = count(builder, graph, &known, &fresh);
    QCOMPARE(taken.points, quint64(2000));
    QCOMPARE(taken.packets, quint64(14));
    QCOMPARE(taken.records, 2);
    // The builder records both objects into fresh as it counts.
    QCOMPARE(fresh.size(), 2);

    // Same values in data of its own: counted again.
    MkMarkGraph copied = graph;
    // A new fill vector with equal content is equal by value but holds other data, so known's
    // entry for object 0 must not match.
    copied.objects[0].fillLines = QVector<QLineF>{graph.objects[0].fillLines.first()};
    QCOMPARE(copied.objects[0].fillLines, graph.objects[0].fillLines);
    MkMarkGraph first;
    first.objects.append(copied.objects[0]);
    // Object 0 is counted afresh while object 1 is still taken from known, so the total is object
    // 0's real points plus 1000.
    QCOMPARE(count(builder, copied, &known, nullptr).points, count(builder, first, nullptr, nullptr).points + 1000);

    MkPathBuilder slower = builder;
    // Changing the step, the corner delay or preview each makes known unusable, so the totals
    // equal those counted with no known figures.
    slower.setPen(1, {2.0f, 20});
    QCOMPARE(count(slower, graph, &known, nullptr).points, count(slower, graph, nullptr, nullptr).points);
    MkPathBuilder sharper = builder;
    sharper.setPen(1, {1.0f, 40});
    QCOMPARE(count(sharper, graph, &known, nullptr).points, count(sharper, graph, nullptr, nullptr).points);
    MkPathBuilder preview = builder;
    preview.setPreview(true);
    QCOMPARE(count(preview, graph, &known, nullptr).points, count(preview, graph, nullptr, nullptr).points);
}

void tst_MkPathGeneration::repeatMarkBuildsTheFirstObjectAgainOnlyWhenItChanged_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : {"nothing", "object", "pen speed", "corner delay", "lens table"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

// The first record of a mark is kept for the next one: a repeat mark takes it
// while nothing it was built from has changed, and otherwise builds what a
// device that never marked before builds.
void tst_MkPathGeneration::repeatMarkBuildsTheFirstObjectAgainOnlyWhenItChanged()
{
    QFETCH(QString, change);
    MkPenMap *pens = MkSettingsManager::getInstance()->getPens();
    (*pens)[1] = pen(200, 20);
    MkMarkGraph graph;
    // Object 0 lies at x = 20000 so the 1 % lens scale below moves its points; object 1 is a short
    // line at the origin.
    graph.objects.append(object(1, {poly({{20000, 0}, {20000, 500}, {20500, 500}})}, {QLineF(20000, 100, 20400, 100)}));
    graph.objects.append(object(1, {poly({{0, 0}, {0, 600}})}));

    // Marks through startMark with lens correction and waits up to LongMs for building to end. On
    // timeout it returns an empty list, so the size checks fail.
    auto mark = [&graph](MkAbstractMarkDevice &device) {
        device.lensCorrection = true;
        device.setMarkGraph(true, &graph);
        device.startMark();
        if (!QTest::qWaitFor([&device]() { return !device.isBuilding(); }, MkTestWait::LongMs))
            return MkPathRecordList();
        return device.getBuildingList();
    };
    MkAbstractMarkDevice device;
    const MkPathRecordList before = mark(device);
    QCOMPARE(before.records.size(), 2);

    if (change == QLatin1String("object")) {
        graph.objects[0].fillLines = {QLineF(20000, 200, 20400, 200)};
    } else if (change == QLatin1String("pen speed")) {
        (*pens)[1] = pen(400, 20);
    } else if (change == QLatin1String("corner delay")) {
        (*pens)[1] = pen(200, 60);
    } else if (change == QLatin1String("lens table")) {
        MkLensParam param = MkLensCorrection::instance()->Param();
        param.scale[0] = 1.01f;
        MkLensCorrection::instance()->setParam(param);
        MkLensCorrection::instance()->refCorrection();
    }
    const MkPathRecordList after = mark(device);
    // A device that never marked gives the reference result for the changed inputs.
    MkAbstractMarkDevice fresh;
    const MkPathRecordList expected = mark(fresh);
    QCOMPARE(after.records.size(), 2);
    QCOMPARE(after.pointCount, expected.pointCount);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(after.records[i].pen, expected.records[i].pen);
        QCOMPARE(after.records[i].outlineLines, expected.records[i].outlineLines);
        QCOMPARE(after.records[i].fillLines, expected.records[i].fillLines);
    }
    const MkPathRecord &first = after.records.first();
    if (change == QLatin1String("nothing")) {
        // Nothing changed, so the first record's outline data is shared with the previous mark's,
        // meaning it was taken rather than rebuilt.
        QVERIFY(first.outlineLines.isSharedWith(before.records.first().outlineLines));
    } else {
        // The first record must differ from before in outline or fill, while still matching the
        // fresh device above.
        QVERIFY(first.outlineLines != before.records.first().outlineLines
                || first.fillLines != before.records.first().fillLines);
    }
}

void tst_MkPathGeneration::imagePointsAreMarkedWithTheDocument()
{
    MkGraphicsItemFactory::regist("Rect", MkRectItemFactory::getInstance());
    MkShapeManager manager;
    MkAbstractGraphicsItem *rect = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    rect->setPenId(1);
    // A 3x2 white image with two dark pixels, which become the two dots checked below. second is a
    // 2x2 black image at x = 50.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(2, 1, qRgb(10, 10, 10));
    auto *image = new MkPixmap(picture);
    image->setPenId(2);
    manager.scene()->addItem(image);
    QImage black(2, 2, QImage::Format_RGB32);
    black.fill(Qt::black);
    auto *second = new MkPixmap(black);
    second->setPenId(3);
    second->setPos(50, 0);
    manager.scene()->addItem(second);

    MkAbstractMarkDevice device;
    device.setShapeManager(&manager);
    // The list order second, rect, image decides the order of the image records, so second's dots
    // come before image's.
    device.setItemList({second, rect, image});
    device.triggerMark();

    // The document's records (the rectangle's outline, the image frames'
    // empty records), then one record per image item in list order, with
    // one single-point polyline per dot.
    const MkPathRecordList &list = device.getBuildingList();
    // Three document records plus two image records. They are built asynchronously after
    // triggerMark, hence the wait.
    QTRY_COMPARE_WITH_TIMEOUT(list.records.size(), 3 + 2, MkTestWait::LongMs);
    int outlines = 0;
    for (const MkPathRecord &record : list.records)
        outlines += record.outlineLines.size();
    // The rectangle gives four outline polylines and no other record adds any.
    QCOMPARE(outlines, 4);
    const MkPathRecord &secondDots = list.records.at(3);
    QCOMPARE(secondDots.pen, 3);
    QCOMPARE(secondDots.fillLines.size(), 4);
    const MkPathRecord &dots = list.records.at(4);
    QCOMPARE(dots.pen, 2);
    QCOMPARE(dots.fillLines.size(), 2);
    QCOMPARE(dots.fillLines.at(0).size(), 1);
    QCOMPARE(dots.fillLines.at(1).size(), 1);
    const QVector<QPointF> points = image->points(0);
    // The dot is the first point of image->points(0), truncated to integers.
    QCOMPARE(dots.fillLines.at(0).at(0), QPoint(int(points.at(0).x()), int(points.at(0).y())));
    QVERIFY(!device.isPixmapGraphOn());

    // The preview shows the document's outlines only.
    device.setPreview(true);
    // Preview drops the two image records, leaving the three document records.
    QTRY_COMPARE_WITH_TIMEOUT(device.getBuildingList().records.size(), 3, MkTestWait::LongMs);
}

// An object handed out in parts, split between its polylines, makes the
// same payloads as the object built whole; only its first part announces it.
void tst_MkPathGeneration::objectBuiltInPartsSendsTheSameJob()
{
    QVector<QLineF> fill;
    // 39 fill lines of 300 units at step 1 make object 0 far larger than 1000 points, so it is
    // handed out in several parts.
    for (int y = 1; y < 40; ++y)
        fill.append(QLineF(0, y, 300, y));
    MkMarkGraph graph;
    graph.objects.append(object(1, {poly({{0, 0}, {300, 0}, {300, 40}, {0, 0}})}, fill));
    graph.objects.append(object(1, {poly({{0, 0}, {5, 5}})}));
    MkPathBuilder builder;
    builder.setPen(1, {1.0f, 20});
    MkPathRecordList whole;
    quint64 points = 0;
    // Reference build of the whole graph into one list; points receives the total.
    QCOMPARE(builder.build(&graph, nullptr, 1000000, whole, &points), MkPathBuilder::Built);

    // Asks stream to hand out records in parts sized by 1000 points.
    builder.setPartPoints(1000);
    MkPathBuilder::Count count;
    MkPathRecordList parts;
    QCOMPARE(builder.stream(&graph, nullptr, 1000000, [&](const MkPathBuilder::Count &counted) { count = counted; },
                            [&](QVector<MkPathRecord> &records) { parts.records += records; }, &points),
             MkPathBuilder::Built);
    QCOMPARE(points, whole.pointCount);
    QVERIFY(parts.records.size() > 5);
    // Only the first part of object 0 carries the whole object's point count, and the second part
    // is flagged as continued.
    QCOMPARE(parts.records.first().wholePoints, whole.records.first().pointCount(false));
    QVERIFY(!parts.records.first().continued);
    QVERIFY(parts.records.at(1).continued);
    // The last record begins object 1, which is not split and carries wholePoints 0.
    QVERIFY(!parts.records.last().continued);
    QCOMPARE(parts.records.last().wholePoints, quint64(0));

    // Every pen runs at step 2 for all three jobs.
    const auto stepOf = [](int) { return 2.0f; };
    const auto payloads = [](MkSendJob &job) {
        QList<QByteArray> list;
        // next() returns an empty payload once the job has nothing left.
        for (QByteArray payload = job.next(); !payload.isEmpty(); payload = job.next())
            list.append(payload);
        return list;
    };
    MkSendJob reference(whole, false, stepOf);
    const QList<QByteArray> expected = payloads(reference);
    // Starts empty with the totals from the stream's count callback, then receives the parts, as a
    // job filled during building would.
    MkSendJob streamed(MkPathRecordList(), false, stepOf, count.records, count.points, count.packets);
    streamed.append(parts.records);
    streamed.setComplete();
    QCOMPARE(streamed.frameCount(), reference.frameCount());
    QCOMPARE(payloads(streamed), expected);
    QCOMPARE(streamed.sentPoints(), whole.pointCount);
    // A job made directly from the part records gives the same frames too.
    MkSendJob held(parts, false, stepOf);
    QCOMPARE(held.frameCount(), reference.frameCount());
    QCOMPARE(payloads(held), expected);
}

// The device has the mark graph flatten curves to half the finest step of
// the pens its job marks with: no finer polygon reaches the galvo.
void tst_MkPathGeneration::curvesAreFlattenedForTheFinestPenOfTheJob()
{
    MkGraphicsItemFactory::regist("Ellipse", MkEllipseItemFactory::getInstance());
    MkPenMap *pens = MkSettingsManager::getInstance()->getPens();
    (*pens)[2] = pen(2000, 0);
    (*pens)[3] = pen(500, 0);
    MkShapeManager manager;
    MkAbstractMarkDevice device;
    // With no shapes, the tolerance is 0.
    QCOMPARE(device.curveTolerance(), 0.0);
    device.setShapeManager(&manager);
    MkAbstractGraphicsItem *fast = manager.addShape(ShapeType::Ellipse, QRectF(0, 0, 10, 5));
    fast->setPenId(2);
    // Pen 2 at 2000 mm/s is a step of 10, so the tolerance is half that, 5.
    QCOMPARE(device.curveTolerance(), 10.0 / 2);
    MkAbstractGraphicsItem *slow = manager.addShape(ShapeType::Ellipse, QRectF(0, 0, 10, 5));
    slow->setPenId(3);
    // Pen 3 at 500 mm/s is a step of 2.5, and the finer pen sets the tolerance.
    QCOMPARE(device.curveTolerance(), 2.5 / 2);
    // A selection is the job.
    fast->setSelected(true);
    QCOMPARE(device.curveTolerance(), 10.0 / 2);

    device.startMark();
    // startMark passes the job's tolerance on to the manager.
    QCOMPARE(manager.curveTolerance(), 10.0 / 2);
}

void tst_MkPathGeneration::sentPointsOfACurveFlattenedForTheStep_data()
{
    QTest::addColumn<int>("speed");
    QTest::newRow("500 mm/s") << 500;
    QTest::newRow("5000 mm/s") << 5000;
}

// A 10 x 5 mm ellipse flattened for its pen's step is sent about as close to
// the true ellipse as one flattened eight times finer, with fewer vertices
// (and so fewer dwells). Each sent point lies within (sqrt 2 + 1) steps and sqrt 2
// mark units of it: truncating a vertex to the step grid moves it less than
// a step on each axis, the chord lies within half a step, the raster within
// half a step, and the packet truncates each coordinate by less than a unit.
void tst_MkPathGeneration::sentPointsOfACurveFlattenedForTheStep()
{
    QFETCH(int, speed);
    MkGraphicsItemFactory::regist("Ellipse", MkEllipseItemFactory::getInstance());
    const double scale = MkCoord::getInstance()->screen2mark();
    // The number of mark units per millimetre.
    const double unitsPerMm = scale * MkCoord::getInstance()->mm2pix(1.0);
    MkShapeManager manager;
    manager.setScale(float(scale), float(scale));
    MkAbstractGraphicsItem *item = manager.addShape(ShapeType::Ellipse, QRectF(0, 0, 10, 5));
    const QRectF box = item->sceneBoundingRect();
    // Rescales the item to exactly 10 x 5 mm.
    item->scale(10 * MkCoord::getInstance()->mm2pix(1.0) / box.width(), 5 * MkCoord::getInstance()->mm2pix(1.0) / box.height());
    // Centres the item on the origin, matching the ellipse centre (0, 0) used for the distances
    // below.
    item->setPos(item->pos() - item->sceneBoundingRect().center());
    const double a = 5 * unitsPerMm;
    const double b = 2.5 * unitsPerMm;

    const double step = MkCoord::getInstance()->speed2ratio(speed);
    // Sets the flattening tolerance, counts the outline vertices and returns the largest distance
    // from any sent point to the true ellipse.
    auto farthest = [&](double tolerance, int *vertices) {
        manager.setCurveTolerance(tolerance);
        const QList<QPolygonF> outline = manager.getShapeLines().objects.value(0).outline;
        *vertices = 0;
        for (const QPolygonF &polygon : outline)
            *vertices += polygon.size();
        double worst = 0;
        for (const QPointF &p : MkSentPoints::ofOutline(outline, float(step), 0))
            worst = qMax(worst, MkSentPoints::fromEllipse(p, QPointF(0, 0), a, b));
        return worst;
    };
    int fineVertices = 0;
    int coarseVertices = 0;
    // An eighth of the step's tolerance gives the finer polygon used for comparison.
    const double fine = farthest(MkAbstractMarkDevice::curveToleranceFor(step) / 8, &fineVertices);
    const double coarse = farthest(MkAbstractMarkDevice::curveToleranceFor(step), &coarseVertices);
    const QString figures = QStringLiteral("%1 / %2 mark units, %3 / %4 vertices, step %5")
                                    .arg(coarse).arg(fine).arg(coarseVertices).arg(fineVertices).arg(step);
    // At 500 mm/s the step is 2.5, so every sent point must lie within about 6.04 + 1.41 = 7.45
    // mark units of the true ellipse.
    QVERIFY2(coarse <= (std::sqrt(2.0) + 1) * step + std::sqrt(2.0), qPrintable(figures));
    // The coarse flattening may be at most half a step worse than the fine one.
    QVERIFY2(coarse <= fine + step / 2, qPrintable(figures));
    QVERIFY2(coarseVertices < fineVertices, qPrintable(figures));
}

QTEST_MAIN(tst_MkPathGeneration)
#include "tst_MkPathGeneration.moc"
