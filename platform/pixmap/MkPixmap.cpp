#include "MkPixmap.h"

#include "MkCoord.h"
#include "MkRectShape.h"

#include <QColor>

MkPixmap::MkPixmap(const QImage &image)
    : picture(image)
    , displayFormat(Binary)
{
    // The rectangle only frames the picture: it has no outline or fill to mark.
    auto *shape = new MkRectShape;
    shape->setRect(QRectF(QPointF(0, 0), QSizeF(image.size())));
    MkFillParam fill;
    fill.fillType = int(FillType::None);
    fill.isEnableBorder = false;
    shape->setFillParam(fill);
    setShapeBase(shape);
    setShapeType(ShapeType::Pixmap);
}

MkPixmap::~MkPixmap() = default;

void MkPixmap::copy(MkAbstractGraphicsItem *source)
{
    const auto *other = dynamic_cast<MkPixmap *>(source);
    if (!other)
        return;
    picture = other->picture;
    displayFormat = other->displayFormat;
    setPenId(other->getPenId());
    setWidth(picture.width());
    setHeight(picture.height());
}

int MkPixmap::format() const
{
    return displayFormat;
}

void MkPixmap::setFormat(int value)
{
    displayFormat = value;
    update();
}

void MkPixmap::setWidth(int width)
{
    if (width < 1 || width > 2000 || picture.isNull())
        return;
    picture = picture.scaled(width, picture.height());
    getShapeBase()->setRect(QRectF(0, 0, picture.width(), picture.height()));
    prepareGeometryChange();
}

void MkPixmap::setHeight(int height)
{
    if (height < 1 || height > 2000 || picture.isNull())
        return;
    picture = picture.scaled(picture.width(), height);
    getShapeBase()->setRect(QRectF(0, 0, picture.width(), picture.height()));
    prepareGeometryChange();
}

QVector<QPointF> MkPixmap::points(int) const
{
    QVector<QPointF> dots;
    const double toMark = MkCoord::getInstance()->screen2mark();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) >= 128)
                continue;
            const QPointF scenePoint = mapToScene(QPointF(x + 0.5, y + 0.5));
            dots.append(scenePoint * toMark);
        }
    }
    return dots;
}
