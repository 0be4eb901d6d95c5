/*
 * Tests MkPixmap, the image item. MkPixmapFactory::setPixmap hands a picture and a source
 * rectangle to the next item that MkGraphicsItemFactory::create("Pixmap") builds, and the item
 * turns the picture into dots that points returns in mark units. initTestCase writes the fixture
 * pictures with netpbm shell pipelines into a temporary folder that itemFrom then reads, so every
 * test depends on it having run. Dots are converted to scene pixels and compared with known
 * pixels, or with the scene as QGraphicsScene paints it after moves, resizes, turns and mirrors.
 * Size and format setters, document save and load of an empty picture, MkPixmapReader's header
 * checks and MkPixmapLoader's background decoding are checked as well.
 */
#include "MkCoord.h"
#include "MkGraphicsItemFactory.h"
#include "MkGraphicsScene.h"
#include "MkSceneScreenshot.h"
#include "MkPixmap.h"
#include "MkPixmapFactory.h"
#include "MkPixmapLoader.h"
#include "MkPixmapRaster.h"
#include "MkPixmapReader.h"
#include "MkPixmapShape.h"
#include "MkShapeManager.h"
#include "MkTestWait.h"
#include "PictureFiles.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Scene pixels of the dots, which come in mark units.
QVector<QPointF> scenePoints(const MkPixmap &item)
{
    // screen2mark is mark units per scene pixel, so each coordinate is divided by it.
    const double toMark = MkCoord::getInstance()->screen2mark();
    QVector<QPointF> points = item.points(0);
    for (QPointF &p : points)
        p /= toMark;
    return points;
}

QPointF centroid(const QVector<QPointF> &points)
{
    QPointF sum;
    for (const QPointF &p : points)
        sum += p;
    // An empty list gives the origin instead of dividing by zero.
    return points.isEmpty() ? QPointF() : sum / points.size();
}

// The scene as the canvas paints it, one image pixel a scene pixel: the
// centroid and count of its dark pixels, in scene coordinates.
QPointF shownCentroid(QGraphicsScene &scene, const QRectF &around, int *count)
{
    // Four pixels of margin on each side keep the edges of a turned picture inside the image.
    const QRect source = around.toAlignedRect().adjusted(-4, -4, 4, 4);
    QImage image(source.size(), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The source and target rectangles are the same size, so one image pixel is one scene pixel.
    scene.render(&painter, QRectF(image.rect()), source);
    // The painter is ended so the image is complete before its pixels are read.
    painter.end();
    QPointF sum;
    *count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A pixel counts as dark below grey 128, the same limit at which the binary format
            // marks a dot.
            if (qGray(image.pixel(x, y)) < 128) {
                // Each pixel is taken at its centre, like the dots.
                sum += QPointF(x + 0.5, y + 0.5);
                ++*count;
            }
        }
    }
    // The sum is relative to the image, so adding the top left corner of the source gives scene
    // coordinates. With no dark pixel, the origin is returned and count is 0.
    return *count ? source.topLeft() + sum / *count : QPointF();
}

} // namespace

// The image item: pictures of the editor's file types made into items, the
// dots each display format marks, where they lie once the item is moved,
// resized, turned or mirrored, and the editor's size range.
class tst_MkPixmap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editorFileTypesBecomeItems_data();
    void editorFileTypesBecomeItems();
    void pictureFeedsTheNextItemOnly();
    void binaryMarksExactlyTheDarkPixels();
    void grayAndSourceMarkTheDarknessAsDots_data();
    void grayAndSourceMarkTheDarknessAsDots();
    void transparentPartsMarkNothing_data();
    void transparentPartsMarkNothing();
    void dotsLieWhereThePictureShows_data();
    void dotsLieWhereThePictureShows();
    void widthAndHeightStayInTheEditorRange();
    void largePictureStartsScaledToFit();
    void emptyPictureShowsAFrameAndMarksNothing();
    void formatsShownOnTheCanvas();
    void theHeaderRefusesAPictureTooLargeToDecode();
    void anItemKeepsItsPixelsOnceInTheFormItMarksFrom();
    void theLoaderDecodesOffTheGuiThread();

private:
    // Runs a netpbm pipeline that writes the named file in the fixture folder.
    bool netpbm(const QString &pipeline, const QString &file);
    QString path(const QString &file) const { return m_dir.filePath(file); }
    MkPixmap *itemFrom(const QString &file);

    QTemporaryDir m_dir;
};

// The pipeline runs under sh -c with its output redirected into the file, inside the temporary
// folder.
bool tst_MkPixmap::netpbm(const QString &pipeline, const QString &file)
{
    QProcess shell;
    shell.setWorkingDirectory(m_dir.path());
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), pipeline + QStringLiteral(" > ") + file});
    // A pipeline that runs past 15 seconds or exits non-zero counts as failed, and its error
    // output is logged.
    if (!shell.waitForFinished(15000) || shell.exitCode() != 0) {
        qWarning() << pipeline << shell.readAllStandardError();
        return false;
    }
    return true;
}

void tst_MkPixmap::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Registering the factory lets create("Pixmap") build items for every test.
    MkGraphicsItemFactory::regist("Pixmap", MkPixmapFactory::getInstance());
    // Pictures written by netpbm (tools/debian-packages.txt), as the
    // operator's files come from other programs.
    QVERIFY(netpbm("printf 'P2 4 2 255 0 255 100 200 127 128 255 30\\n' | pnmtopng", "pattern.png"));
    // A 64 by 16 grey ramp from left to right, written the same way in each format below.
    QVERIFY(netpbm("pgmramp -lr 64 16 | pnmtojpeg", "ramp.jpg"));
    // The same JPEG under the other extension the editor accepts.
    QVERIFY(netpbm("pgmramp -lr 64 16 | pnmtojpeg", "ramp.jpeg"));
    QVERIFY(netpbm("pgmramp -lr 64 16 | ppmtobmp", "ramp.bmp"));
    QVERIFY(netpbm("pgmramp -lr 64 16 | pamtogif", "ramp.gif"));
    // The PBM has the same 64 by 16 size but is made directly as a bitmap, not from the ramp.
    QVERIFY(netpbm("pbmmake -gray 64 16", "ramp.pbm"));
    QVERIFY(netpbm("pgmramp -lr 64 16 | pnmtopng", "ramp.png"));
    // Uniform grey at three levels, 60 by 60 pixels each, named after the level.
    for (const char *level : {"0.1", "0.5", "0.8"})
        QVERIFY(netpbm(QStringLiteral("pgmmake %1 60 60 | pnmtopng").arg(level), QStringLiteral("gray%1.png").arg(level)));
    // Left half black made transparent, right half red (dark as grey).
    QVERIFY(netpbm("ppmmake black 10 10", "black.ppm"));
    // The red half is 10 by 10 and is joined to the right of the black one below.
    QVERIFY(netpbm("ppmmake red 10 10", "red.ppm"));
    // The result is 20 by 10, with the black left half made transparent.
    QVERIFY(netpbm("pamcat -lr black.ppm red.ppm | pamtopng -transparent=black", "half.png"));
    // A 6 by 6 block at (5, 3) of a 24 by 14 picture.
    QVERIFY(netpbm("pbmmake -black 6 6 | pnmpad -white -left 5 -top 3 -right 13 -bottom 5 | pnmtopng", "block.png"));
    // A 160 by 60 colour picture for the source format and the screenshots.
    QVERIFY(netpbm("ppmrainbow -width=160 -height=60 red yellow blue | pnmtopng", "rainbow.png"));
}

// The whole picture is handed over, and the caller owns the item this returns.
MkPixmap *tst_MkPixmap::itemFrom(const QString &file)
{
    const QPixmap pixmap(path(file));
    MkPixmapFactory::getInstance()->setPixmap(pixmap, pixmap.rect());
    return static_cast<MkPixmap *>(MkGraphicsItemFactory::create("Pixmap"));
}

void tst_MkPixmap::editorFileTypesBecomeItems_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file : {"ramp.png", "ramp.jpg", "ramp.jpeg", "ramp.bmp", "ramp.gif", "ramp.pbm"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void tst_MkPixmap::editorFileTypesBecomeItems()
{
    QFETCH(QString, file);
    QScopedPointer<MkPixmap> item(itemFrom(file));
    QVERIFY(item);
    QCOMPARE(item->type(), int(MkPixmap::Type));
    // The ramp is 64 by 16 pixels in every file type.
    QCOMPARE(item->picture().size(), QSize(64, 16));
    // One picture pixel to a scene pixel.
    QCOMPARE(item->boundingRect().size(), QSizeF(64, 16));
    // The dark part of the ramp gives dots.
    QVERIFY(!item->points(0).isEmpty());
}

void tst_MkPixmap::pictureFeedsTheNextItemOnly()
{
    const QPixmap ramp(path(QStringLiteral("ramp.png")));
    // Only the 20 by 10 rectangle at (8, 4) is taken into the item.
    MkPixmapFactory::getInstance()->setPixmap(ramp, QRect(8, 4, 20, 10));
    QScopedPointer<MkPixmap> cut(static_cast<MkPixmap *>(MkGraphicsItemFactory::create("Pixmap")));
    // Kept as grey levels on white, the form it marks from.
    QCOMPARE(cut->picture(), MkPixmapRaster::flattened(ramp.toImage().copy(8, 4, 20, 10), false));

    // A document load or an array copy creates the next one: it starts empty.
    QScopedPointer<MkPixmap> next(static_cast<MkPixmap *>(MkGraphicsItemFactory::create("Pixmap")));
    // The factory's picture serves one item only.
    QVERIFY(next->picture().isNull());
}

void tst_MkPixmap::binaryMarksExactlyTheDarkPixels()
{
    QScopedPointer<MkPixmap> item(itemFrom(QStringLiteral("pattern.png")));
    // The item is moved before the dots are read, so the dots follow its position.
    item->setPos(30, -20);
    item->setFormat(MkPixmap::Binary);
    // The grey levels 0 255 100 200 / 127 128 255 30: dots below 128, the
    // second row from right to left.
    const QVector<QPointF> expected = {{30.5, -19.5}, {32.5, -19.5}, {33.5, -18.5}, {30.5, -18.5}};
    // Row 0 has pixels 0 and 2 dark, with centres (30.5, -19.5) and (32.5, -19.5). Row 1 has
    // pixels 3 and 0 dark, in that order, with centres (33.5, -18.5) and (30.5, -18.5).
    const QVector<QPointF> dots = scenePoints(*item);
    QCOMPARE(dots.size(), expected.size());
    for (int i = 0; i < dots.size(); ++i)
        QVERIFY2(QLineF(dots.at(i), expected.at(i)).length() < 1e-6, qPrintable(QString::number(i)));
}

void tst_MkPixmap::grayAndSourceMarkTheDarknessAsDots_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("format");
    for (const char *level : {"0.1", "0.5", "0.8"}) {
        // Each grey level is tested in gray and in source format.
        QTest::newRow(QByteArray("gray, level ") + level) << QString::fromLatin1(level) << int(MkPixmap::Gray);
        QTest::newRow(QByteArray("source, level ") + level) << QString::fromLatin1(level) << int(MkPixmap::Source);
    }
}

void tst_MkPixmap::grayAndSourceMarkTheDarknessAsDots()
{
    QFETCH(QString, level);
    QFETCH(int, format);
    QScopedPointer<MkPixmap> item(itemFrom(QStringLiteral("gray%1.png").arg(level)));
    item->setFormat(format);
    // The share of cells with a dot should match the darkness. For level 0.1 that is about 0.9 of
    // the 3600 cells, within 0.02.
    const double darkness = 1.0 - level.toDouble();
    const double share = double(item->points(0).size()) / (60 * 60);
    QVERIFY2(qAbs(share - darkness) < 0.02, qPrintable(QStringLiteral("%1 of the cells marked").arg(share)));
}

void tst_MkPixmap::transparentPartsMarkNothing_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rightDots");
    // -1 leaves the count of dots unchecked; binary must mark each of the 100 red pixels.
    QTest::newRow("gray") << int(MkPixmap::Gray) << -1;
    QTest::newRow("binary") << int(MkPixmap::Binary) << 100;
    QTest::newRow("source") << int(MkPixmap::Source) << -1;
}

void tst_MkPixmap::transparentPartsMarkNothing()
{
    QFETCH(int, format);
    QFETCH(int, rightDots);
    QScopedPointer<MkPixmap> item(itemFrom(QStringLiteral("half.png")));
    item->setFormat(format);
    const QVector<QPointF> dots = scenePoints(*item);
    // The transparent half holds black pixels, yet counts as white.
    for (const QPointF &dot : dots)
        QVERIFY2(dot.x() > 10, qPrintable(QStringLiteral("dot at %1, %2").arg(dot.x()).arg(dot.y())));
    QVERIFY(!dots.isEmpty());
    if (rightDots >= 0)
        QCOMPARE(dots.size(), rightDots);
}

void tst_MkPixmap::dotsLieWhereThePictureShows_data()
{
    QTest::addColumn<QTransform>("change");
    QTest::newRow("moved only") << QTransform();
    QTest::newRow("frame resized") << QTransform::fromScale(2.5, 1.5);
    QTest::newRow("turned") << QTransform().rotate(30);
    QTest::newRow("mirrored") << QTransform::fromScale(-1, 1);
    QTest::newRow("turned and mirrored") << QTransform().rotate(-75).scale(1, -1);
}

void tst_MkPixmap::dotsLieWhereThePictureShows()
{
    QFETCH(QTransform, change);
    // The scene rectangle is large enough to paint the item wherever the change puts it.
    QGraphicsScene scene(-500, -500, 1000, 1000);
    // The scene takes the item, so it is not deleted here.
    MkPixmap *item = itemFrom(QStringLiteral("block.png"));
    item->setFormat(MkPixmap::Binary);
    scene.addItem(item);
    item->setPos(37, -12);
    // The change is composed with the item's transform, on top of the move.
    item->setTransformParam(item->getTransformParam() * change);

    int shown = 0;
    const QPointF shownAt = shownCentroid(scene, item->sceneBoundingRect(), &shown);
    const QVector<QPointF> dots = scenePoints(*item);
    // The 6 by 6 block is 36 pixels, and the change scales area by the absolute determinant.
    // Resizing by 2.5 and 1.5 gives 36 * 3.75 = 135, while a turn or a mirror keeps 36.
    const double area = 36 * qAbs(change.determinant());
    // Dots and painted dark pixels must each be within 15 percent of that area.
    QVERIFY2(qAbs(dots.size() - area) <= 0.15 * area, qPrintable(QString::number(dots.size())));
    QVERIFY2(qAbs(shown - area) <= 0.15 * area, qPrintable(QString::number(shown)));
    const QPointF markedAt = centroid(dots);
    // The centre of the dots must lie within one scene pixel of the centre of what the scene
    // paints.
    QVERIFY2(QLineF(markedAt, shownAt).length() < 1.0,
             qPrintable(QStringLiteral("marked at %1, %2; shown at %3, %4")
                            .arg(markedAt.x()).arg(markedAt.y()).arg(shownAt.x()).arg(shownAt.y())));
}

void tst_MkPixmap::widthAndHeightStayInTheEditorRange()
{
    QScopedPointer<MkPixmap> item(itemFrom(QStringLiteral("ramp.png")));
    // Only the width changes; the height stays 16.
    item->setWidth(250);
    QCOMPARE(item->boundingRect().size(), QSizeF(250, 16));
    item->setHeight(80);
    QCOMPARE(item->boundingRect().size(), QSizeF(250, 80));
    // One dot per scene pixel along the picture: the ramp's darker half.
    QVERIFY(qAbs(item->points(0).size() - 250 * 80 / 2) < 250 * 80 / 20);

    // 0, -3 and 2001 lie outside 1 to 2000, and each is refused with a warning.
    for (int value : {0, -3, 2001}) {
        // One expected warning is registered before each call that logs it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outside 1 to 2000")));
        item->setWidth(value);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outside 1 to 2000")));
        item->setHeight(value);
    }
    // Refused values leave the earlier 250 by 80 in place.
    QCOMPARE(item->boundingRect().size(), QSizeF(250, 80));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("format 3 unknown")));
    item->setFormat(3);
    // After the refused format, the item reads as Gray.
    QCOMPARE(item->format(), int(MkPixmap::Gray));
}

void tst_MkPixmap::largePictureStartsScaledToFit()
{
    QImage wide(3000, 1200, QImage::Format_RGB32);
    wide.fill(Qt::black);
    // 3000 by 1200 is wider than 2000 scene pixels, the top of the editor's range.
    MkPixmapFactory::getInstance()->setPixmap(QPixmap::fromImage(wide), wide.rect());
    QScopedPointer<MkPixmap> item(static_cast<MkPixmap *>(MkGraphicsItemFactory::create("Pixmap")));
    // The picture is scaled by 1.5 to fit, so 3000 becomes 2000 and 1200 becomes 800.
    QCOMPARE(item->boundingRect().size(), QSizeF(2000, 800));
    // The picture keeps all its pixels; only the frame is scaled.
    QCOMPARE(item->picture().size(), wide.size());
    // The picture is all black, so each of the 1,600,000 scene pixels gets a dot.
    QCOMPARE(item->points(0).size(), 2000 * 800);
}

void tst_MkPixmap::emptyPictureShowsAFrameAndMarksNothing()
{
    MkShapeManager document;
    // The file does not exist, so the pixmap is null and the rectangle empty.
    MkPixmapFactory::getInstance()->setPixmap(QPixmap(path(QStringLiteral("missing.png"))), QRect());
    auto *item = static_cast<MkPixmap *>(document.addShape(ShapeType::Pixmap, QRectF(0, 0, 10, 10)));
    QVERIFY(item->picture().isNull());
    // A null picture still gives a frame with a size.
    QVERIFY(!item->boundingRect().isEmpty());
    QVERIFY(item->points(0).isEmpty());
    const MkMarkObject frame = document.getShapeLines().objects.first();
    // The document's mark object for the item holds no outline and no fill lines.
    QVERIFY(frame.outline.isEmpty() && frame.fillLines.isEmpty());

    QByteArray saved;
    {
        QDataStream out(&saved, QIODevice::WriteOnly);
        document.save(out);
    }
    MkShapeManager reopened;
    QDataStream in(saved);
    // load returns false when it fails, which this check would catch.
    QVERIFY(reopened.load(in));
    const auto *loaded = dynamic_cast<MkPixmap *>(reopened.scene()->items().first());
    QVERIFY(loaded);
    QVERIFY(loaded->picture().isNull());
    // The reopened item keeps the same frame and still has no picture.
    QCOMPARE(loaded->boundingRect(), item->boundingRect());
}

void tst_MkPixmap::formatsShownOnTheCanvas()
{
    // Each format gets one screenshot holding the colour picture and the half-transparent one.
    const struct { int format; const char *name; } formats[] = {
        {MkPixmap::Gray, "image-gray"}, {MkPixmap::Binary, "image-binary"}, {MkPixmap::Source, "image-source"}};
    for (const auto &format : formats) {
        QGraphicsScene scene;
        MkPixmap *rainbow = itemFrom(QStringLiteral("rainbow.png"));
        rainbow->setFormat(format.format);
        scene.addItem(rainbow);
        MkPixmap *half = itemFrom(QStringLiteral("half.png"));
        half->setFormat(format.format);
        // The half item is placed below the rainbow and stretched to 60 by 30.
        half->setPos(0, 70);
        half->setWidth(60);
        half->setHeight(30);
        scene.addItem(half);
        QVERIFY2(saveSceneScreenshot(scene, QString::fromLatin1(format.name)), format.name);
    }
}

// 40000 x 40000 pixels would take 6 GB: the header alone refuses it, and
// reading it costs no memory to speak of.
void tst_MkPixmap::theHeaderRefusesAPictureTooLargeToDecode()
{
    QFile file(path(QStringLiteral("huge.png")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only a PNG header claiming 40000 by 40000 pixels is written, with no data for them.
    file.write(PictureFiles::pngClaiming(40000, 40000));
    file.close();
    // Peak memory is read before and after, to show that only the header was read.
    const double peakBefore = PictureFiles::peakMegabytes();

    const MkPixmapReader::Header header = MkPixmapReader::measure(file.fileName());
    QVERIFY(header.readable);
    QCOMPARE(header.size, QSize(40000, 40000));
    // At four bytes a pixel, 40000 * 40000 * 4 = 6,400,000,000 bytes.
    QCOMPARE(header.decodedBytes, qint64(40000) * 40000 * 4);
    QVERIFY(!MkPixmapReader::fits(header));
    QString error;
    QVERIFY(MkPixmapReader::read(file.fileName(), &error).isNull());
    // The reading is refused with a null image and the words "too large".
    QCOMPARE(error, QStringLiteral("too large"));
    QVERIFY2(PictureFiles::peakMegabytes() - peakBefore < 20,
             qPrintable(QStringLiteral("peak %1 MB").arg(PictureFiles::peakMegabytes())));

    // The largest picture a document holds still fits.
    QFile largest(path(QStringLiteral("largest.png")));
    QVERIFY(largest.open(QIODevice::WriteOnly));
    largest.write(PictureFiles::pngClaiming(MkPixmapShape::MaxSide, MkPixmapShape::MaxSide));
    largest.close();
    // MaxSide by MaxSide, the largest side a document holds, must pass the same check.
    QVERIFY(MkPixmapReader::fits(MkPixmapReader::measure(largest.fileName())));
}

// Grey levels on white are what every format marks from; the colours are
// kept, in their place, only while the picture is shown in source format.
void tst_MkPixmap::anItemKeepsItsPixelsOnceInTheFormItMarksFrom()
{
    QScopedPointer<MkPixmap> item(itemFrom(QStringLiteral("rainbow.png")));
    // A colour file is kept as grey levels.
    QCOMPARE(item->picture().format(), QImage::Format_Grayscale8);
    // The address of the grey pixels is kept to show that switching format does not copy them.
    const uchar *grey = item->picture().constBits();
    const QVector<QPointF> greyDots = item->points(0);
    item->setFormat(MkPixmap::Binary);
    QCOMPARE(item->picture().constBits(), grey);   // shown through the same bytes

    item->setFormat(MkPixmap::Source);
    // Source format shows the colours, in RGB32.
    QCOMPARE(item->picture().format(), QImage::Format_RGB32);
    QVERIFY(!item->picture().allGray());
    // The dots still come from the grey levels, the same as before.
    QCOMPARE(item->points(0), greyDots);

    item->setFormat(MkPixmap::Gray);
    QCOMPARE(item->picture().format(), QImage::Format_Grayscale8);
    // Back in gray, the picture and the dots are as they were.
    QCOMPARE(item->points(0), greyDots);

    // A grey picture stays grey in source format too.
    QScopedPointer<MkPixmap> ramp(itemFrom(QStringLiteral("ramp.png")));
    ramp->setFormat(MkPixmap::Source);
    // The ramp has no colour, so its picture stays grey in source format.
    QCOMPARE(ramp->picture().format(), QImage::Format_Grayscale8);
}

void tst_MkPixmap::theLoaderDecodesOffTheGuiThread()
{
    MkPixmapLoader loader;
    // The spy records every loaded signal, with argument 1 the picture and argument 2 the error
    // text.
    QSignalSpy loaded(&loader, &MkPixmapLoader::loaded);
    MkPixmapReader::Header header;
    // start fills in the header at once, before decoding.
    QVERIFY(loader.start(path(QStringLiteral("rainbow.png")), &header));
    QCOMPARE(header.size, QSize(160, 60));
    QVERIFY(loader.isBusy());
    // A second start while busy is refused.
    QVERIFY(!loader.start(path(QStringLiteral("ramp.png")), &header));
    QVERIFY(loaded.wait());
    QVERIFY(!loader.isBusy());
    const auto picture = loaded.first().at(1).value<MkPixmapPicture>();
    QCOMPARE(picture.pixels.size(), QSize(160, 60));
    // The rainbow is flagged as colour.
    QVERIFY(picture.colour);
    // The file's own PNG bytes are what a document stores.
    QFile file(path(QStringLiteral("rainbow.png")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The picture carries the file's bytes unchanged.
    QCOMPARE(picture.png, file.readAll());

    // A cancelled reading ends unseen.
    QVERIFY(loader.start(path(QStringLiteral("ramp.png")), &header));
    // Cancelling ends the reading without a signal.
    loader.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!loader.isBusy(), MkTestWait::LongMs);
    // There is still only the first signal.
    QCOMPARE(loaded.count(), 1);

    // A sound header over a broken body: the reading says so.
    QFile broken(path(QStringLiteral("broken.png")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(PictureFiles::pngClaiming(100, 100));
    broken.close();
    // The header is sound, so start succeeds, and the failure comes with the signal.
    QVERIFY(loader.start(broken.fileName(), &header));
    QVERIFY(loaded.wait());
    // A null picture and a non-empty error string mark a failed decoding.
    QVERIFY(loaded.last().at(1).value<MkPixmapPicture>().isNull());
    QVERIFY(!loaded.last().at(2).toString().isEmpty());
}

QTEST_MAIN(tst_MkPixmap)
#include "tst_MkPixmap.moc"
