#ifndef MKCODEREADER_H
#define MKCODEREADER_H

// Reads codes back as a scanner would: linear codes with zbarimg (zbar-tools),
// PDF417 with the ZXing library (libzxing-dev).

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtMath>

#include <ZXing/ReadBarcode.h>

namespace MkCodeReader {

// The path filled black on white, scaled, with a white margin; inverted on
// request (a reversed code marks its spaces).
inline QImage render(const QPainterPath &path, double scale, int margin, bool invert = false)
{
    const QRectF box = path.boundingRect();
    const QSize size(qCeil(box.width() * scale) + 2 * margin, qCeil(box.height() * scale) + 2 * margin);
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(margin, margin);
    painter.scale(scale, scale);
    painter.translate(-box.topLeft());
    painter.fillPath(path, Qt::black);
    painter.end();
    if (invert)
        image.invertPixels();
    return image;
}

// zbarimg's reading, "CODE-128:text"; empty when it reads nothing.
inline QString zbar(const QImage &image)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    if (!image.save(file))
        return QStringLiteral("<image not saved>");
    const QString program = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (program.isEmpty())
        return QStringLiteral("<zbarimg not found: install zbar-tools>");
    QProcess process;
    process.start(program, {QStringLiteral("-q"), file});
    if (!process.waitForFinished(15000))
        return QStringLiteral("<zbarimg timed out>");
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// ZXing's PDF417 reading, the bytes as encoded; empty when it reads nothing.
inline QByteArray pdf417(const QImage &image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::PDF417);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                gray.bytesPerLine());
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return QByteArray();
    const ZXing::ByteArray &bytes = result.bytes();
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

} // namespace MkCodeReader

#endif // MKCODEREADER_H
