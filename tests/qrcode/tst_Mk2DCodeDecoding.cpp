#include "MkShape2DCode.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const int kModulePixels = 6;
const int kQuietModules = 5;

// The code as a marking would show it: what the path covers is dark, or, for
// the inverted code, light on the dark ground of the symbol area.
QImage render(const MkShape2DCode &shape)
{
    const int w = shape.getModuleWidth();
    const bool reversal = shape.Get2DCodeParam().reversal;
    const double module = 10.0 / (reversal ? w + 2 : w);
    const double scale = kModulePixels / module;
    const int margin = kQuietModules * kModulePixels;
    const int side = qRound(10.0 * scale) + 2 * margin;

    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(margin, margin);
    painter.scale(scale, scale);
    if (reversal) {
        painter.fillRect(QRectF(shape.getModuleOffset(), QSizeF(w * module, w * module)), Qt::black);
        painter.fillPath(shape.getCodePath(), Qt::white);
    } else {
        painter.fillPath(shape.getCodePath(), Qt::black);
    }
    return image;
}

} // namespace

class tst_Mk2DCodeDecoding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decodersReadTheDrawnCode_data();
    void decodersReadTheDrawnCode();

private:
    QString decode(const QString &decoder, const QString &file);

    QTemporaryDir m_dir;
    QString m_zbarimg;
    QString m_dmtxread;
};

void tst_Mk2DCodeDecoding::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    m_dmtxread = QStandardPaths::findExecutable(QStringLiteral("dmtxread"));
    if (m_zbarimg.isEmpty())
        QFAIL("zbarimg not found: install zbar-tools (tools/install-deps.sh)");
    if (m_dmtxread.isEmpty())
        QFAIL("dmtxread not found: install dmtx-utils (tools/install-deps.sh)");
}

QString tst_Mk2DCodeDecoding::decode(const QString &decoder, const QString &file)
{
    QProcess process;
    if (decoder == m_zbarimg)
        process.start(decoder, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    else
        process.start(decoder, {QStringLiteral("-m"), QStringLiteral("5000"), QStringLiteral("-N1"), file});
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("<decoder timed out>");
    }
    QByteArray out = process.readAllStandardOutput();
    if (decoder == m_zbarimg && out.endsWith('\n'))
        out.chop(1);
    return QString::fromUtf8(out);
}

void tst_Mk2DCodeDecoding::decodersReadTheDrawnCode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("reversal");
    QTest::addColumn<QString>("text");

    const QString text = QStringLiteral(u"Z540 打标机 ✓ é-01");
    const char *modes[] = {"outline", "rectangles"};
    for (int mode = 0; mode <= 1; ++mode) {
        for (bool reversal : {false, true}) {
            const QByteArray suffix = QByteArray(modes[mode]) + (reversal ? ", inverted" : "");
            QTest::newRow("QR Code, " + suffix) << 0 << mode << reversal << text;
            QTest::newRow("Data Matrix, " + suffix) << 1 << mode << reversal << text;
        }
    }
    QTest::newRow("QR Code, ASCII, fixed mask and level")
        << 0 << 0 << false << QStringLiteral("https://example.com/Z540?lot=42");
}

void tst_Mk2DCodeDecoding::decodersReadTheDrawnCode()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(bool, reversal);
    QFETCH(QString, text);

    MkShape2DCode shape;
    shape.setText(text);
    Mk2DCodeParam param;
    param.type = type;
    param.mode = mode;
    param.reversal = reversal;
    if (QByteArray(QTest::currentDataTag()).contains("fixed mask")) {
        param.mask = 6;
        param.ecc = 4;
    }
    shape.Set2DCodeParam(param);
    QVERIFY(shape.getModuleWidth() > 0);

    const QString file = m_dir.filePath(QStringLiteral("code-%1-%2-%3.png").arg(type).arg(mode).arg(reversal));
    QVERIFY(render(shape).save(file));
    QCOMPARE(decode(type == 0 ? m_zbarimg : m_dmtxread, file), text);
}

QTEST_MAIN(tst_Mk2DCodeDecoding)
#include "tst_Mk2DCodeDecoding.moc"
