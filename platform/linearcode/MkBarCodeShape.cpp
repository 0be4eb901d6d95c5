/*
 * A barcode drawing shape: it encodes its text through CBarCode with the settings in param, builds
 * one QPainterPath of bar rectangles and caption glyphs in millimetres, and hands that path to the
 * base shape for outline and hatch fill. Every change to the text or to param sets the update
 * flag, and paint rebuilds only while that flag is set. load and save carry the base record
 * followed by the six settings, which load range-checks.
 */
#include "MkBarCodeShape.h"

#include "CBarCode.h"
#include "MkLogging.h"
#include "MkShapeRecordCheck.h"

#include <QDataStream>
#include <QFont>
#include <QtMath>

MK_LOGGING_CATEGORY_NAMED("MkLinearCode.LogMkBarCodeShape")

namespace {

// Every size is clamped to the largest field a shape record allows.
const double kMaxExtent = MkShapeRecordCheck::maxExtentMm;
// PDF417 rows are this many modules high.
const int kPdfRowModules = 3;
// The text is laid out at this pixel size and scaled to its size in points.
const int kLayoutPixels = 100;
const double kMmPerPoint = 25.4 / 72.0;

double inRange(double value)
{
    // Non-finite sizes become 0, which buildPath then refuses to draw.
    if (!qIsFinite(value))
        return 0.0;
    return qBound(0.0, value, kMaxExtent);
}

bool isSize(double value)
{
    return qIsFinite(value) && value >= 0.0 && value <= kMaxExtent;
}

} // namespace

MkBarCodeShape::MkBarCodeShape()
{
    setShapeType(ShapeType::BarCode);
    storeText(QStringLiteral("123456"));
    setFixedText(QStringLiteral("123456"));
    // Bars are hatched along their length, finer than any beam.
    MkFillParam fill;
    fill.fillType = int(FillType::Line);
    fill.spac = 0.05;
    fill.angle = 90.0;
    fill.isEnableBorder = true;
    setFillParam(fill);
    setUpdate(1);
}

void MkBarCodeShape::setText(const QString &text)
{
    storeText(text);
    setUpdate(1);
}

MkBarCodeParam MkBarCodeShape::getParam() const
{
    return param;
}

void MkBarCodeShape::setParam(const MkBarCodeParam &value)
{
    // An out-of-range symbology keeps the current one, while the other settings are clamped and
    // taken.
    if (value.type >= Code128Auto && value.type <= Pdf417)
        param.type = value.type;
    param.displayText = value.displayText;
    param.reverse = value.reverse;
    param.moduleWidth = inRange(value.moduleWidth);
    param.height = inRange(value.height);
    param.fontSize = qBound(0, int(value.fontSize), MaxFontSize);
    setUpdate(1);
}

QString MkBarCodeShape::errorString() const
{
    return error;
}

const QPainterPath &MkBarCodeShape::codePath() const
{
    return path;
}

void MkBarCodeShape::paint()
{
    if (!isUpdate())
        return;
    setUpdate(0);
    path = buildPath();
    // Logs each distinct failure once: the same error on later repaints stays quiet until it
    // changes or clears.
    if (!error.isEmpty() && error != loggedError)
        qCWarning(lcMk).nospace().noquote() << "barcode " << getId() << " (\"" << text() << "\") not drawn: " << error;
    loggedError = error;
    // The base path and the cached path get the same result, and path2Lines and fill then work on
    // it.
    getPath() = path;
    path2Lines(true);
    fill();
}

QPainterPath MkBarCodeShape::buildPath()
{
    error.clear();
    const bool pdf = param.type == Pdf417;
    const QByteArray bytes = text().toUtf8();
    // Passes the UTF-8 bytes; CBarCode checks bytes, so a non-ASCII character counts as several.
    CBarCode code(std::string(bytes.constData(), size_t(bytes.size())), BARCODE_TYPE(param.type));
    CodeInfo info = code.GetCodeInfo();
    info.reverse = param.reverse;
    code.SetCodeInfo(info);
    const std::vector<std::vector<bool>> rows = code.CreateModuleRows();
    if (rows.empty()) {
        error = QString::fromStdString(code.GetErrorString());
        if (!code.GetErrorDetail().empty())
            qCDebug(lcMk).noquote() << "the encoder says:" << QString::fromStdString(code.GetErrorDetail());
        return QPainterPath();
    }
    const double module = param.moduleWidth;
    // PDF417 rows are three modules high, 1.05 mm at a 0.35 mm module, so for PDF417 param.height
    // only has to be above 0; linear codes take the full height.
    const double rowHeight = pdf ? kPdfRowModules * module : param.height;
    // Checked after encoding, so an encoding error is reported first.
    if (module <= 0.0 || param.height <= 0.0) {
        error = QStringLiteral("module width or height is 0");
        return QPainterPath();
    }
    // A reversed PDF417 symbol has its quiet zone above and below as well.
    const double band = pdf && param.reverse ? CBarCode::QuietZone * module : 0.0;
    const double width = double(rows.front().size()) * module;
    const double barsBottom = band + double(rows.size()) * rowHeight;
    // A 95-module EAN-13 at 0.35 mm, for example, is 33.25 mm wide.
    if (width > kMaxExtent || barsBottom + band > kMaxExtent) {
        error = QStringLiteral("symbol larger than any field");
        return QPainterPath();
    }

    QPainterPath bars;
    if (band > 0.0) {
        bars.addRect(QRectF(0, 0, width, band));
        bars.addRect(QRectF(0, barsBottom, width, band));
    }
    for (size_t y = 0; y < rows.size(); ++y) {
        const std::vector<bool> &row = rows[y];
        // Each run of dark modules becomes one rectangle rather than one per module.
        for (size_t x = 0; x < row.size();) {
            size_t end = x;
            while (end < row.size() && row[end] == row[x])
                ++end;
            if (row[x])
                bars.addRect(QRectF(double(x) * module, band + double(y) * rowHeight,
                                    double(end - x) * module, rowHeight));
            x = end;
        }
    }

    // PDF417 never gets a caption.
    if (param.displayText && param.fontSize > 0 && !pdf) {
        QFont font;
        font.setPixelSize(kLayoutPixels);
        QPainterPath glyphs;
        // Laid out at 100 px and scaled so those 100 px span the point size in millimetres: 10 pt
        // is about 3.53 mm, a scale of about 0.035.
        glyphs.addText(0, 0, font, QString::fromStdString(code.GetHumanText()));
        const QRectF box = glyphs.boundingRect();
        const double em = param.fontSize * kMmPerPoint;
        const double scale = em / kLayoutPixels;
        // The scale applies first; the translation then centres the text under the bars and sets
        // its top 0.2 em below them.
        const QTransform place = QTransform::fromScale(scale, scale)
                                 * QTransform::fromTranslate(width / 2.0 - box.center().x() * scale,
                                                             barsBottom + band + 0.2 * em - box.top() * scale);
        bars.addPath(place.map(glyphs));
    }
    return bars;
}

bool MkBarCodeShape::load(QDataStream &stream)
{
    // Reads the base record, then the settings in the order save writes them. A short stream, or
    // values out of range (which mark the stream corrupt), leave param untouched. Returns true in
    // every case, so callers learn of a failure only from the stream status.
    MkTextShapeBase::load(stream);
    qint32 type = 0;
    double moduleWidth = 0.0;
    double height = 0.0;
    qint32 fontSize = 0;
    bool displayText = false;
    bool reverse = false;
    stream >> type >> moduleWidth >> height >> fontSize >> displayText >> reverse;
    if (stream.status() != QDataStream::Ok)
        return true;
    if (type < Code128Auto || type > Pdf417 || !isSize(moduleWidth) || !isSize(height)
        || fontSize < 0 || fontSize > MaxFontSize) {
        qCWarning(lcMk) << "barcode record damaged: symbology or sizes out of range";
        stream.setStatus(QDataStream::ReadCorruptData);
        return true;
    }
    param.type = type;
    param.moduleWidth = moduleWidth;
    param.height = height;
    param.fontSize = fontSize;
    param.displayText = displayText;
    param.reverse = reverse;
    setUpdate(1);
    return true;
}

void MkBarCodeShape::save(QDataStream &stream) const
{
    // Writes the settings in the order load reads them; reserved is not stored.
    MkTextShapeBase::save(stream);
    stream << qint32(param.type) << param.moduleWidth << param.height << qint32(param.fontSize)
           << param.displayText << param.reverse;
}
