#ifndef MKPIXMAP_H
#define MKPIXMAP_H

#include "MkAbstractGraphicsItem.h"
#include "MkPixmapGlobal.h"

#include <QImage>
#include <QPointF>
#include <QVector>

class MkPixmapPicture;
class MkPixmapShape;

// An image in the scene: a picture that fills its frame, shown and marked
// in one of three formats. The frame itself is never marked; points() gives
// the dots that are. A new item shows its picture one pixel to a scene
// pixel, scaled down to fit 2000 pixels a side when larger.
class MKPIXMAP_EXPORT MkPixmap : public MkAbstractGraphicsItem
{
    Q_OBJECT
    Q_PROPERTY(int format READ format WRITE setFormat)

public:
    enum { Type = UserType + 40 };
    enum Format {
        Gray = 0,
        Binary = 1,
        Source = 2
    };
    // The width and height the image editor offers, in scene pixels.
    static constexpr int MinSide = 1;
    static constexpr int MaxSide = 2000;

    explicit MkPixmap(const QImage &picture = QImage());
    // An item of a picture prepared already (off the GUI thread, say).
    explicit MkPixmap(const MkPixmapPicture &picture);
    ~MkPixmap() override;

    int type() const override { return Type; }

    // Takes the picture, display format and frame of source, an image item,
    // keeping this item's id.
    void copy(MkAbstractGraphicsItem *source) override;
    void readRecord(QDataStream &stream) override;
    void buildShape() override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

    int format() const;
    // 0 gray, 1 binary, 2 source; shown at once. Other values change nothing.
    void setFormat(int format);
    // The bounding rectangle's width or height in scene pixels, reached by
    // scaling along the scene axis as a frame resize does. Values outside
    // MinSide to MaxSide change nothing.
    void setWidth(int width);
    void setHeight(int height);

    // The dots to mark, in mark units: one per scene pixel along the
    // picture's axes where the format marks one (gray and source by error
    // diffusion, binary by threshold, both at mid-grey), through the item's
    // transform and position, row by row in alternating direction. The
    // argument is not used.
    QVector<QPointF> points(int mode) const;

    // The kept pixels (MkPixmapShape::picture).
    QImage picture() const;

private:
    void startWith(MkPixmapShape *shape);
    MkPixmapShape *pixmapShape() const;
    void resizeTo(double width, double height);

    // What the canvas shows: the kept pixels, or a view of them.
    QImage shown;
};

#endif // MKPIXMAP_H
