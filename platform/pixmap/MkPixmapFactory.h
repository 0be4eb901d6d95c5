#ifndef MKPIXMAPFACTORY_H
#define MKPIXMAPFACTORY_H

#include "Factory.h"
#include "MkPixmapGlobal.h"
#include "MkPixmapPicture.h"

#include <QPixmap>
#include <QRect>

// Builds image items; the program registers its one instance under
// "Pixmap". The editor hands it the picture of the next item just before it
// asks the document for one.
class MKPIXMAP_EXPORT MkPixmapFactory : public Factory
{
public:
    // The one factory, created on first use and never deleted.
    static MkPixmapFactory *getInstance();

    // The picture, cut to rect, that the next create shows. Only the next:
    // the item after it (a document load, an array copy) starts empty.
    void setPixmap(QPixmap pixmap, QRect rect);
    // The same for a picture prepared already (MkPixmapLoader).
    void setPicture(const MkPixmapPicture &picture);
    MkAbstractGraphicsItem *create() override;

private:
    MkPixmapFactory();

    MkPixmapPicture pending;
};

#endif // MKPIXMAPFACTORY_H
