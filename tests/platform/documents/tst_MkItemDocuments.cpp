/*
 * Checks that documents holding image and barcode items save into a QDataStream and load back into
 * a fresh MkShapeManager with the same pictures, parameters, texts, mark geometry and bytes.
 * Damaged documents are built from real saved ones: barcode fields are overwritten at fixed
 * offsets from the stream's end, and image records are reassembled from the saved head plus a
 * chosen format, length and PNG bytes. Each damaged input must make load fail with a warning
 * naming the reason and leave no shapes behind. A third test replays stored fuzz inputs, requiring
 * quick handling and that whatever loads also survives a save and reload. cleanup empties the
 * MkVariantTextManager singleton between tests.
 */
#include "MkGraphicsBarCodeItem.h"
#include "MkGraphicsScene.h"
#include "MkPixmap.h"
#include "MkPixmapFactory.h"
#include "MkPixmapRaster.h"
#include "MkSerialNumberSource.h"
#include "MkShapeManager.h"
#include "MkStringSource.h"
#include "MkTextShapeBase.h"
#include "MkTestProgramItemTypes.h"
#include "MkThreadCpuTimer.h"
#include "MkVariantText.h"
#include "MkVariantTextManager.h"
#include "StreamBytes.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QtTest>

#include <limits>

namespace {

// Serialises the whole document through MkShapeManager::save into a fresh byte array.
QByteArray saved(MkShapeManager &document)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    document.save(out);
    return bytes;
}

// PNG encoding used both as expected record tails and as image payloads.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A transparent image with an opaque rectangle and an overlapping half-transparent one, so
// flattening onto white changes some pixels and not others.
QImage picture()
{
    QImage image(40, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(4, 4, 20, 10, Qt::darkBlue);
    painter.fillRect(20, 10, 16, 12, QColor(200, 120, 0, 160));
    return image;
}

// Ascending stacking order returns items of equal z in insertion order, which lets the tests index
// them in the order they were added.
template <typename Item> QList<Item *> itemsOf(MkShapeManager &document)
{
    QList<Item *> found;
    const QList<QGraphicsItem *> items = document.scene()->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        if (auto *typed = dynamic_cast<Item *>(item))
            found.append(typed);
    }
    return found;
}

// Where a field of the last item's record lies, counted from the stream's end.
enum Patch {
    // The fields lie back to back before two trailing bytes: the qint32 type at 26 to 22, the
    // double module width at 22 to 14, the double bar height at 14 to 6, and the qint32 font size
    // at 6 to 2; this only holds for a document whose last item is a barcode saved as in the data
    // function.
    BarCodeType = 26,
    ModuleWidth = 22,
    BarHeight = 14,
    FontSize = 6,
};

} // namespace

// Documents holding image and barcode items: they reopen as they were saved,
// and damaged records of either are refused whole.
class tst_MkItemDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void imagesAndBarcodesReopenAsSaved();
    void damagedRecordsAreRefused_data();
    void damagedRecordsAreRefused();
    void inputsThatOnceBrokeTheLoaderAreHandledQuickly();
};

void tst_MkItemDocuments::initTestCase()
{
    // Registers every item type so load can create pixmap and barcode items from their records.
    registerProgramItemTypes();
}

void tst_MkItemDocuments::cleanup()
{
    // Runs after each test, since loaded barcodes leave variant texts in the shared manager.
    MkVariantTextManager::getInstance()->deleteAll();
}

void tst_MkItemDocuments::imagesAndBarcodesReopenAsSaved()
{
    MkShapeManager document;
    MkPixmapFactory::getInstance()->setPixmap(QPixmap::fromImage(picture()), QRect());
    auto *image = static_cast<MkPixmap *>(document.addShape(ShapeType::Pixmap, QRectF(10, 20, 10, 10)));
    // Non-default format, pen and a rotated, mirrored transform make the round trip check more
    // than default values.
    image->setFormat(MkPixmap::Source);
    image->setPenId(3);
    image->setTransformParam(QTransform().rotate(20).scale(1.5, -1));
    document.addShape(ShapeType::Pixmap, QRectF(60, 0, 10, 10)); // no picture

    auto *fixed = static_cast<MkGraphicsBarCodeItem *>(document.addShape(ShapeType::BarCode, QRectF(0, 50, 10, 10)));
    fixed->setFixedText(QStringLiteral("590123412345"));
    MkBarCodeParam param = fixed->BarCodeParam();
    param.type = Ean13;
    param.reverse = true;
    param.fontSize = 12;
    param.moduleWidth = 0.25;
    fixed->setBarCodeParam(param);

    auto *variable = static_cast<MkGraphicsBarCodeItem *>(document.addShape(ShapeType::BarCode, QRectF(0, 80, 10, 10)));
    variable->setEnableVariantText(true);
    // The variable barcode's text joins the fixed prefix and a serial running from 7 to 99, so
    // after one update it reads SN-7.
    auto *prefix = new MkStringSource;
    prefix->setText(QStringLiteral("SN-"));
    variable->getVariantText()->addSource(prefix);
    auto *serial = new MkSerialNumberSource;
    serial->setBegin(7);
    serial->setEnd(99);
    variable->getVariantText()->addSource(serial);
    static_cast<MkTextShapeBase *>(variable->getShapeBase())->fromVariantTextUpdateText();
    variable->setBarCodeType(Code128B);

    // The bytes are saved once and loaded twice, because advancing the first reopened serial would
    // change that copy.
    const QByteArray bytes = saved(document);
    MkShapeManager reopened;
    QDataStream in(bytes);
    QVERIFY(reopened.load(in));

    const QList<MkPixmap *> images = itemsOf<MkPixmap>(reopened);
    QCOMPARE(images.size(), 2);
    // Shown in source format, the picture keeps its colours, on white.
    QCOMPARE(images.at(0)->picture(), MkPixmapRaster::flattened(picture(), true));
    QCOMPARE(images.at(0)->format(), int(MkPixmap::Source));
    QCOMPARE(images.at(0)->getPenId(), 3);
    // Comparing points(0) checks that the transform survived, not only the rectangle.
    QCOMPARE(images.at(0)->points(0), image->points(0));
    QVERIFY(images.at(1)->picture().isNull());

    const QList<MkGraphicsBarCodeItem *> codes = itemsOf<MkGraphicsBarCodeItem>(reopened);
    QCOMPARE(codes.size(), 2);
    QCOMPARE(codes.at(0)->BarCodeParam(), fixed->BarCodeParam());
    QCOMPARE(codes.at(0)->text(), QStringLiteral("590123412345"));
    QCOMPARE(codes.at(1)->text(), QStringLiteral("SN-7"));
    QVERIFY(codes.at(1)->getVariantText());
    // The serial number goes on from where it was.
    static_cast<MkTextShapeBase *>(codes.at(1)->getShapeBase())->fromVariantTextUpdateText();
    QCOMPARE(codes.at(1)->text(), QStringLiteral("SN-8"));

    // Everything marks as before.
    MkShapeManager again;
    QDataStream second(bytes);
    QVERIFY(again.load(second));
    // The mark geometry of every object, outline and fill lines, must equal that of the document
    // before saving.
    const MkMarkGraph before = document.getShapeLines();
    const MkMarkGraph after = again.getShapeLines();
    QCOMPARE(after.objects.size(), before.objects.size());
    for (int i = 0; i < before.objects.size(); ++i) {
        QCOMPARE(after.objects.at(i).outline, before.objects.at(i).outline);
        QCOMPARE(after.objects.at(i).fillLines, before.objects.at(i).fillLines);
    }
    // Saving the reloaded document must reproduce the original bytes exactly, so nothing is lost
    // or added by a round trip.
    QCOMPARE(saved(again), bytes);
}

void tst_MkItemDocuments::damagedRecordsAreRefused_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("why");

    // One barcode, last in the stream, then one image.
    QByteArray barcode;
    {
        MkShapeManager document;
        document.addShape(ShapeType::BarCode, QRectF(0, 0, 10, 10));
        barcode = saved(document);
    }
    auto patchedBarcode = [&barcode](Patch field, const QByteArray &value) {
        QByteArray bytes = barcode;
        // Overwrites value.size() bytes starting field bytes before the end; for FontSize, the
        // four bytes of a qint32 at size minus 6.
        bytes.replace(bytes.size() - int(field), value.size(), value);
        return bytes;
    };
    using StreamBytes::bytesOf;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("unknown symbology") << patchedBarcode(BarCodeType, bytesOf(qint32(8))) << "barcode record damaged";
    QTest::newRow("negative symbology") << patchedBarcode(BarCodeType, bytesOf(qint32(-1))) << "barcode record damaged";
    QTest::newRow("negative module width") << patchedBarcode(ModuleWidth, bytesOf(-0.5)) << "barcode record damaged";
    QTest::newRow("module width not a number") << patchedBarcode(ModuleWidth, bytesOf(nan)) << "barcode record damaged";
    QTest::newRow("height beyond any field") << patchedBarcode(BarHeight, bytesOf(1e6)) << "barcode record damaged";
    QTest::newRow("font size too large") << patchedBarcode(FontSize, bytesOf(qint32(1001))) << "barcode record damaged";
    QTest::newRow("negative font size") << patchedBarcode(FontSize, bytesOf(qint32(-1))) << "barcode record damaged";
    // Dropping the last 3 bytes cuts the record itself, which gives a general item warning rather
    // than a barcode one.
    QTest::newRow("barcode record cut short") << barcode.left(barcode.size() - 3) << "item record damaged";

    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::black);
    const QByteArray smallPng = png(small);
    QByteArray head;
    {
        MkShapeManager document;
        MkPixmapFactory::getInstance()->setPixmap(QPixmap::fromImage(small), QRect());
        document.addShape(ShapeType::Pixmap, QRectF(0, 0, 10, 10));
        const QByteArray bytes = saved(document);
        // The PNG bytes must be the stream's tail for the head slicing below to be right.
        QVERIFY(bytes.endsWith(smallPng));
        // Everything before the format, the length and the PNG bytes.
        head = bytes.left(bytes.size() - smallPng.size() - 8);
    }
    // Reassembles the image record from parts, letting the stated length disagree with the picture
    // that follows.
    auto image = [&head](qint32 format, quint32 length, const QByteArray &picture) {
        return head + bytesOf(format) + bytesOf(length) + picture;
    };
    // 9000 by 1 pixels is over the 8192-pixel side limit while the PNG itself stays small.
    QImage wide(9000, 1, QImage::Format_Mono);
    wide.fill(1);
    QByteArray notPng = smallPng;
    // Overwriting the start of the PNG signature leaves bytes that no PNG reader accepts.
    notPng.replace(0, 8, "GIF89a\0\0");
    {
        // The record put together again from its parts loads.
        MkShapeManager intact;
        // Checks that reassembly alone yields a loadable record, so each refusal below comes from
        // the one changed part.
        QDataStream in(image(0, smallPng.size(), smallPng));
        QVERIFY(intact.load(in));
    }
    QTest::newRow("unknown display format") << image(3, smallPng.size(), smallPng) << "unknown display format";
    // The length is refused before any picture bytes are read, although only the small PNG
    // follows.
    QTest::newRow("picture over 64 MB") << image(0, 64 * 1024 * 1024 + 1, smallPng) << "larger than a document may hold";
    QTest::newRow("picture beyond the stream") << image(0, smallPng.size() + 1, smallPng) << "picture cut short";
    QTest::newRow("bytes that are no PNG") << image(0, notPng.size(), notPng) << "picture not readable";
    // Length and bytes agree here, so only the decoder can notice the missing last 20 bytes.
    QTest::newRow("PNG cut short") << image(0, smallPng.size() - 20, smallPng.left(smallPng.size() - 20)) << "picture not readable";
    QTest::newRow("picture over 8192 pixels a side") << image(0, png(wide).size(), png(wide)) << "picture size out of range";
}

void tst_MkItemDocuments::damagedRecordsAreRefused()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, why);
    MkShapeManager reopened;
    QDataStream in(document);
    // The cut-short barcode gives no reason text matched here, so only its final warning is
    // expected.
    if (why != QLatin1String("item record damaged"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(why));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("document not loaded")));
    QVERIFY(!reopened.load(in));
    // Refusal is whole: no item from the damaged document may remain.
    QVERIFY(reopened.getShapeList().isEmpty());
}

// The loader fuzz target's regressions, with every item type registered.
void tst_MkItemDocuments::inputsThatOnceBrokeTheLoaderAreHandledQuickly()
{
    // MK_SOURCE_DIR must be defined by the build as the source tree's path.
    const QDir folder(QStringLiteral(MK_SOURCE_DIR "/fuzz/sld/regressions"));
    const QStringList names = folder.entryList(QDir::Files);
    // An empty or missing folder would let the loop pass without testing anything.
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Measures this thread's CPU time, so other load on the machine counts less against the
        // 2000 ms limit per input.
        MkThreadCpuTimer work;
        MkShapeManager document;
        QDataStream in(file.readAll());
        // An input may be refused; if it loads, what it saves must load again.
        if (document.load(in)) {
            MkShapeManager again;
            QDataStream second(saved(document));
            QVERIFY2(again.load(second), qPrintable(name));
        }
        QVERIFY2(work.elapsedMs() < 2000, qPrintable(name));
        // Cleared for each input, because cleanup only runs after the whole test.
        MkVariantTextManager::getInstance()->deleteAll();
    }
}

// A full application is needed because the tests create QPixmap objects.
QTEST_MAIN(tst_MkItemDocuments)
#include "tst_MkItemDocuments.moc"
