/*
 * Exercises MkGraphicsBarCodeItem as the editor and the marking use it. The lines of its shape
 * base are rendered by the helper marked and read back with zbar or the PDF417 reader, so what is
 * checked is what would be marked. Settings go in through setBarCodeParam, setBarCodeType,
 * setReverse or the "BarCode" property. They are compared after clamping, and again after a save
 * and load through the shape base and a QDataStream. Items placed in an MkShapeManager are checked
 * through its mark objects, both for refused texts and for a serial number that advances between
 * marks. initTestCase must register the parameter type and the "BarCode" factory before any item
 * is created by name.
 */
#include "MkBarCodeItemFactory.h"
#include "MkBarCodeShape.h"
#include "MkCodeReader.h"
#include "MkCoord.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkGraphicsItemFactory.h"
#include "MkSceneScreenshot.h"
#include "MkSerialNumberSource.h"
#include "MkShapeManager.h"
#include "MkShapeRecordCheck.h"
#include "MkStringSource.h"
#include "MkVariantText.h"

#include <QGraphicsScene>
#include <QtTest>

#include <limits>

namespace {

// Pixels per module in the pictures the decoders read.
const double kModulePixels = 3.0;

// What the item marks (its outline, hatched), as a decoder sees it.
QImage marked(const MkGraphicsBarCodeItem &item)
{
    // The module width is in millimetres and mm2pix turns it into scene pixels. Dividing 3 by that
    // scales the lines so that each module is 3 image pixels, whatever the width.
    const double module = MkCoord::getInstance()->mm2pix(item.BarCodeParam().moduleWidth);
    return MkCodeReader::render(item.getShapeBase()->getLines(), kModulePixels / module,
                                int(15 * kModulePixels), item.BarCodeParam().reverse);
}

// Only the type and reverse differ from a default MkBarCodeParam, so every other setting keeps its
// default.
MkBarCodeParam withType(int type, bool reverse = false)
{
    MkBarCodeParam param;
    param.type = type;
    param.reverse = reverse;
    return param;
}

} // namespace

// The barcode item: what a new one holds, what it marks for every
// symbology (read back by decoders), texts it refuses, the settings it
// keeps, variable text at each mark, and its factory.
class tst_MkGraphicsBarCodeItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newItemHolds123456InCode128();
    void everySymbologyDecodesFromWhatIsMarked_data();
    void everySymbologyDecodesFromWhatIsMarked();
    void pdf417DecodesFromWhatIsMarked();
    void refusedTextMarksNothingAndSaysWhy();
    void settingsAreKeptWithinWhatLoads_data();
    void settingsAreKeptWithinWhatLoads();
    void serialNumberMarkedTwiceDecodesToConsecutiveValues();
    void factoryRemembersItsLastItemUntilDeleted();
    void everySymbologyShownOnTheCanvas();
};

void tst_MkGraphicsBarCodeItem::initTestCase()
{
    // Registration lets MkBarCodeParam travel in QVariant, as the property and the data columns
    // need.
    qRegisterMetaType<MkBarCodeParam>("MkBarCodeParam");
    // Without this, MkGraphicsItemFactory::create("BarCode") cannot build a barcode item.
    MkGraphicsItemFactory::regist("BarCode", MkBarCodeItemFactory::getInstance());
}

void tst_MkGraphicsBarCodeItem::newItemHolds123456InCode128()
{
    MkGraphicsBarCodeItem item;
    QCOMPARE(item.text(), QStringLiteral("123456"));
    QCOMPARE(item.getFixedText(), QStringLiteral("123456"));
    QCOMPARE(item.BarCodeParam().type, int(Code128Auto));
    QCOMPARE(item.type(), int(MkGraphicsBarCodeItem::Type));
    // The default code must be between 20 and 30 mm wide; the width is printed if it is not.
    const double widthMm = MkCoord::getInstance()->pix2mm(item.boundingRect().width());
    QVERIFY2(widthMm >= 20 && widthMm <= 30, qPrintable(QString::number(widthMm)));
    QCOMPARE(MkCodeReader::zbar(marked(item)), QStringLiteral("CODE-128:123456"));

    // The editors reach the settings through the property "BarCode".
    MkBarCodeParam param = item.property("BarCode").value<MkBarCodeParam>();
    QCOMPARE(param, item.BarCodeParam());
    param.height = 4.0;
    // setProperty returns true when it writes a declared property.
    QVERIFY(item.setProperty("BarCode", QVariant::fromValue(param)));
    QCOMPARE(item.BarCodeParam().height, 4.0);
}

void tst_MkGraphicsBarCodeItem::everySymbologyDecodesFromWhatIsMarked_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reading");

    // Each reading is what zbar reports: the symbology name and the text.
    QTest::newRow("Code 128 auto") << int(Code128Auto) << false << "Z540-2026 a" << "CODE-128:Z540-2026 a";
    QTest::newRow("Code 128 A") << int(Code128A) << false << "LOT 42/A" << "CODE-128:LOT 42/A";
    QTest::newRow("Code 128 B") << int(Code128B) << false << "Lot 42 {b}" << "CODE-128:Lot 42 {b}";
    QTest::newRow("Code 128 C") << int(Code128C) << false << "20260042" << "CODE-128:20260042";
    QTest::newRow("Code 39") << int(Code39) << false << "Z540-42" << "CODE-39:Z540-42";
    QTest::newRow("Code 93") << int(Code93) << false << "Z540-93" << "CODE-93:Z540-93";
    // The item appends the check digit 7 to the 12 digits it is given.
    QTest::newRow("EAN-13, check digit added") << int(Ean13) << false << "590123412345" << "EAN-13:5901234123457";
    QTest::newRow("Code 128 reversed") << int(Code128Auto) << true << "Z540" << "CODE-128:Z540";
    // A full 13 digits with their check digit are marked as they stand, here inverted.
    QTest::newRow("EAN-13 reversed") << int(Ean13) << true << "4006381333931" << "EAN-13:4006381333931";
}

void tst_MkGraphicsBarCodeItem::everySymbologyDecodesFromWhatIsMarked()
{
    QFETCH(int, type);
    QFETCH(bool, reverse);
    QFETCH(QString, text);
    QFETCH(QString, reading);

    MkGraphicsBarCodeItem item;
    // The text is set before the settings; the PDF417 test sets them the other way round.
    item.setFixedText(text);
    item.setBarCodeParam(withType(type, reverse));
    // An empty error string means the code was drawn; it is printed otherwise.
    QVERIFY2(item.errorString().isEmpty(), qPrintable(item.errorString()));
    // Both the bars and the text are hatched when marked.
    QVERIFY(!item.getShapeBase()->getFillLines().isEmpty());
    QCOMPARE(MkCodeReader::zbar(marked(item)), reading);
}

void tst_MkGraphicsBarCodeItem::pdf417DecodesFromWhatIsMarked()
{
    MkGraphicsBarCodeItem item;
    item.setBarCodeParam(withType(Pdf417));
    item.setFixedText(QStringLiteral("Z540 lot 2026-0042"));
    QVERIFY2(item.errorString().isEmpty(), qPrintable(item.errorString()));
    QCOMPARE(MkCodeReader::pdf417(marked(item)), QByteArray("Z540 lot 2026-0042"));

    // setReverse alone inverts what is marked, and the text still decodes.
    item.setReverse(true);
    QCOMPARE(MkCodeReader::pdf417(marked(item)), QByteArray("Z540 lot 2026-0042"));
}

void tst_MkGraphicsBarCodeItem::refusedTextMarksNothingAndSaysWhy()
{
    MkShapeManager document;
    // addShape returns the base type, so the cast relies on ShapeType::BarCode making a barcode
    // item.
    auto *item = static_cast<MkGraphicsBarCodeItem *>(document.addShape(ShapeType::BarCode, QRectF(0, 0, 10, 10)));
    QVERIFY(item);
    item->setBarCodeType(Code128C);
    item->setFixedText(QStringLiteral("0042"));
    // The first mark object is this item, and a valid code gives it an outline.
    QVERIFY(!document.getShapeLines().objects.first().outline.isEmpty());

    // The last serial number must not be marked again under a new one.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("barcode 0 \\(\"00421\"\\) not drawn: .*even count of digits")));
    // Five digits are an odd count for set C.
    item->setFixedText(QStringLiteral("00421"));
    QVERIFY(item->errorString().contains(QStringLiteral("even count of digits")));
    const MkMarkObject object = document.getShapeLines().objects.first();
    // Neither outline nor fill lines remain for the refused text.
    QVERIFY(object.outline.isEmpty());
    QVERIFY(object.fillLines.isEmpty());
    // It still has a frame the operator can select.
    QVERIFY(!item->boundingRect().isEmpty());

    // A valid text brings the drawing back and clears the error.
    item->setFixedText(QStringLiteral("0043"));
    QVERIFY(item->errorString().isEmpty());
    QCOMPARE(MkCodeReader::zbar(marked(*item)), QStringLiteral("CODE-128:0043"));
}

void tst_MkGraphicsBarCodeItem::settingsAreKeptWithinWhatLoads_data()
{
    // given is what is set, kept is what the item must hold afterwards, and draws says whether it
    // still has lines.
    QTest::addColumn<MkBarCodeParam>("given");
    QTest::addColumn<MkBarCodeParam>("kept");
    QTest::addColumn<bool>("draws");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The largest extent a shape record may have, which bounds oversized lengths.
    const double field = MkShapeRecordCheck::maxExtentMm;
    auto param = [](int type, double module, double height, int font, bool text, bool reverse) {
        MkBarCodeParam p;
        p.type = type;
        p.moduleWidth = module;
        p.height = height;
        p.fontSize = font;
        p.displayText = text;
        p.reverse = reverse;
        return p;
    };
    // Values in range, with type 5 and reverse on, are kept unchanged.
    QTest::newRow("in range") << param(5, 0.2, 8, 12, false, true) << param(5, 0.2, 8, 12, false, true) << true;
    // A module width that is not a number becomes 0, and with no width nothing is drawn.
    QTest::newRow("not a number") << param(0, nan, 8, 10, true, false) << param(0, 0, 8, 10, true, false) << false;
    // An infinite height becomes 0, and the code is not drawn.
    QTest::newRow("infinite height") << param(0, 0.3, inf, 10, true, false) << param(0, 0.3, 0, 10, true, false) << false;
    QTest::newRow("negative size") << param(0, -1, 8, 10, true, false) << param(0, 0, 8, 10, true, false) << false;
    // A module width of 1e12 mm is cut to maxExtentMm, which is still too wide to draw.
    QTest::newRow("beyond any field") << param(0, 1e12, 8, 10, true, false) << param(0, field, 8, 10, true, false) << false;
    // A font size below 0 is raised to 0, and the bars are still drawn.
    QTest::newRow("font size below 0") << param(0, 0.3, 8, -5, true, false) << param(0, 0.3, 8, 0, true, false) << true;
    // Font sizes are capped at 1000.
    QTest::newRow("font size too large") << param(0, 0.3, 8, 5000, true, false) << param(0, 0.3, 8, 1000, true, false) << true;
    // Type 9 is replaced by type 0.
    QTest::newRow("unknown symbology kept out") << param(9, 0.3, 8, 10, true, false) << param(0, 0.3, 8, 10, true, false) << true;
    // So is a negative type.
    QTest::newRow("negative symbology kept out") << param(-1, 0.3, 8, 10, true, false) << param(0, 0.3, 8, 10, true, false) << true;
}

void tst_MkGraphicsBarCodeItem::settingsAreKeptWithinWhatLoads()
{
    QFETCH(MkBarCodeParam, given);
    QFETCH(MkBarCodeParam, kept);
    QFETCH(bool, draws);

    MkGraphicsBarCodeItem item;
    // A code that does not draw says so, here and once loaded.
    for (int i = 0; !draws && i < 2; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not drawn")));
    item.setBarCodeParam(given);
    QCOMPARE(item.BarCodeParam(), kept);
    // An item draws exactly when its shape base has lines.
    QCOMPARE(!item.getShapeBase()->getLines().isEmpty(), draws);

    // Whatever the setters keep, a document holds and gives back.
    QByteArray record;
    {
        // The stream ends with the block, before record is read.
        QDataStream out(&record, QIODevice::WriteOnly);
        item.getShapeBase()->save(out);
    }
    MkGraphicsBarCodeItem loaded;
    QDataStream in(record);
    loaded.load(in);
    // A load that read past the end or failed would leave a status other than Ok.
    QCOMPARE(in.status(), QDataStream::Ok);
    // The clamped values, not the given ones, are what the record carries back.
    QCOMPARE(loaded.BarCodeParam(), kept);
}

void tst_MkGraphicsBarCodeItem::serialNumberMarkedTwiceDecodesToConsecutiveValues()
{
    MkShapeManager document;
    auto *item = static_cast<MkGraphicsBarCodeItem *>(document.addShape(ShapeType::BarCode, QRectF(0, 0, 10, 10)));
    // Once enabled, variable text takes the place of the fixed text.
    item->setEnableVariantText(true);
    auto *prefix = new MkStringSource;
    prefix->setText(QStringLiteral("SN"));
    // Sources are appended in order, so the text is the prefix followed by the serial number.
    item->getVariantText()->addSource(prefix);
    auto *serial = new MkSerialNumberSource;
    // The serial counts from 41 up to 9999.
    serial->setBegin(41);
    serial->setEnd(9999);
    item->getVariantText()->addSource(serial);

    QStringList readings;
    for (int mark = 0; mark < 2; ++mark) {
        // What the device does at each mark: the text advances, then the
        // document becomes the mark graph.
        static_cast<MkTextShapeBase *>(item->getShapeBase())->fromVariantTextUpdateText();
        // The first mark object holds the outline of the barcode after the update.
        const MkMarkObject object = document.getShapeLines().objects.first();
        QPainterPath path;
        for (const QPolygonF &polygon : object.outline)
            path.addPolygon(polygon);
        // The outline is in the document's mark units, so the module width in pixels is multiplied
        // by the document's horizontal scale before the render scale is worked out.
        const auto scale = document.getScale();
        const double module = MkCoord::getInstance()->mm2pix(item->BarCodeParam().moduleWidth) * scale.first;
        // 45 pixels are 15 modules of 3 pixels.
        readings << MkCodeReader::zbar(MkCodeReader::render(path, kModulePixels / module, 45));
    }
    // The serial advances at the first mark too, starting from its begin value, so the two marks
    // read SN41 and SN42.
    QCOMPARE(readings, (QStringList{"CODE-128:SN41", "CODE-128:SN42"}));
}

void tst_MkGraphicsBarCodeItem::factoryRemembersItsLastItemUntilDeleted()
{
    MkBarCodeItemFactory *factory = MkBarCodeItemFactory::getInstance();
    MkAbstractGraphicsItem *first = MkGraphicsItemFactory::create("BarCode");
    MkAbstractGraphicsItem *second = MkGraphicsItemFactory::create("BarCode");
    QVERIFY(dynamic_cast<MkGraphicsBarCodeItem *>(second));
    // The factory holds the last item it created, not the first.
    QCOMPARE(factory->item(), second);
    delete second;
    // Deleting that item clears the factory's pointer, even though the first item is still alive.
    QCOMPARE(factory->item(), nullptr);
    // The first item was not the factory's item when it was deleted, so there is nothing to clear.
    delete first;
}

void tst_MkGraphicsBarCodeItem::everySymbologyShownOnTheCanvas()
{
    const struct { int type; bool reverse; const char *text; const char *name; } codes[] = {
        {Code128Auto, false, "Z540-2026", "barcode-128-auto"},
        {Code128A, false, "LOT 42", "barcode-128-a"},
        {Code128B, false, "Lot 42 b", "barcode-128-b"},
        {Code128C, false, "20260042", "barcode-128-c"},
        {Code39, false, "Z540-42", "barcode-39"},
        {Code93, false, "Z540-93", "barcode-93"},
        {Ean13, false, "590123412345", "barcode-ean13"},
        {Pdf417, false, "Z540 lot 2026-0042", "barcode-pdf417"},
        {Code128Auto, true, "Z540", "barcode-128-reversed"},
    };
    for (const auto &code : codes) {
        QGraphicsScene scene;
        // The scene takes the item and deletes it when the scene is destroyed at the end of each
        // pass.
        auto *item = new MkGraphicsBarCodeItem;
        item->setFixedText(QString::fromLatin1(code.text));
        item->setBarCodeParam(withType(code.type, code.reverse));
        scene.addItem(item);
        // One picture per symbology is saved, named after the row; a failed save names the code.
        QVERIFY2(saveSceneScreenshot(scene, QString::fromLatin1(code.name)), code.name);
    }
}

QTEST_MAIN(tst_MkGraphicsBarCodeItem)
#include "tst_MkGraphicsBarCodeItem.moc"
