/*
 * Paints a vertical ruler: a white background, a line down the right edge, then one horizontal
 * tick for each index the base class's ticks() yields, with a rotated label on every tenth tick.
 */
#include "MkVerticalAxis.h"

#include <QPainter>

#include <limits>

MkVerticalAxis::MkVerticalAxis(QWidget *parent)
    : MkAbstractAxis(parent)
{
}

MkVerticalAxis::~MkVerticalAxis() = default;

void MkVerticalAxis::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w1 = width() - 1;
    painter.fillRect(rect(), Qt::white);
    painter.drawLine(w1, 0, w1, height());
    Ticks t;
    if (!ticks(height(), t))
        return;
    const QFontMetrics metrics(painter.font());
    // A label that would run into the one before it is left out.
    int labelsEnd = std::numeric_limits<int>::min();
    for (qint64 i = t.first; i <= t.last; ++i) {
        const int y = static_cast<int>(t.pos(i));
        // Indices divisible by ten get a long tick from x 10 and a label; all others get a shorter
        // tick from x 15.
        if (i % 10 == 0) {
            painter.drawLine(10, y, w1, y);
            // Scene y grows downwards; the label counts upwards.
            const QString label = QString::number(-i / t.step, 'g', 6);
            const int half = metrics.horizontalAdvance(label) / 2;
            if (y - half <= labelsEnd)
                continue;
            labelsEnd = y + half;
            // After the -90 degree turn, the text runs upwards from at, so moving at down by half
            // the label width centres the label on the tick.
            const QPoint at(9, static_cast<int>(t.pos(i) + metrics.horizontalAdvance(label) * 0.5));
            painter.translate(at);
            painter.rotate(-90);
            painter.translate(-at);
            painter.drawText(at, label);
            // Without this reset, the rotation would carry over to every later tick.
            painter.resetTransform();
        } else {
            painter.drawLine(15, y, w1, y);
        }
    }
}
