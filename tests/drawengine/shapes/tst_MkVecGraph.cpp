/*
 * Checks MkVecGraph, a shape that reads pen-up and pen-down moves from a .plt file named by
 * setImagePath into a graph of polylines, and draws the outline of the text "null" when it has
 * nothing to show. Each test writes a small file into a temporary folder, loads it, then inspects
 * the graph's subpath polygons, the error string, the painted outline or the saved bytes. A file
 * is read when the path is set and again when a saved shape is loaded, but not when a shape is
 * copied. A read sets isUpdate and paint() clears it.
 */
#include "MkCoord.h"
#include "MkMessageLog.h"
#include "MkVecGraph.h"

#include <QtTest>

namespace {

QList<QPolygonF> graphPolygons(const MkVecGraph &shape)
{
    // One polygon per subpath of the graph, so each polyline begun by a pen-up shows as its own
    // entry.
    return shape.getGraph().toSubpathPolygons();
}

QByteArray saved(const MkShapeBase &shape)
{
    // Qt_5_9 is fixed here and in the expected stream built in
    // recordKeepsShapeAndPathAndRereadsTheFile, so the two byte arrays can be compared.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_9);
    shape.save(stream);
    return bytes;
}

} // namespace

class tst_MkVecGraph : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so files from one test stay on disk; names are reused and
    // overwritten with Truncate.
    QTemporaryDir folder;

    QString writePlt(const QString &name, const QByteArray &content)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // On failure the empty path is returned, and setImagePath with an empty path reads nothing
        // and reports no error, so the test then fails on its own checks rather than here.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(content);
        return path;
    }

    // Outline of the "null" placeholder, for comparison.
    static QPainterPath nullOutline()
    {
        MkVecGraph empty;
        // The placeholder outline exists only after paint(), so every test that compares against
        // it paints its own shape first.
        empty.paint();
        return empty.getLines();
    }

private slots:
    void init()
    {
        // Runs before each test function and releases the shared MkCoord instance, so mm2pix
        // results do not depend on what earlier tests did.
        MkCoord::release();
    }

    void newDrawingShowsNull()
    {
        MkVecGraph shape;
        QCOMPARE(shape.getShapeType(), ShapeType::VecGraph);
        // A new shape has a 100 by 100 rect and isUpdate set, so its first paint() draws the
        // placeholder.
        QCOMPARE(shape.getRect(), QRectF(0, 0, 100, 100));
        QVERIFY(shape.isUpdate());
        shape.paint();
        QVERIFY(!shape.getLines().isEmpty());   // the text "null"
        QVERIFY(shape.getImagePath().isEmpty());
    }

    void polylineIsNormalisedTo20UnitsAndFlipped()
    {
        MkVecGraph shape;
        shape.setImagePath(writePlt(QStringLiteral("l.plt"), "IN;\nPU0 0;\nPD100 0;\nPD100 50;\n"));
        QVERIFY(shape.getErrorString().isEmpty());
        const QList<QPolygonF> polygons = graphPolygons(shape);
        QCOMPARE(polygons.size(), 1);
        // The drawing spans 100 by 50 units; the height of 50 becomes 20, so every coordinate is
        // scaled by 0.4 and x 100 lands at 40. y is flipped: y 0 becomes 20 and y 50 becomes 0.
        QCOMPARE(polygons.first(), QPolygonF(QVector<QPointF>{ QPointF(0, 20), QPointF(40, 20), QPointF(40, 0) }));
        QVERIFY(shape.isUpdate());
        shape.paint();
        const QRectF bounds = shape.controlPointRect();
        // The painted outline is 40 by 20 after mm2pix, so graph units are taken as millimetres.
        QCOMPARE(bounds.height(), MkCoord::getInstance()->mm2pix(20));
        QCOMPARE(bounds.width(), MkCoord::getInstance()->mm2pix(40));
    }

    void penUpStartsANewPolyline()
    {
        MkVecGraph shape;
        shape.setImagePath(writePlt(QStringLiteral("two.plt"),
                                    "PU0 0;PD10 0;\nPD10 10;\nPU20 0;\nPD30 0;\nPD30 10;\n"));
        const QList<QPolygonF> polygons = graphPolygons(shape);
        QCOMPARE(polygons.size(), 2);
        QCOMPARE(polygons.at(0).size(), 3);   // two commands on the first line
        QCOMPARE(polygons.at(1).size(), 3);
    }

    void coordinatesAreSplitAtBlanksAndCommas_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("points");
        // Each row gives the total number of points over all polylines; "PD" with no numbers and
        // the control bytes add none.
        QTest::newRow("comma separates") << QByteArray("PU10,20;\nPD5 5;\nPD5 9;\n") << 3;
        QTest::newRow("no semicolon") << QByteArray("PU1 2\r\nPD3 4\r\n") << 2;
        QTest::newRow("lower case") << QByteArray("pu1 2;\nPD3 4;\nPD3 8;\n") << 3;
        QTest::newRow("control bytes between commands") << QByteArray("\x01\x02\nPD\nPU1 2;\nPD3 4;\n\x1a") << 2;
    }

    void coordinatesAreSplitAtBlanksAndCommas()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, points);
        MkVecGraph shape;
        shape.setImagePath(writePlt(QStringLiteral("c.plt"), content));
        int count = 0;
        for (const QPolygonF &polygon : graphPolygons(shape))
            count += polygon.size();
        QCOMPARE(count, points);
    }

    void lineEndsAreNotPartOfTheLastCoordinate()
    {
        MkVecGraph shape;
        shape.setImagePath(writePlt(QStringLiteral("n.plt"), "PU0 0\nPD0 10\nPD7 10\n"));
        const QPolygonF polyline = graphPolygons(shape).first();
        // The height of 10 becomes 20, a factor of 2, so x 7 becomes 14; a newline counted into
        // the last number would break this.
        QCOMPARE(polyline, QPolygonF(QVector<QPointF>{ QPointF(0, 20), QPointF(0, 0), QPointF(14, 0) }));
    }

    void flatDrawingHasAFiniteScale()
    {
        MkVecGraph shape;
        shape.setImagePath(writePlt(QStringLiteral("flat.plt"), "PU0 5;\nPD50 5;\n"));
        const QList<QPolygonF> polygons = graphPolygons(shape);
        QCOMPARE(polygons.size(), 1);
        // With zero height the width is scaled instead: 50 units become 20, and no division by the
        // zero height makes the rect infinite.
        QCOMPARE(polygons.first(), QPolygonF(QVector<QPointF>{ QPointF(0, 0), QPointF(20, 0) }));
        shape.paint();
        QVERIFY(qIsFinite(shape.controlPointRect().width()));

        MkVecGraph dot;
        // A single pen-up gives no line, so the shape warns and falls back to the placeholder.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no lines")));
        dot.setImagePath(writePlt(QStringLiteral("dot.plt"), "PU3 4;\n"));
        dot.paint();
        QCOMPARE(dot.getLines(), nullOutline());
    }

    void unusableFilesShowNull_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("no pen moves") << QByteArray("IN;SP1;\n") << true;
        QTest::newRow("pen moves without coordinates") << QByteArray("PU;\nPD;\n") << true;
        QTest::newRow("binary") << QByteArray("\xff\xfe\x00\x01PQ\x00", 7) << true;
        // A CI command after valid pen moves still makes the whole file unusable.
        QTest::newRow("a command not followed") << QByteArray("PU0 0;\nPD10 10;\nCI5;\n") << true;
    }

    void unusableFilesShowNull()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        const QString path = exists ? writePlt(QStringLiteral("bad.plt"), content)
                                    : folder.filePath(QStringLiteral("missing.plt"));
        MkVecGraph shape;
        // The missing file logs no message mentioning bad.plt, so only rows with a written file
        // expect that warning.
        if (exists)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("bad.plt")));
        shape.setImagePath(path);
        // The path is kept even when reading fails.
        QCOMPARE(shape.getImagePath(), path);
        QVERIFY(!shape.getErrorString().isEmpty());
        QVERIFY(shape.getGraph().isEmpty());
        shape.paint();
        QCOMPARE(shape.getLines(), nullOutline());
    }

    void devicesAndFoldersAreNotRead_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("endless device") << QStringLiteral("/dev/zero");
        QTest::newRow("folder") << QDir::tempPath();
    }

    void devicesAndFoldersAreNotRead()
    {
        QFETCH(QString, path);
        MkVecGraph shape;
        // Both paths are refused before any read, which is why /dev/zero, whose content never
        // ends, lets the test finish.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a .plt file")));
        shape.setImagePath(path);
        QVERIFY(!shape.getErrorString().isEmpty());
        shape.paint();
        QCOMPARE(shape.getLines(), nullOutline());
    }

    void doublePenUpDropsTheLonePoint()
    {
        MkVecGraph shape;
        shape.setImagePath(writePlt(QStringLiteral("pu.plt"), "PU0 0;\nPU10 10;\nPD20 10;\nPD20 20;\n"));
        const QList<QPolygonF> polygons = graphPolygons(shape);
        QCOMPARE(polygons.size(), 1);
        // The first pen-up point is dropped and takes no part in the scaling: the remaining points
        // span 10 units, are doubled, and (10,10) becomes the origin, flipped to (0,20).
        QCOMPARE(polygons.first(), QPolygonF(QVector<QPointF>{ QPointF(0, 20), QPointF(20, 20), QPointF(20, 0) }));
    }

    void pathsWithoutAFileReadNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no path (a drawing made by its factory)") << QString();
        QTest::newRow("plain .plt") << QStringLiteral(".PLT");
    }

    void pathsWithoutAFileReadNothing()
    {
        QFETCH(QString, path);
        MkVecGraph shape;
        // Painting first clears isUpdate, so the check after setImagePath shows that these paths
        // trigger no read at all.
        shape.paint();
        // The log is created after paint() so only messages from setImagePath are collected.
        MkMessageLog log;
        shape.setImagePath(path);
        QCOMPARE(shape.getImagePath(), path);
        QVERIFY(!shape.isUpdate());
        QVERIFY(shape.getErrorString().isEmpty());
        QCOMPARE(log.all(), QStringList());
    }

    void aMissingFileLogsItsErrorPlainly()
    {
        MkVecGraph shape;
        MkMessageLog log;
        shape.setImagePath(folder.filePath(QStringLiteral("missing.plt")));
        // The message must match exactly, including the category prefix; on failure every logged
        // message is printed.
        QVERIFY2(log.all().contains(QStringLiteral("Z540.LogMkVecGraph: file open failed... No such file or directory")),
                 qPrintable(log.all().join(QLatin1Char('\n'))));
    }

    void recordKeepsShapeAndPathAndRereadsTheFile()
    {
        const QString path = writePlt(QStringLiteral("r.plt"), "PU0 0;\nPD100 0;\nPD100 50;\n");
        MkVecGraph shape;
        shape.setImagePath(path);
        MkFillParam fill;
        fill.fillType = int(FillType::Line);
        fill.spac = 1;
        shape.setFillParam(fill);
        shape.setPenId(6);
        shape.setId(3);
        shape.setTransformParam(QTransform::fromScale(2, 2));

        const QByteArray bytes = saved(shape);
        QByteArray base;
        {
            QDataStream stream(&base, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_5_9);
            // save() must be the base record followed by only the path, with no graph data.
            shape.MkShapeBase::save(stream);
            stream << path;
        }
        QCOMPARE(bytes, base);

        // The file changes: the loaded shape reads the new content.
        writePlt(QStringLiteral("r.plt"), "PU0 0;\nPD0 10;\n");
        MkVecGraph back;
        QDataStream stream(bytes);
        stream.setVersion(QDataStream::Qt_5_9);
        QVERIFY(back.load(stream));
        QCOMPARE(stream.status(), QDataStream::Ok);
        QCOMPARE(back.getImagePath(), path);
        QCOMPARE(back.getPenId(), 6);
        QCOMPARE(back.getId(), 3);
        QVERIFY(back.getFillParam() == fill);
        QCOMPARE(back.getTransformParam(), QTransform::fromScale(2, 2));
        // The loaded shape re-read the changed file: PD0 10 spans 10 units, doubled to 20 and
        // flipped.
        QCOMPARE(graphPolygons(back).first(), QPolygonF(QVector<QPointF>{ QPointF(0, 20), QPointF(0, 0) }));
    }

    void copiesKeepTheGraphWithoutReading()
    {
        const QString path = writePlt(QStringLiteral("copy.plt"), "PU0 0;\nPD100 0;\nPD100 50;\n");
        MkVecGraph shape;
        shape.setImagePath(path);
        // Removing the file shows that the copy takes the graph from the source and does not read
        // the path.
        QFile::remove(path);
        MkVecGraph copy(shape);
        QCOMPARE(copy.getGraph(), shape.getGraph());
        QCOMPARE(copy.getImagePath(), path);
        copy.paint();
        QVERIFY(copy.getLines() != nullOutline());
    }
};

QTEST_MAIN(tst_MkVecGraph)
#include "tst_MkVecGraph.moc"
