/*
 * Shape of a 2D code that holds the text, the Mk2DCodeParam settings, an encoder for the chosen
 * type and the path drawn from the modules. When an update is due, paint calls CreatePath, which
 * goes through Create2dCode. That builds the encoder on demand and re-encodes only after the text,
 * type, mask, ecc or version changed. The modules are then drawn as a traced outline, rectangles,
 * ellipses, points or line runs, scaled into a box of 10 units. A failed encoding leaves an empty
 * path and a reason in encodeFailure. load, save and splicedRecord carry the text, path, offset
 * and settings in one fixed field order.
 */
#include "MkShape2DCode.h"

#include "MkAztecCode.h"
#include "MkContourTracer.h"
#include "MkDataMatrix.h"
#include "MkDataStreamUtil.h"
#include "MkDotCode.h"
#include "MkHanXinCode.h"
#include "MkLogging.h"
#include "MkQRCode.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QPolygonF>

#include <ctime>

MK_LOGGING_CATEGORY_NAMED("MkQRCodeLib.LogMkShape2DCode")

namespace {
// Side of the square box that the symbol is scaled into, in path units.
const double kBoxSize = 10.0;
// Length of the short stroke drawn for each dot in point mode.
const double kPointLength = 0.05;
// The editor offers multiples up to 99 in each direction.
const qint64 kMaxModuleParts = 99 * 99;
}

// There is no encoder until the first build; Create2dCode makes one whenever code is null and
// marks it dirty itself.
MkShape2DCode::MkShape2DCode()
    : codeTypeChanged(false)
    , codeDirty(false)
    , reservedFlag(true)
    , code(nullptr)
    , codeText(QStringLiteral("text"))
{
}

// The copy shares no encoder: code starts null and dirty, so the first build encodes the copied
// text anew.
MkShape2DCode::MkShape2DCode(const MkShape2DCode &other)
    : MkTextShapeBase(other)
    , codeTypeChanged(false)
    , codeDirty(true)
    , reservedFlag(true)
    , code(nullptr)
    , codeText(other.codeText)
    , param(other.param)
{
}

// Drops its own encoder, path and offset, takes the other shape's text and settings, and flags an
// update so that the next paint encodes again.
MkShape2DCode &MkShape2DCode::operator=(const MkShape2DCode &other)
{
    if (this != &other) {
        MkTextShapeBase::operator=(other);
        delete code;
        code = nullptr;
        codeTypeChanged = false;
        codeDirty = true;
        reservedFlag = true;
        codeText = other.codeText;
        encodeFailure = Mk2DCode::Failure::None;
        codePath = QPainterPath();
        moduleOffset = QPointF();
        param = other.param;
        setUpdate(1);
    }
    return *this;
}

MkShape2DCode::~MkShape2DCode()
{
    delete code;
}

QString MkShape2DCode::text() const
{
    return codeText;
}

// Marks the symbol stale and flags an update; the encoding waits for the next paint.
void MkShape2DCode::setText(const QString &text)
{
    codeText = text;
    codeDirty = true;
    setUpdate(1);
}

// Rebuilds only when an update is flagged. The base path is replaced by the code path and passed
// to path2Lines, then filled except in point and line modes.
void MkShape2DCode::paint()
{
    if (!isUpdate())
        return;
    // Cleared before the rebuild, so a further paint with no new update does nothing.
    setUpdate(0);
    const std::clock_t start = std::clock();

    QPainterPath &path = getPath();
    path = QPainterPath();
    codePath = CreatePath();
    path.addPath(codePath);
    path2Lines(true);
    // Points and line runs are marked as they are, never hatched.
    if (param.mode != 3 && param.mode != 4)
        fill();

    qCDebug(lcMk) << "2dCodeTime:" << static_cast<long>(std::clock() - start);
}

// Reads the base record, then the shape's own fields only while the stream is good. It returns
// true in every case, so callers have to check the stream status.
bool MkShape2DCode::load(QDataStream &stream)
{
    MkTextShapeBase::load(stream);
    // A damaged text record may leave the stream mid-field: read no further.
    if (stream.status() == QDataStream::Ok)
        loadOwn(stream);
    return true;
}

// Reads the own fields in saveOwn's order into locals that start with defined values. del is
// raised to at least 0 and every other setting is taken as read; checkParam is left to the
// callers.
bool MkShape2DCode::loadOwn(QDataStream &stream)
{
    qint32 del = 0, ecc = 0, mask = 0, mode = 0, type = 0, version = 0, xMultiple = 1, yMultiple = 1;
    double ratio = 1.0;
    bool reversal = false;
    stream >> codeText >> reservedFlag;
    // A refused path stops reading and leaves the remaining fields as they were.
    if (!readCodePath(stream))
        return false;
    stream >> moduleOffset >> codeTypeChanged;
    stream >> del >> ecc >> mask >> mode >> ratio >> reversal >> type >> version >> xMultiple >> yMultiple;
    param.del = qMax(0, int(del));
    param.ecc = ecc;
    param.mask = mask;
    param.mode = mode;
    param.ratio = ratio;
    param.reversal = reversal;
    param.type = type;
    param.version = version;
    param.xMultiple = xMultiple;
    param.yMultiple = yMultiple;

    // The next build makes an encoder of the loaded symbology.
    delete code;
    code = nullptr;
    codeDirty = true;
    // False if any read on the way failed.
    return stream.status() == QDataStream::Ok;
}

// On a seekable device, peeks at the path's element count and checks that the device still holds
// that many bytes. It then seeks back, so the path reader starts at the count. On a sequential
// device only the stream status is checked.
bool MkShape2DCode::readCodePath(QDataStream &stream)
{
    // A damaged element count must not make the path reader fill memory with
    // elements that the stream does not hold; neither may a count read after
    // the stream went wrong.
    if (stream.status() != QDataStream::Ok)
        return false;
    QIODevice *device = stream.device();
    if (device && !device->isSequential()) {
        const qint64 start = device->pos();
        qint32 count = 0;
        stream >> count;
        // Each element takes 20 bytes and 8 follow the elements, so a count of 3 needs 68 bytes; a
        // count of 0 needs none beyond the count.
        const qint64 elementBytes = 4 + 8 + 8; // type, x, y
        const qint64 trailerBytes = 4 + 4;     // current subpath start, fill rule
        const qint64 needed = count > 0 ? qint64(count) * elementBytes + trailerBytes : 0;
        if (stream.status() != QDataStream::Ok || count < 0 || device->size() - device->pos() < needed) {
            stream.setStatus(QDataStream::ReadCorruptData);
            return false;
        }
        device->seek(start);
    }
    stream >> codePath;
    return stream.status() == QDataStream::Ok;
}

// Writes the base record, then the own fields, in the order load reads them.
void MkShape2DCode::save(QDataStream &stream) const
{
    MkTextShapeBase::save(stream);
    saveOwn(stream);
}

// Returns the base class's splice of the variable text. When a shown text is given, the own fields
// that follow are read into a scratch shape, its path is rebuilt for that text, and the fields are
// written back in place with every later byte kept.
QByteArray MkShape2DCode::splicedRecord(const QByteArray &record, const RecordParts &parts,
                                        const QByteArray &variantText, const std::optional<QString> &shown) const
{
    const QByteArray text = MkTextShapeBase::splicedRecord(record, parts, variantText, std::nullopt);
    if (!shown)
        return text;
    // The own fields follow the variable text, as read, as save writes them
    // once the code is made for shown; a record whose own fields do not
    // read stays as it is (the reader refuses it).
    const int own = int(parts.variantEnd) + text.size() - record.size();
    QBuffer buffer;
    buffer.setData(text);
    if (!buffer.open(QIODevice::ReadOnly) || !buffer.seek(own))
        return text;
    QDataStream in(&buffer);
    MkDataStreamUtil::setStreamVersion(in);
    MkShape2DCode made;
    // A record whose own fields fail to read, or whose multiples or ratio are refused, stays as
    // the base splice left it.
    if (!made.loadOwn(in) || checkParam(made.param))
        return text;
    const int end = int(buffer.pos());
    made.codeText = *shown;
    // CreatePath encodes with the loaded settings and also sets moduleOffset, which is saved
    // below.
    made.codePath = made.CreatePath();
    QByteArray result = text.left(own);
    {
        QDataStream out(&result, QIODevice::Append);
        MkDataStreamUtil::setStreamVersion(out);
        made.saveOwn(out);
    }
    // Appends the bytes that followed the old own fields.
    result.append(text.constData() + end, text.size() - end);
    return result;
}

void MkShape2DCode::saveOwn(QDataStream &stream) const
{
    stream << codeText << reservedFlag << codePath << moduleOffset << codeTypeChanged;
    // The parameters in the alphabetical order of their names.
    stream << qint32(param.del) << qint32(param.ecc) << qint32(param.mask) << qint32(param.mode)
           << param.ratio << param.reversal << qint32(param.type) << qint32(param.version)
           << qint32(param.xMultiple) << qint32(param.yMultiple);
}

// Returns the reason a parameter set must be refused, or null. Multiples below 1 count as 1, and a
// product above 99 * 99 = 9801 (such as 100 by 99) is refused. A NaN, infinite or negative ratio
// is refused too.
const char *MkShape2DCode::checkParam(const Mk2DCodeParam &param)
{
    if (qint64(qMax(1, param.xMultiple)) * qMax(1, param.yMultiple) > kMaxModuleParts)
        return "module multiples out of range";
    if (!qIsFinite(param.ratio) || param.ratio < 0.0)
        return "module ratio out of range";
    return nullptr;
}

Mk2DCodeParam MkShape2DCode::Get2DCodeParam() const
{
    return param;
}

// Copies every field but marks the encoding stale only when the type, mask, ecc or version
// changes; a change of type also forces a new encoder. Then it clamps out-of-range values, encodes
// and repaints at once.
void MkShape2DCode::Set2DCodeParam(const Mk2DCodeParam &p)
{
    param.del = p.del;
    param.yMultiple = p.yMultiple;
    param.xMultiple = p.xMultiple;
    if (p.type != param.type) {
        param.type = p.type;
        codeTypeChanged = true;
        codeDirty = true;
    }
    param.reversal = p.reversal;
    param.ratio = p.ratio;
    if (p.mask != param.mask) {
        param.mask = p.mask;
        codeDirty = true;
    }
    if (p.ecc != param.ecc) {
        param.ecc = p.ecc;
        codeDirty = true;
    }
    if (p.version != param.version) {
        param.version = p.version;
        codeDirty = true;
    }
    param.mode = p.mode;

    if (p.yMultiple < 1)
        param.yMultiple = 1;
    if (p.xMultiple < 1)
        param.xMultiple = 1;
    if (p.del < 0)
        param.del = 0;
    if (p.mode < 0 || p.mode > 4)
        param.mode = 0;
    // A negative ratio becomes 0.1, the editor's minimum.
    if (p.ratio < 0.0)
        param.ratio = 0.1;

    // Encode first, so that the blank square is held to the symbol it blanks.
    Create2dCode();
    clampBlankSquare();

    setUpdate(1);
    paint();
}

const QPainterPath &MkShape2DCode::getCodePath() const
{
    return codePath;
}

QPointF MkShape2DCode::getModuleOffset() const
{
    return moduleOffset;
}

// Returns 0 when there is no encoder or the last encoding failed, so callers can treat both cases
// as no symbol.
int MkShape2DCode::getModuleWidth() const
{
    return code && encodeFailure == Mk2DCode::Failure::None ? code->GetWidth() : 0;
}

int MkShape2DCode::getModuleHeight() const
{
    return code && encodeFailure == Mk2DCode::Failure::None ? code->GetHeight() : 0;
}

QString MkShape2DCode::getEncodeError() const
{
    // Worded when asked, in the interface's language of the moment.
    return encodeFailure == Mk2DCode::Failure::None ? QString() : failureText(encodeFailure);
}

// Keeps the blank square at least 2 modules smaller than the symbol's longer side: on a 21-module
// code, del 25 becomes 19. With no symbol standing, del is left alone.
void MkShape2DCode::clampBlankSquare()
{
    if (getModuleWidth() <= 0)
        return;
    const int limit = qMax(0, qMax(code->GetWidth(), code->GetHeight()) - 2);
    if (param.del > limit)
        param.del = limit;
}

// Words a failure for the user; invalid data mentions GS1 only for type 2.
QString MkShape2DCode::failureText(Mk2DCode::Failure failure) const
{
    switch (failure) {
    case Mk2DCode::Failure::NoText:
        return QCoreApplication::translate("MkShape2DCode", "there is no text");
    case Mk2DCode::Failure::TooLong:
        return QCoreApplication::translate("MkShape2DCode", "too long for this code");
    case Mk2DCode::Failure::InvalidData:
        return param.type == 2 ? QCoreApplication::translate(
                                         "MkShape2DCode", "not GS1 data (application identifiers in brackets)")
                               : QCoreApplication::translate("MkShape2DCode", "characters this code cannot take");
    case Mk2DCode::Failure::Options:
        return QCoreApplication::translate("MkShape2DCode", "settings this code cannot take with this text");
    case Mk2DCode::Failure::Memory:
        return QCoreApplication::translate("MkShape2DCode", "not enough memory");
    default:
        return QCoreApplication::translate("MkShape2DCode", "refused by the encoder");
    }
}

// Makes the encoder for param.type when there is none or the type changed; types 1 and 2 share
// Data Matrix and any unknown type gets QR. It encodes only when something marked the symbol
// dirty, and otherwise repeats the last result. A failure leaves the dirty flag set, so every
// later call tries again.
bool MkShape2DCode::Create2dCode()
{
    if (!code || codeTypeChanged) {
        delete code;
        switch (param.type) {
        case 1:
        case 2:
            code = new MkDataMatrix("text", 0);
            break;
        case 3:
            code = new MkAztecCode("text", 0);
            break;
        case 4:
            code = new MkHanXinCode("text", 0, 1, -1);
            break;
        case 5:
            code = new MkDotCode("text", 0);
            break;
        default:
            code = new MkQRCode("text", 1, -1, 3);
            break;
        }
        codeTypeChanged = false;
        // A new encoder holds no symbol yet.
        codeDirty = true;
    }
    if (!codeDirty)
        return encodeFailure == Mk2DCode::Failure::None;
    if (!Create()) {
        // A stale symbol would mark the wrong text (a duplicate serial).
        // The screen gets our own words; the log keeps the encoder's.
        encodeFailure = code->GetFailure();
        // A failed encode that reports no reason still counts as a failure.
        if (encodeFailure == Mk2DCode::Failure::None)
            encodeFailure = Mk2DCode::Failure::Other;
        qCWarning(lcMk).noquote() << "2D code not encoded, nothing drawn:" << QString::fromStdString(code->GetError());
        return false;
    }
    encodeFailure = Mk2DCode::Failure::None;
    codeDirty = false;
    return true;
}

// Passes the text as UTF-8 and the version to the encoder, then the settings the type uses. Each
// encoder's setters keep their old value when given one they cannot take.
bool MkShape2DCode::Create()
{
    code->SetText(codeText.toUtf8().toStdString());
    code->SetVersion(param.version);

    const std::clock_t start = std::clock();
    bool encoded = false;
    switch (param.type) {
    case 1:
        encoded = code->encode();
        break;
    case 2:
        // Type 1 needs no call here: switching from type 2 makes a new encoder, whose flag starts
        // false.
        if (auto *dataMatrix = dynamic_cast<MkDataMatrix *>(code))
            dataMatrix->SetGS1(true);
        encoded = code->encode();
        break;
    case 3:
        if (auto *aztec = dynamic_cast<MkAztecCode *>(code))
            aztec->SetEcc(param.ecc);
        encoded = code->encode();
        break;
    case 4:
        if (auto *hanXin = dynamic_cast<MkHanXinCode *>(code)) {
            hanXin->SetEcc(param.ecc);
            hanXin->SetMask(param.mask);
        }
        encoded = code->encode();
        break;
    case 5:
        encoded = code->encode();
        break;
    default:
        if (auto *qr = dynamic_cast<MkQRCode *>(code)) {
            qr->SetEcc(param.ecc);
            qr->SetMask(param.mask - 1); // 0 automatic, 1 to 8 the masks 0 to 7
        }
        encoded = code->encode();
        break;
    }
    qCDebug(lcMk) << "2dCodeCreateTime:" << static_cast<long>(std::clock() - start);
    return encoded;
}

// Corrects the multiples and mode, encodes, then works out the box size, the pitch and the gap and
// draws in the mode's own way. pitch is the side of one module. gap spaces points and line rows so
// that the first and last sit on the box edges.
QPainterPath MkShape2DCode::CreatePath()
{
    moduleOffset = QPointF(0, 0);
    if (param.xMultiple < 1)
        param.xMultiple = 1;
    if (param.yMultiple < 1)
        param.yMultiple = 1;
    if (param.mode < 0 || param.mode > 4)
        param.mode = 0;

    double size = kBoxSize;
    QPainterPath path;
    // A failed encoding draws nothing.
    if (!Create2dCode())
        return path;

    const int w = code ? code->GetWidth() : 0;
    const bool pointsOrLines = param.mode == 3 || param.mode == 4;
    // With rectangles or ellipses, a ratio above 1 lets each module overrun its cell, so the box
    // shrinks to keep the whole symbol at 10 units; w 21 with ratio 2 gives 10 / (1/21 + 1), about
    // 9.55.
    if (param.ratio > 1.0 && (param.mode == 1 || param.mode == 2) && w > 0)
        size = kBoxSize / ((param.ratio - 1.0) / w + 1.0);

    double gap = 0.0;
    if (pointsOrLines)
        gap = w > 1 ? size / (w - 1) : size;
    double pitch = w > 0 ? size / w : size;

    // Reversal adds one module of border on each side: w + 2 cells share the box and drawing
    // starts one cell in. In point and line modes the gap spreads over w + 1 steps.
    if (param.reversal) {
        pitch = size / (w + 2);
        moduleOffset = QPointF(pitch, pitch);
        if (pointsOrLines) {
            gap = size / (w + 1);
            moduleOffset = param.mode == 3 ? QPointF(gap, gap) : QPointF(pitch, gap);
        }
    }

    switch (param.mode) {
    case 1:
    case 2:
    case 3:
        RecEllipsePoit(pitch, gap, path);
        break;
    case 4:
        Line(pitch, gap, path);
        break;
    default:
        contour(path);
        break;
    }
    return path;
}

// Decides whether module (x, y) is drawn. Modules outside the symbol start light, and the blank
// square overrides everything else. Reversal inverts every other module except in outline mode,
// where odd-even filling inverts the whole path. In line mode, x beyond w stays light so that a
// run ends at the border.
bool MkShape2DCode::GetModule(int x, int y) const
{
    const int w = code ? code->GetWidth() : 0;
    bool dark = code && x >= 0 && y >= 0 && x < w && y < w && code->GetMoudle(x, y);

    // The blank square always ends up light: under outline reversal it is traced as dark, so the
    // odd-even fill cuts it out.
    if (IsDeleteZone(x, y))
        return param.mode == 0 && param.reversal;
    if (param.reversal && param.mode != 0 && !(param.mode == 4 && x > w))
        dark = !dark;
    return dark;
}

// A centred square del modules wide: for w 21 and del 5, lo = 10 - 2 = 8 and hi = 12. A del of 0,
// or one larger than the symbol, gives no square.
bool MkShape2DCode::IsDeleteZone(int x, int y) const
{
    const int d = param.del;
    const int w = code ? code->GetWidth() : 0;
    const int h = code ? code->GetHeight() : 0;
    if (d <= 0 || d > w || d > h)
        return false;
    const int lo = w / 2 - d / 2;
    const int hi = lo + d - 1;
    return lo <= x && x <= hi && lo <= y && y <= hi;
}

// Draws each dark module, the border ring included, as xMultiple by yMultiple sub-cells, each the
// ratio times the sub-pitch. In point mode it draws a short stroke at each sub-position on the gap
// grid instead.
void MkShape2DCode::RecEllipsePoit(double pitch, double gap, QPainterPath &path)
{
    const int w = code ? code->GetWidth() : 0;
    const int r = param.reversal ? 1 : 0;
    const int xMultiple = param.xMultiple;
    const int yMultiple = param.yMultiple;
    const double sx = pitch / xMultiple;
    const double sy = pitch / yMultiple;

    // r widens the scan by one module on each side to cover the border.
    for (int y = -r; y <= w + r - 1; ++y) {
        for (int x = -r; x <= w + r - 1; ++x) {
            if (!GetModule(x, y))
                continue;
            for (int j = 0; j < yMultiple; ++j) {
                for (int i = 0; i < xMultiple; ++i) {
                    if (param.mode == 3) {
                        const QPointF p(moduleOffset.x() + x * gap + i * gap / xMultiple,
                                        moduleOffset.y() + y * gap + j * gap / yMultiple);
                        path.moveTo(p);
                        path.lineTo(p + QPointF(0, kPointLength));
                        continue;
                    }
                    const QRectF cell(moduleOffset.x() + x * pitch + i * sx,
                                      moduleOffset.y() + y * pitch + j * sy,
                                      param.ratio * sx, param.ratio * sy);
                    if (param.mode == 1)
                        path.addRect(cell);
                    else
                        path.addEllipse(cell);
                }
            }
        }
    }
}

// Draws one stroke for each horizontal run of dark modules, repeated yMultiple times inside the
// row. A run goes from the left edge of its first module to the right edge of its last.
void MkShape2DCode::Line(double pitch, double gap, QPainterPath &path)
{
    const int w = code ? code->GetWidth() : 0;
    const int r = param.reversal ? 1 : 0;
    const int yMultiple = param.yMultiple;

    for (int y = -r; y <= w + r - 1; ++y) {
        const double rowY = moduleOffset.y() + y * gap;
        // Under reversal, module -r - 1 also reads dark, so the first run never resets start and
        // begins here, at the box's left edge (offset pitch minus one pitch).
        double start = moduleOffset.x() - r * pitch;
        for (int x = -r; x <= w + r - 1; ++x) {
            if (!GetModule(x, y))
                continue;
            if (!GetModule(x - 1, y))
                start = moduleOffset.x() + x * pitch;
            if (!GetModule(x + 1, y)) {
                const double end = moduleOffset.x() + (x + 1) * pitch;
                for (int j = 0; j < yMultiple; ++j) {
                    const double lineY = rowY + j * gap / yMultiple;
                    path.moveTo(start, lineY);
                    path.lineTo(end, lineY);
                }
            }
        }
    }
}

// Outline mode: traces the dark modules, which count as a w by w square, into polygons and scales
// them into the box.
void MkShape2DCode::contour(QPainterPath &path)
{
    const int w = code ? code->GetWidth() : 0;
    // The symbol counts as a square of w by w modules.
    MkContourTracer tracer(w, w, [this](int x, int y) { return GetModule(x, y); });
    const QVector<MkContourTracer::Polygon> polygons = tracer.trace();

    if (param.reversal) {
        // Odd-even filling turns the traced areas into holes of this square.
        // Without a symbol the square is the border alone, at the box corner.
        const double corner = w > 0 ? kBoxSize / w - kBoxSize / (w + 2) : 0.0;
        path.addRect(QRectF(corner, corner, kBoxSize, kBoxSize));
    }
    addPolygonsToPath(polygons, path);
}

// Scales grid points to path units. s is the box divided by w modules, or by w + 2 under reversal,
// which also shifts everything by one module; without reversal and with w 21, grid point 21 lands
// at 10.
void MkShape2DCode::addPolygonsToPath(const QVector<QVector<QPoint>> &polygons, QPainterPath &path)
{
    const int w = code ? code->GetWidth() : 0;
    if (w <= 0)
        return;
    const double s = param.reversal ? kBoxSize / (w + 2) : kBoxSize / w;
    const double shift = param.reversal ? s : 0.0;
    for (const QVector<QPoint> &polygon : polygons) {
        QPolygonF scaled;
        scaled.reserve(polygon.size());
        for (const QPoint &point : polygon)
            scaled << QPointF(point.x() * s + shift, point.y() * s + shift);
        path.addPolygon(scaled);
    }
}
