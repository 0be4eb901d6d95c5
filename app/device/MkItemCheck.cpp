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

QString MkItemCheck::figureProblem(const MkAbstractGraphicsItem *item)
{
    if (!item)
        return QString();
    if (const auto *code = dynamic_cast<const MkGraphics2DCodeItem *>(item)) {
        const QString error = code->encodeError();
        return error.isEmpty() ? error : tr("the text cannot be encoded: %1").arg(error);
    }
    if (const auto *barcode = dynamic_cast<const MkGraphicsBarCodeItem *>(item)) {
        const QString error = barcode->errorString();
        return error.isEmpty() ? error : tr("the text cannot be encoded: %1").arg(error);
    }
    if (const auto *pixmap = dynamic_cast<const MkPixmap *>(item))
        return pixmap->picture().isNull() ? tr("the picture cannot be read") : QString();
    if (const auto *drawing = dynamic_cast<const MkVecGraph *>(item->getShapeBase())) {
        const QString error = drawing->getErrorString();
        const QString name = QFileInfo(drawing->getImagePath()).fileName();
        return error.isEmpty() ? error : tr("the drawing %1 cannot be read: %2").arg(name, error);
    }
    if (const auto *text = dynamic_cast<const MkShapeText *>(item->getShapeBase())) {
        const MkFontParam font = text->getFont();
        // Qt would draw a family it lacks in another font without a word.
        if (font.type == FontType::doubleLine && !MkFontFamilies::isInstalled(font.font.family()))
            return tr("its font \"%1\" is not installed: import it (System, \"Import font\") or choose another font")
                .arg(font.font.family());
        const QString undrawn = text->undrawnCharacters();
        if (!undrawn.isEmpty())
            return tr("its font holds none of its characters: %1").arg(undrawn);
    }
    return QString();
}

QString MkItemCheck::fillProblem(const MkAbstractGraphicsItem *item)
{
    const MkShapeBase *shape = item ? item->getShapeBase() : nullptr;
    if (!shape || !shape->isFillDeclined())
        return QString();
    return tr("the hatch fill was declined: %1").arg(shape->fillDeclinedReason());
}

QString MkItemCheck::problem(const MkAbstractGraphicsItem *item)
{
    const QString figure = figureProblem(item);
    return figure.isEmpty() ? fillProblem(item) : figure;
}

QString MkItemCheck::currentProblem(MkAbstractGraphicsItem *item)
{
    MkShapeBase *shape = item ? item->getShapeBase() : nullptr;
    if (shape && shape->isUpdate())
        shape->paint();
    return problem(item);
}

QString MkItemCheck::typeName(const MkAbstractGraphicsItem *item)
{
    return item ? ShapeTypeDisplayName(item->getShapeType()) : QString();
}
