#ifndef MKPIXMAP_H
#define MKPIXMAP_H

#include "MkAbstractGraphicsItem.h"

#include <QImage>
#include <QPointF>
#include <QVector>

// Stand-in for the image item of the outside image library: a picture shown
// in its rectangle, marked as one dot per dark pixel.
class MkPixmap : public MkAbstractGraphicsItem
{
    Q_OBJECT

public:
    enum Format {
        Gray = 0,
        Binary = 1,
        Source = 2
    };

    explicit MkPixmap(const QImage &image = QImage());
    ~MkPixmap() override;

    void copy(MkAbstractGraphicsItem *source) override;

    int format() const;
    void setFormat(int format);
    void setWidth(int width);
    void setHeight(int height);

    // The dots to mark, in mark units: the centre of every pixel darker than
    // mid-grey, placed in the scene and scaled by the coordinate system.
    // The argument is not used.
    QVector<QPointF> points(int mode) const;

private:
    QImage picture;
    int displayFormat;
};

#endif // MKPIXMAP_H
