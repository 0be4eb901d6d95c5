/*
 * Keeps one pending picture that the next create hands to a new image item and then clears.
 */
#include "MkPixmapFactory.h"

#include "MkPixmap.h"

MkPixmapFactory::MkPixmapFactory() = default;

MkPixmapFactory *MkPixmapFactory::getInstance()
{
    static MkPixmapFactory *factory = new MkPixmapFactory();
    return factory;
}

void MkPixmapFactory::setPixmap(QPixmap pixmap, QRect rect)
{
    const QImage image = pixmap.toImage();
    // A null rect takes the whole image; the pixels are copied only when the cut is smaller.
    const QRect area = rect.isNull() ? image.rect() : rect & image.rect();
    pending = MkPixmapPicture::fromImage(area == image.rect() ? image : image.copy(area), MkPixmap::Gray);
}

void MkPixmapFactory::setPicture(const MkPixmapPicture &picture)
{
    pending = picture;
}

MkAbstractGraphicsItem *MkPixmapFactory::create()
{
    auto *item = new MkPixmap(pending);
    pending = MkPixmapPicture();
    return item;
}
