/*
 * Turns the state an item or its shape recorded at its last paint into a reason, in the
 * interface's language, why it cannot be marked. figureProblem() picks the item's kind with
 * dynamic_cast (2D code, barcode, picture, then a vector drawing or text found on its shape) and
 * words that kind's recorded error; fillProblem() reports a declined hatch. problem() gives the
 * figure's reason first and the fill's only when there is none, and currentProblem() repaints a
 * dirty shape before asking. Barcode reasons are matched against a table of the library's English
 * texts so they can be translated.
 */
#include "MkItemCheck.h"

#include "MkDrawEngineLib.h"
#include "MkFontFamilies.h"
#include "MkGraphics2DCodeItem.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkPixmap.h"
#include "MkShapeBase.h"
#include "MkShapeText.h"
#include "MkVecGraph.h"

#include <QFileInfo>

namespace {
// The barcode library's reasons, worded in the interface's language.
const char *const BarcodeReasons[] = {
    QT_TRANSLATE_NOOP("MkItemCheck", "no text to encode"),
    QT_TRANSLATE_NOOP("MkItemCheck", "Code 128 A encodes ASCII 0 to 95 only"),
    QT_TRANSLATE_NOOP("MkItemCheck", "Code 128 B encodes ASCII 32 to 127 only"),
    QT_TRANSLATE_NOOP("MkItemCheck", "Code 128 C encodes an even count of digits only"),
    QT_TRANSLATE_NOOP("MkItemCheck", "Code 128 takes at most 60 characters (120 digits in set C)"),
    QT_TRANSLATE_NOOP("MkItemCheck", "Code 39 encodes no lower-case letters"),
    QT_TRANSLATE_NOOP("MkItemCheck", "EAN-13 takes 12 digits, or 13 with the right check digit"),
    QT_TRANSLATE_NOOP("MkItemCheck", "the text is too long for this symbology"),
    QT_TRANSLATE_NOOP("MkItemCheck", "the text holds characters this symbology cannot encode"),
    QT_TRANSLATE_NOOP("MkItemCheck", "the encoder refused the text"),
    QT_TRANSLATE_NOOP("MkItemCheck", "the encoder gave no symbol"),
    QT_TRANSLATE_NOOP("MkItemCheck", "the encoder gave no EAN-13 symbol"),
    QT_TRANSLATE_NOOP("MkItemCheck", "the encoder gave an unreadable PDF417 row"),
    QT_TRANSLATE_NOOP("MkItemCheck", "module width or height is 0"),
    QT_TRANSLATE_NOOP("MkItemCheck", "symbol larger than any field"),
    QT_TRANSLATE_NOOP("MkItemCheck", "out of memory"),
    QT_TRANSLATE_NOOP("MkItemCheck", "unknown symbology"),
};
} // namespace

// Only exact matches are translated; the table's entries are only marked for extraction, and tr()
// translates them here in the MkItemCheck context.
QString MkItemCheck::barcodeReason(const QString &reason)
{
    for (const char *known : BarcodeReasons) {
        if (reason == QLatin1String(known))
            return tr(known);
    }
    // The one reason carrying a value: the prefix ends in a space, so "EAN-13 check digit should
    // be 7" yields the translated sentence with "7".
    const QString check = QStringLiteral("EAN-13 check digit should be ");
    if (reason.startsWith(check))
        return tr("EAN-13 check digit should be %1").arg(reason.mid(check.size()));
    // An unknown reason reaches the user untranslated.
    return reason;
}

QString MkItemCheck::figureProblem(const MkAbstractGraphicsItem *item)
{
    if (!item)
        return QString();
    // A 2D code returns here whatever its checks find, so it never reaches the drawing and text
    // checks below.
    if (const auto *code = dynamic_cast<const MkGraphics2DCodeItem *>(item)) {
        // An emptied text, or a variable text that gave none.
        if (code->getShapeBase() && code->getShapeBase()->text().isEmpty())
            return tr("the 2D code has no text");
        const QString error = code->encodeError();
        // An empty error is handed back as the empty "no problem" result.
        return error.isEmpty() ? error : tr("the text cannot be encoded: %1").arg(error);
    }
    // Barcode errors are passed through barcodeReason() so known library texts are translated; the
    // 2D code's error is shown as it is.
    if (const auto *barcode = dynamic_cast<const MkGraphicsBarCodeItem *>(item)) {
        const QString error = barcode->errorString();
        return error.isEmpty() ? error : tr("the text cannot be encoded: %1").arg(barcodeReason(error));
    }
    // A picture that loaded as null is the only reason given for a picture item.
    if (const auto *pixmap = dynamic_cast<const MkPixmap *>(item))
        return pixmap->picture().isNull() ? tr("the picture cannot be read") : QString();
    // Drawings and texts are recognised on the shape, not the item; an item without a shape gives
    // a null pointer, and both casts then fall through to an empty result.
    if (const auto *drawing = dynamic_cast<const MkVecGraph *>(item->getShapeBase())) {
        const QString error = drawing->getErrorString();
        // Only the file name, not its path, goes into the message.
        const QString name = QFileInfo(drawing->getImagePath()).fileName();
        return error.isEmpty() ? error : tr("the drawing %1 cannot be read: %2").arg(name, error);
    }
    if (const auto *text = dynamic_cast<const MkShapeText *>(item->getShapeBase())) {
        const MkFontParam font = text->getFont();
        // Qt would draw a family it lacks in another font without a word.
        if (font.type == FontType::doubleLine && !MkFontFamilies::isInstalled(font.font.family()))
            return tr("its font \"%1\" is not installed: import it (System, \"Import font\") or choose another font")
                .arg(font.font.family());
        // Reported even when the font is installed: characters the font cannot draw still make the
        // item unbuildable.
        const QString undrawn = text->undrawnCharacters();
        if (!undrawn.isEmpty())
            return tr("its font holds none of its characters: %1").arg(undrawn);
    }
    return QString();
}

QString MkItemCheck::fillProblem(const MkAbstractGraphicsItem *item)
{
    // A null item, or one without a shape, has no fill problem.
    const MkShapeBase *shape = item ? item->getShapeBase() : nullptr;
    if (!shape || !shape->isFillDeclined())
        return QString();
    return tr("the hatch fill was declined: %1").arg(shape->fillDeclinedReason());
}

QString MkItemCheck::problem(const MkAbstractGraphicsItem *item)
{
    const QString figure = figureProblem(item);
    // At most one reason is returned; a fill problem stays hidden while the figure has one.
    return figure.isEmpty() ? fillProblem(item) : figure;
}

QString MkItemCheck::currentProblem(MkAbstractGraphicsItem *item)
{
    MkShapeBase *shape = item ? item->getShapeBase() : nullptr;
    // isUpdate() marks a shape changed since its last paint; painting it first makes the recorded
    // errors describe its current state.
    if (shape && shape->isUpdate())
        shape->paint();
    return problem(item);
}

QString MkItemCheck::typeName(const MkAbstractGraphicsItem *item)
{
    // A null item gives an empty name.
    return item ? ShapeTypeDisplayName(item->getShapeType()) : QString();
}
