#ifndef MKPIXMAPSHAPE_H
#define MKPIXMAPSHAPE_H

#include "MkPixmapGlobal.h"
#include "MkPixmapPicture.h"
#include "MkShapeBase.h"

#include <QImage>

// The geometry of an image item: its frame, a rectangle in millimetres that
// the picture fills, and the picture with its display format. The frame is
// never marked or hatched; the item marks the picture as dots. The picture's
// pixels are kept once (MkPixmapPicture), copies of the shape share them.
class MKPIXMAP_EXPORT MkPixmapShape : public MkShapeBase
{
public:
    // The largest picture kept, in pixels a side, and its largest PNG.
    static constexpr int MaxSide = 8192;
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

    MkPixmapShape();

    // Takes the picture (a null one leaves the frame empty). A picture
    // larger than a document may hold is scaled down, aspect kept, first.
    void setPicture(const QImage &picture);
    // Takes a picture prepared already (off the GUI thread, say).
    void setPicture(const MkPixmapPicture &picture);
    // The kept pixels: on white, grey levels or (in source format) colours.
    const QImage &picture() const;
    int format() const;
    // 0 gray, 1 binary, 2 source; other values are ignored.
    void setFormat(int format);

    void paint() override;
    // The frame keeps border and hatch off.
    void setFillParam(const MkFillParam &param) override;
    // The shape record, the format (qint32) and the picture as PNG bytes.
    // Unknown formats, more than MaxBytes, bytes that are no PNG and
    // pictures over MaxSide fail the stream with ReadCorruptData.
    bool load(QDataStream &stream) override;
    void save(QDataStream &stream) const override;

private:
    MkPixmapPicture kept;
    int displayFormat;
};

#endif // MKPIXMAPSHAPE_H
