#include "MkShapeText.h"

#include "MkLogging.h"
#include "MkPathGlyphCallback.h"
#include "MkTextEncoding.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMutex>

#include <cmath>
#include <unordered_set>

MK_LOGGING_CATEGORY(MkShapeText)

namespace {
// Every text shape alive, so that a change of the fonts reaches them.
struct LiveTextShapes
{
    QMutex mutex;
    std::unordered_set<MkShapeText *> shapes;
    bool watching = false;
};

LiveTextShapes &liveTextShapes()
{
    // Never destroyed: shapes may go after every static.
    static auto *live = new LiveTextShapes;
    return *live;
}

void trackTextShape(MkShapeText *shape)
{
    LiveTextShapes &live = liveTextShapes();
    QMutexLocker lock(&live.mutex);
    live.shapes.insert(shape);
    if (!live.watching && qGuiApp) {
        live.watching = true;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, &MkShapeText::fontsChanged);
    }
}

// The undrawn characters named, at most.
const int undrawnShown = 10;
} // namespace

MkShapeText::MkShapeText()
{
    trackTextShape(this);
    setShapeType(ShapeType::Text);
    fontParam.type = FontType::doubleLine;
    fontParam.wordSpac = 0.0;
    setLineSpan(1.0);
}

MkShapeText::MkShapeText(const MkShapeText &other)
    : MkTextShapeBase(other)
    , fontParam(other.fontParam)
    , roundingParam(other.roundingParam)
    , skippedCharacters(other.skippedCharacters)
    , undrawn(other.undrawn)
{
    trackTextShape(this);
}

MkShapeText::~MkShapeText()
{
    LiveTextShapes &live = liveTextShapes();
    QMutexLocker lock(&live.mutex);
    live.shapes.erase(this);
}

void MkShapeText::fontsChanged()
{
    // Qt keeps the font it drew in place of a family that was missing for
    // that size even once the family came: its font cache starts anew.
    QFont::cleanup();
    LiveTextShapes &live = liveTextShapes();
    QMutexLocker lock(&live.mutex);
    for (MkShapeText *shape : live.shapes) {
        if (shape->fontParam.type == FontType::doubleLine)
            shape->setUpdate(1);
    }
}

QString MkShapeText::undrawnCharacters() const
{
    return undrawn;
}

void MkShapeText::setText(const QString &text)
{
    if (text == this->text())
        return;
    storeText(text);
    setRoundingParam(roundingParam);
}

void MkShapeText::setLineSpan(double span)
{
    fontParam.rowSpac = span;
    repaint();
}

double MkShapeText::getLineSpan() const
{
    return fontParam.rowSpac;
}

void MkShapeText::setWordSpan(double span)
{
    fontParam.wordSpac = span;
    repaint();
}

double MkShapeText::getWordSpan() const
{
    return fontParam.wordSpac;
}

MkFontParam MkShapeText::getFont() const
{
    return fontParam;
}

void MkShapeText::setFont(const MkFontParam &param)
{
    fontParam = param;
    if (fontParam.type == FontType::doubleLine)
        setFont(fontParam.font);
    else if (fontParam.type == FontType::singleLine)
        setFont(fontParam.shxFont);
    else
        setUpdate(1);   // nothing is drawn any more: rebuilt empty at the next paint
}

void MkShapeText::setFont(const QFont &font)
{
    applyTrueTypeFont(font);
    repaint();
}

void MkShapeText::setFont(const MkShxFontParam &param)
{
    fontParam.shxFont = param;
    repaint();
}

void MkShapeText::setFontType(FontType type)
{
    if (type == fontParam.type)
        return;
    fontParam.type = type;
    if (type == FontType::None) {
        // Nothing is drawn any more: rebuilt empty at the next paint.
        setUpdate(1);
        return;
    }
    applyFont();
    repaint();
}

MkRoundingParam MkShapeText::getRoundingParam() const
{
    return roundingParam;
}

void MkShapeText::setRoundingParam(const MkRoundingParam &param)
{
    roundingParam = param;
    applyFont();
    repaint();
}

void MkShapeText::setFillParam(const MkFillParam &param)
{
    MkTextShapeBase::setFillParam(param);
    repaint();
}

void MkShapeText::setTransformParam(const QTransform &transform)
{
    // The base marks dirty and paints.
    MkTextShapeBase::setTransformParam(transform);
}

QTransform &MkShapeText::getTransformParam()
{
    return MkTextShapeBase::getTransformParam();
}

bool MkShapeText::load(QDataStream &stream)
{
    MkTextShapeBase::load(stream);
    stream >> fontParam >> roundingParam;
    // Drawn at the next paint, as every shape is after a load: a document
    // draws its items once their records have all read.
    applyFont();
    setUpdate(1);
    return true;
}

void MkShapeText::save(QDataStream &stream) const
{
    MkTextShapeBase::save(stream);
    stream << fontParam << roundingParam;
}

void MkShapeText::applyFont()
{
    if (fontParam.type == FontType::doubleLine)
        applyTrueTypeFont(fontParam.font);
}

void MkShapeText::applyTrueTypeFont(const QFont &font)
{
    fontParam.font = font;
    const QRect bounds = QFontMetrics(fontParam.font).boundingRect(text());
    setRect(QRectF(QPointF(0, 0), QSizeF(bounds.size())));
}

void MkShapeText::repaint()
{
    setUpdate(1);
    paint();
}

void MkShapeText::paint()
{
    if (!isUpdate())
        return;
    setUpdate(0);

    QPainterPath path;
    double offset = 0;
    QString content = text();
    if (roundingParam.isEnableRounding)
        content.replace(QLatin1Char('\n'), QLatin1Char(' '));

    const double letterSpacing = fontParam.wordSpac * unitsPerMm(false);
    const double lineSpacing = fontParam.rowSpac * unitsPerMm(true);
    // The stored font carries the spacing, so that it is saved with it.
    fontParam.font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);

    skippedCharacters = 0;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (fontParam.type == FontType::doubleLine) {
            if (roundingParam.isEnableRounding)
                paintDlineRound(path, content);
            else
                path.addText(0, offset, fontParam.font, line);
        } else if (fontParam.type == FontType::singleLine) {
            if (roundingParam.isEnableRounding) {
                paintSlineRound(path, content);
            } else {
                const QRectF rect = getRect();
                for (const QPainterPath &glyph : drawShx(line, rect.left(), -rect.top() - offset, letterSpacing))
                    path.addPath(glyph);
            }
        }
        // Each next line starts below everything drawn so far.
        offset = path.controlPointRect().height() + lineSpacing;
    }

    if (skippedCharacters > 0)
        qCWarning(lcMk).noquote() << QStringLiteral("text \"%1\": %2 characters not in its SHX fonts left out")
                                             .arg(QString(content).replace(QLatin1Char('\n'), QLatin1Char(' ')))
                                             .arg(skippedCharacters);

    // A font that holds none of the characters draws nothing: say which.
    undrawn.clear();
    if (path.isEmpty()) {
        QVector<uint> seen;
        for (const uint c : content.toUcs4()) {
            if (QChar::isSpace(c) || seen.contains(c))
                continue;
            if (seen.size() == undrawnShown) {
                undrawn.append(QChar(0x2026));
                break;
            }
            seen.append(c);
            undrawn.append(QString::fromUcs4(&c, 1));
        }
    }

    const QRectF bounds = path.controlPointRect();
    path.translate(-bounds.left(), -bounds.top());
    getPath() = path;
    path2Lines(true);
    if (fontParam.type == FontType::doubleLine)
        fill();
    else
        dropFill();   // SHX text is never filled
}

// Draws one line with the SHX pair at its own height; one path per character.
double MkShapeText::unitsPerMm(bool vertical)
{
    const QTransform &t = getTransformParam();
    const double scale = vertical ? std::hypot(t.m21(), t.m22()) : std::hypot(t.m11(), t.m12());
    return scale > 0 && qIsFinite(scale) ? 1.0 / scale : 1.0;
}

QVector<QPainterPath> MkShapeText::drawShx(const QString &text, double x, double y, double spacing)
{
    MkRegBigFontShxParser &pair = fontParam.shxFont.parser;
    // Texts sharing a font file share its parser: set this text's height.
    pair.setTextHeight(fontParam.shxFont.height);
    MkPathGlyphCallback callback;
    if (pair.bigParser()) {
        const QByteArray bytes = MkTextEncoding::toLocal8Bit(text);
        pair.drawText(&callback, bytes.constData(), x, y, spacing);
    } else {
        // The regular font alone takes every character as it is.
        pair.drawText(&callback, text.toStdWString().c_str(), x, y, spacing);
    }
    skippedCharacters += pair.skippedCharacters();
    return callback.getPath();
}

void MkShapeText::paintDlineRound(QPainterPath &path, const QString &text)
{
    if (text.isEmpty())
        return;
    const double step = roundingParam.spanAngle / (2.0 * text.size());
    double angle = roundingParam.startAngle;
    for (const QChar c : text) {
        QPainterPath glyph;
        glyph.addText(0, 0, fontParam.font, QString(c));
        const QPointF centre = glyph.controlPointRect().center();
        angle += step;
        QTransform transform;
        transform.translate(centre.x(), centre.y());
        transform.rotate(angle);
        transform.translate(roundingParam.diameter, 0);
        transform.rotate(90);
        transform.translate(-centre.x(), -centre.y());
        angle += step;
        // The glyph keeps its curves; they are polygonised with the rest.
        path.addPath(transform.map(glyph));
    }
}

void MkShapeText::paintSlineRound(QPainterPath &path, const QString &text)
{
    if (text.isEmpty())
        return;
    const QVector<QPainterPath> glyphs = drawShx(text, 0, getRect().top(), fontParam.wordSpac * unitsPerMm(false));
    const double step = roundingParam.spanAngle / (2.0 * text.size());
    double angle = roundingParam.startAngle;
    for (const QPainterPath &glyph : glyphs) {
        const QRectF r = glyph.controlPointRect();
        angle += step;
        QTransform transform;
        transform.translate(-r.left(), 0);
        transform.translate(r.left(), r.top());
        transform.rotate(angle);
        transform.translate(roundingParam.diameter, 0);
        transform.rotate(90);
        transform.translate(-r.left(), -r.top());
        angle += step;
        for (const QPolygonF &polygon : glyph.toSubpathPolygons(transform))
            path.addPolygon(polygon);
    }
}
