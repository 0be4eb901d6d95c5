/*
 * Builds the test pattern once each time the shape is marked dirty: a frame with its diagonals and
 * centre axes, eleven fixed squares with circles on the later ones, and four small labels centred
 * on anchors inside the frame. The finished path replaces the shape's path and is then turned into
 * lines and filled.
 */
#include "MkTdotShape.h"

#include <QFont>
#include <QFontMetrics>

MkTdotShape::MkTdotShape()
{
    setShapeType(ShapeType::TDOT);
    setUpdate(1);
    setRect(QRectF(0, 0, 100, 100));
}

void MkTdotShape::paint()
{
    if (!isUpdate())
        return;
    // Cleared first, so later paints do nothing until something marks the shape dirty again.
    setUpdate(0);

    const QRectF r = getRect();
    const QPointF c = r.center();
    QPainterPath path;
    path.addRect(r);
    path.moveTo(r.topLeft());
    path.lineTo(r.bottomRight());
    path.moveTo(r.topRight());
    path.lineTo(r.bottomLeft());
    path.moveTo(r.left(), c.y());
    path.lineTo(r.right(), c.y());
    path.moveTo(c.x(), r.top());
    path.lineTo(c.x(), r.bottom());

    // The squares are in fixed units from 0 to 100, the size of the default rectangle set in the
    // constructor, and do not follow getRect.
    static const QRectF squares[] = {
        QRectF(0, 0, 20, 20), QRectF(0, 80, 20, 20), QRectF(80, 0, 20, 20),
        QRectF(80, 80, 20, 20), QRectF(40, 40, 20, 20), QRectF(10, 10, 20, 20),
        QRectF(10, 70, 20, 20), QRectF(70, 10, 20, 20), QRectF(70, 70, 20, 20),
        QRectF(40, 40, 20, 20), QRectF(20, 20, 60, 60)
    };
    const int count = int(sizeof(squares) / sizeof(squares[0]));
    for (int i = 0; i < count; ++i) {
        path.addRect(squares[i]);
        // From the fifth square on, a concentric circle of 80 % of its size.
        if (i >= 4) {
            QRectF circle(0, 0, squares[i].width() * 0.8, squares[i].height() * 0.8);
            circle.moveCenter(squares[i].center());
            path.addEllipse(circle);
        }
    }

    QFont font;
    font.setPointSize(5);
    const QFontMetrics metrics(font);
    const struct { const char *text; QPointF anchor; } labels[] = {
        { "up", QPointF(c.x(), r.top() + 10) },
        { "down", QPointF(c.x(), r.bottom() - 10) },
        { "left", QPointF(r.left() + 10, c.y()) },
        { "right", QPointF(r.right() - 10, c.y()) }
    };
    for (const auto &label : labels) {
        const QString text = QString::fromLatin1(label.text);
        // Subtracting the centre of the text's box puts the middle of the text on the anchor. For
        // example, a box centred at (6, -2) gives position = anchor - (6, -2); the negative y
        // lowers the baseline so the text sits centred on the anchor.
        const QPointF position = label.anchor - QPointF(metrics.boundingRect(text).center());
        path.addText(position, font, text);
    }

    getPath() = path;
    path2Lines(true);
    fill();
}
