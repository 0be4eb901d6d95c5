/*
 * Wraps an MkShapeText in a graphics item. The constructor builds the shape and gives it a
 * 100-pixel application font drawn at a tenth. When SHX fonts are registered, it also gives the
 * shape a double-line SHX font showing a fixed translated text. Every setter goes through
 * changeShape: it announces the geometry change, changes the shape, refits any resize frame and
 * repaints. Getters read the shape and return defaults when there is none. textShapeText and
 * shapeBase point at the same shape, and copy keeps them in step.
 */
#include "MkGraphicsTextItem.h"

#include "MkGraphicsResizeItem.h"
#include "MkLogging.h"
#include "MkShapeRecordCheck.h"
#include "MkShapeText.h"
#include "MkShxFontManager.h"
#include "MkSlicedQueueReading.h"

#include <QDataStream>
#include <QGuiApplication>

MK_LOGGING_CATEGORY(MkGraphicsTextItem)

MkGraphicsTextItem::MkGraphicsTextItem()
{
    textShapeText = new MkShapeText();
    shapeBase = textShapeText;

    QFont appFont = QGuiApplication::font();
    appFont.setPixelSize(100);
    setFont(appFont);
    // The 0.1 scale is composed after the shape's own transform, so the 100-pixel font shows ten
    // times smaller.
    setTransformParam(textShapeText->getTransformParam() * QTransform().scale(0.1, 0.1));

    MkShxFontParam shx;
    // Each early return below leaves the TrueType font in use, the font type unchanged and no
    // fixed text set.
    if (MkShxFontManager::regFonts().empty()) {
        qCDebug(lcMk) << "ShxFont regFonts empty";
        return;
    }
    // A shapes file without letters would draw nothing of the text; a font
    // that also holds the (translated) text is preferred.
    const QString fixedText = tr("TEXT");
    const std::string enName = MkShxFontManager::defaultRegFont(fixedText.toStdWString());
    if (enName.empty()) {
        qCDebug(lcMk) << "ShxFont no regular font holds the letters A to Z";
        return;
    }
    // Without a big font the regular font draws alone.
    std::string zhName;
    const auto &bigFonts = MkShxFontManager::bigFonts();
    if (bigFonts.empty())
        qCDebug(lcMk) << "ShxFont bigFonts empty";
    else
        zhName = bigFonts.front();
    // An empty zhName reaches the parser as an empty string, so the regular font draws alone.
    shx.enName = QString::fromLocal8Bit(enName.c_str());
    shx.zhName = QString::fromLocal8Bit(zhName.c_str());
    shx.parser.init(enName.c_str(), zhName.c_str());
    shx.parser.setTextHeight(shx.height);
    setShxFont(shx);
    // setFontType returns at once when the shape already uses this type.
    setFontType(FontType::doubleLine);
    setFixedText(fixedText);
}

MkGraphicsTextItem::~MkGraphicsTextItem() = default;

template <typename Setter>
void MkGraphicsTextItem::changeShape(Setter setter)
{
    if (!textShapeText)
        return;
    // Must come before the setter: the scene needs the old bounding rectangle to update its index.
    prepareGeometryChange();
    setter(textShapeText);
    // A frame around the item is refitted to the new size.
    if (resizeItem)
        resizeItem->resizeFromChild();
    update();
}

void MkGraphicsTextItem::copy(MkAbstractGraphicsItem *source)
{
    const auto *other = source ? dynamic_cast<const MkShapeText *>(source->getShapeBase()) : nullptr;
    if (!other || !shapeBase) {
        qCWarning(lcMk) << "copy from an item of another type ignored";
        return;
    }
    // Read before setShapeBase replaces the shape, so the copy keeps this item's id.
    const int id = shapeBase->getId();
    auto *copied = new MkShapeText(*other);
    setShapeBase(copied);
    // Without this, text(), font() and the other accessors would keep reading the previous shape.
    textShapeText = copied;
    copied->setId(id);
    copied->setUpdate(1);
    copied->paint();
    update();
    emit textChanged();
}

void MkGraphicsTextItem::readRecord(QDataStream &stream)
{
    // A non-null reason means a bad record: the stream is marked corrupt so the caller stops, and
    // the base reader is never reached.
    if (const char *why = MkShapeRecordCheck::checkTextRecord(stream)) {
        // A long stored queue that paused is read again later.
        if (!MkSlicedQueueReading::isPausing())
            qCWarning(lcMk) << "text record damaged:" << why;
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    MkAbstractGraphicsItem::readRecord(stream);
}

QString MkGraphicsTextItem::text() const
{
    return textShapeText ? textShapeText->text() : QString();
}

void MkGraphicsTextItem::setText(const QString &text)
{
    // An unchanged text neither repaints nor emits textChanged.
    if (!textShapeText || text == textShapeText->text())
        return;
    changeShape([&](MkShapeText *s) { s->setText(text); });
    emit textChanged();
}

// The text shape keeps its line spacing in millimetres and converts it once
// when it lays the lines out.
void MkGraphicsTextItem::setLineSpan(double mm)
{
    changeShape([&](MkShapeText *s) { s->setLineSpan(mm); });
}

double MkGraphicsTextItem::getLineSpan() const
{
    return textShapeText ? textShapeText->getLineSpan() : 0.0;
}

void MkGraphicsTextItem::setFontType(FontType type)
{
    if (!textShapeText || type == textShapeText->getFont().type)
        return;
    changeShape([&](MkShapeText *s) { s->setFontType(type); });
}

FontType MkGraphicsTextItem::fontType() const
{
    return textShapeText ? textShapeText->getFont().type : FontType::None;
}

void MkGraphicsTextItem::setShxFont(const MkShxFontParam &param)
{
    // No equality check here, so setting the same SHX font still relays out the text.
    changeShape([&](MkShapeText *s) { s->setFont(param); });
}

MkShxFontParam MkGraphicsTextItem::shxFont() const
{
    return textShapeText ? textShapeText->getFont().shxFont : MkShxFontParam();
}

void MkGraphicsTextItem::setFont(const QFont &font)
{
    changeShape([&](MkShapeText *s) { s->setFont(font); });
}

QFont MkGraphicsTextItem::font() const
{
    return textShapeText ? textShapeText->getFont().font : QFont();
}

void MkGraphicsTextItem::setRoundingParam(const MkRoundingParam &param)
{
    changeShape([&](MkShapeText *s) { s->setRoundingParam(param); });
}

MkRoundingParam MkGraphicsTextItem::getRoundingParam() const
{
    return textShapeText ? textShapeText->getRoundingParam() : MkRoundingParam();
}

void MkGraphicsTextItem::setFontParam(const MkFontParam &param)
{
    changeShape([&](MkShapeText *s) { s->setFont(param); });
}

MkFontParam MkGraphicsTextItem::getFontParam() const
{
    return textShapeText ? textShapeText->getFont() : MkFontParam();
}
