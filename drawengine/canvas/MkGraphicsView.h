#ifndef MKGRAPHICSVIEW_H
#define MKGRAPHICSVIEW_H

#include "MkDrawEngineLibGlobal.h"

#include <QGraphicsView>
#include <QRect>

class MkAbstractGraphicsItem;

// The canvas: shows a document's scene on a millimetre grid with the origin
// cross and the work area behind the items, zooms in fixed steps (Ctrl+wheel)
// and reports double-clicked items. A view of very many items may paint a
// large region in bands, one a turn of the event loop (setPaintBands).
class MKDRAWENGINELIB_EXPORT MkGraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit MkGraphicsView(QWidget *parent = nullptr);
    ~MkGraphicsView() override;

    // One step of 1.2 up to a scale of 20, down to 0.09.
    void zoomIn();
    void zoomOut();
    // Any positive scale, without limits.
    void setScale(double scale);
    void resetSize(double scale);
    double getDisplayScale() const;

    // In millimetres; drawn at the next repaint.
    QRect getWorkArea() const;
    void setWorkArea(const QRect &area);

    // A region taller than a band (the viewport's height over bands) is
    // painted one band a turn of the event loop, the rest left to the next
    // paint, so that no turn pays for all the items at once; 1, the default,
    // paints every region whole. A paint into another device than the
    // window's (grab, render) is always whole.
    void setPaintBands(int bands);
    // Bands for a scene of count items: one more for every ItemsPerBand.
    void setPaintBandsFor(int count);
    static constexpr int ItemsPerBand = 20000;

signals:
    // The item under a double click, null for a frame handle.
    void sigOnItemDouble(MkAbstractGraphicsItem *item = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The paint under way goes to the screen, not into a grab.
    bool paintsOnScreen() const;
    double displayScale = 1.0;
    int bands = 1;
    // A region of several rectangles was put off to be painted as one.
    bool paintingAsOne = false;
    QRect workArea{-300, -300, 600, 600};
};

#endif // MKGRAPHICSVIEW_H
