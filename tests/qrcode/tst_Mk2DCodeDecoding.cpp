/*
 * Checks that every drawn 2D code reads back as its text when given to an independent decoder:
 * zbarimg for QR Code, dmtxread for Data Matrix, and ZXing in-process for Aztec Code. render
 * rasterises the shape's code path into a grayscale image with a white quiet zone. decode hands
 * that image to the decoder named by the data row. The test then compares the decoded bytes, read
 * as UTF-8, with the text the shape was given. initTestCase fails the whole run, rather than
 * skipping it, when either program or ZXing is absent. The external decoders read PNG files saved
 * in the test's temporary directory.
 */
#include "MkShape2DCode.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#ifdef MK_HAVE_ZXING
#define ZX_USE_UTF8 // the bytes are read, not the text
#include <ZXing/ReadBarcode.h>
#endif

namespace {

// Each module is drawn this many pixels wide.
const int kModulePixels = 6;
// The white quiet zone is this many modules wide on every side and is applied as a pixel margin.
const int kQuietModules = 5;

// The Symbology values are the Mk2DCodeParam::type numbers used in these rows; type 2 is not
// exercised here.
enum Decoder { Zbar, Dmtx, ZXingAztec };
enum Symbology { QRCode = 0, DataMatrix = 1, Aztec = 3 };

// The code as a marking would show it: what the path covers is dark, or, for
// the inverted code, light on the dark ground of the symbol area.
QImage render(const MkShape2DCode &shape)
{
    const int w = shape.getModuleWidth();
    const bool reversal = shape.Get2DCodeParam().reversal;
    // The code path spans 10 drawing units. For the inverted code that span holds w + 2 modules,
    // so w = 21 gives 10/23 units per module. The dark ground then covers only the w modules that
    // start at getModuleOffset.
    const double module = 10.0 / (reversal ? w + 2 : w);
    // The scale makes one module kModulePixels pixels. For example, w = 21 without reversal gives
    // module = 10/21 and scale = 12.6, so the symbol is qRound(126) = 126 px and the image is 126
    // + 2 * 30 = 186 px square.
    const double scale = kModulePixels / module;
    const int margin = kQuietModules * kModulePixels;
    const int side = qRound(10.0 * scale) + 2 * margin;

    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    // With antialiasing off, every pixel is pure black or white, so the decoders get hard module
    // edges instead of grey seams between neighbouring modules.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(margin, margin);
    painter.scale(scale, scale);
    // The symbol area is painted black first and the path is then cut out in white, so the modules
    // the path covers come out light.
    if (reversal) {
        painter.fillRect(QRectF(shape.getModuleOffset(), QSizeF(w * module, w * module)), Qt::black);
        painter.fillPath(shape.getCodePath(), Qt::white);
    } else {
        painter.fillPath(shape.getCodePath(), Qt::black);
    }
    return image;
}

} // namespace

// Each data row encodes one text with one symbology, mode and inversion, renders it, and decodes
// it.
class tst_Mk2DCodeDecoding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decodersReadTheDrawnCode_data();
    void decodersReadTheDrawnCode();

private:
    QByteArray runDecoder(const QString &program, const QStringList &arguments);
    QByteArray decode(Decoder decoder, const QImage &image);

    // This directory holds the PNG files the external decoders read; QTemporaryDir removes it when
    // the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_zbarimg;
    QString m_dmtxread;
};

void tst_Mk2DCodeDecoding::initTestCase()
{
    // The external decoders can only read files, so a usable temporary directory is a precondition
    // for every row.
    QVERIFY(m_dir.isValid());
    m_zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    m_dmtxread = QStandardPaths::findExecutable(QStringLiteral("dmtxread"));
    // A missing tool fails the test instead of skipping it, so a machine without the decoders
    // cannot pass silently.
    if (m_zbarimg.isEmpty())
        QFAIL("zbarimg not found: install zbar-tools (tools/install-deps.sh)");
    if (m_dmtxread.isEmpty())
        QFAIL("dmtxread not found: install dmtx-utils (tools/install-deps.sh)");
#ifndef MK_HAVE_ZXING
    QFAIL("ZXing not found at configure time: install libzxing-dev (tools/install-deps.sh)");
#endif
}

// Returns only the program's standard output; standard error is not read.
QByteArray tst_Mk2DCodeDecoding::runDecoder(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // After 15 s the process is killed and reaped, and a marker is returned that equals no row's
    // text. The comparison then fails with a readable value instead of hanging.
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        return QByteArrayLiteral("<decoder timed out>");
    }
    return process.readAllStandardOutput();
}

QByteArray tst_Mk2DCodeDecoding::decode(Decoder decoder, const QImage &image)
{
    if (decoder == ZXingAztec) {
#ifdef MK_HAVE_ZXING
        // The formats are limited to Aztec so ZXing cannot report some other symbol found in the
        // image.
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::Aztec);
        // The image is Format_Grayscale8, so its bits map straight onto Lum. bytesPerLine is
        // passed as the stride because QImage pads each row to four bytes.
        const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                                    ZXing::ImageFormat::Lum, image.bytesPerLine());
        const ZXing::Result result = ZXing::ReadBarcode(view, hints);
        if (!result.isValid())
            return QByteArray();
        // The raw bytes are returned, so the UTF-8 check covers what the symbol stores rather than
        // ZXing's own text conversion.
        const ZXing::ByteArray &bytes = result.bytes();
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
#else
        // This branch gives an empty result, but initTestCase has already failed the run when
        // ZXing is absent.
        return QByteArray();
#endif
    }

    // Each file is named after the data tag, so every row writes its own image.
    const QString file = m_dir.filePath(QStringLiteral("%1.png").arg(QTest::currentDataTag()));
    if (!image.save(file))
        return QByteArrayLiteral("<image not saved>");
    if (decoder == Zbar) {
        // With --raw, zbarimg prints only the data and no symbology prefix, and -q suppresses its
        // scan summary. The one trailing newline it adds is chopped.
        QByteArray out = runDecoder(m_zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
        if (out.endsWith('\n'))
            out.chop(1);
        return out;
    }
    // For dmtxread, -m 5000 limits the scan to 5000 ms and -N1 stops after the first symbol found.
    return runDecoder(m_dmtxread, {QStringLiteral("-m"), QStringLiteral("5000"), QStringLiteral("-N1"), file});
}

void tst_Mk2DCodeDecoding::decodersReadTheDrawnCode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("decoder");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("reversal");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("ecc");
    QTest::addColumn<QString>("text");

    // The text mixes ASCII, CJK characters, a symbol and an accented letter, so the round trip
    // covers multi-byte UTF-8.
    const QString text = QStringLiteral(u"Z540 打标机 ✓ é-01");
    const struct { Symbology type; Decoder decoder; const char *name; } codes[] = {
        {QRCode, Zbar, "QR Code"},
        {DataMatrix, Dmtx, "Data Matrix"},
        {Aztec, ZXingAztec, "Aztec Code"},
    };
    const char *modes[] = {"outline", "rectangles"};
    // Three codes, two modes (0 outline, 1 rectangles) and two inversions give 12 rows, each with
    // mask 0 and ecc 0.
    for (const auto &code : codes) {
        for (int mode = 0; mode <= 1; ++mode) {
            for (bool reversal : {false, true}) {
                const QByteArray tag = QByteArray(code.name) + ", " + modes[mode] + (reversal ? ", inverted" : "");
                QTest::newRow(tag) << int(code.type) << int(code.decoder) << mode << reversal << 0 << 0 << text;
            }
        }
    }
    // Two more rows pin mask 6 and ecc 4 for QR Code and ecc 4 for Aztec Code, making 14 rows in
    // all.
    QTest::newRow("QR Code, chosen mask and level")
        << int(QRCode) << int(Zbar) << 0 << false << 6 << 4 << QStringLiteral("https://example.com/Z540?lot=42");
    QTest::newRow("Aztec Code, level 4") << int(Aztec) << int(ZXingAztec) << 0 << false << 0 << 4 << text;
}

void tst_Mk2DCodeDecoding::decodersReadTheDrawnCode()
{
    QFETCH(int, type);
    QFETCH(int, decoder);
    QFETCH(int, mode);
    QFETCH(bool, reversal);
    QFETCH(int, mask);
    QFETCH(int, ecc);
    QFETCH(QString, text);

    MkShape2DCode shape;
    shape.setText(text);
    Mk2DCodeParam param;
    param.type = type;
    param.mode = mode;
    param.reversal = reversal;
    param.mask = mask;
    param.ecc = ecc;
    shape.Set2DCodeParam(param);
    // A module width of zero means nothing was encoded. Checking it here makes the failure point
    // at encoding rather than decoding.
    QVERIFY(shape.getModuleWidth() > 0);

    QCOMPARE(QString::fromUtf8(decode(Decoder(decoder), render(shape))), text);
}

QTEST_MAIN(tst_Mk2DCodeDecoding)
#include "tst_Mk2DCodeDecoding.moc"
