/*
 * Paints a horizontal ruler: a white ground and a base line along the bottom edge. When the base
 * class's ticks yields a range for the width, it adds one tick per index, with every tenth tick
 * taller and labelled.
 */
#include "MkHorizontalAxis.h"

#include <QPainter>

#include <limits>

MkHorizontalAxis::MkHorizontalAxis(QWidget *parent)
    : MkAbstractAxis(parent)
{
}

MkHorizontalAxis::~MkHorizontalAxis() = default;

void MkHorizontalAxis::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int yb = height() - 1;
    painter.fillRect(rect(), Qt::white);
    painter.drawLine(0, yb, width(), yb);
    Ticks t;
    if (!ticks(width(), t))
        return;
    const QFontMetrics metrics(painter.font());
    // A label that would run into the one before it is left out.
    int labelsEnd = std::numeric_limits<int>::min();
    for (qint64 i = t.first; i <= t.last; ++i) {
        const int x = static_cast<int>(t.pos(i));
        if (i % 10 == 0) {
            painter.drawLine(x, 10, x, yb);
            // The label is the index divided by t.step: with t.step 10, index 30 reads 3.
            const QString label = QString::number(i / t.step, 'g', 6);
            const int half = metrics.horizontalAdvance(label) / 2;
            // Labels are centred on their tick. With labelsEnd at 120, a label spanning 115 to 145
            // is skipped, but its tick line stays.
            if (x - half <= labelsEnd)
                continue;
            labelsEnd = x + half;
            painter.drawText(QPoint(static_cast<int>(t.pos(i) - metrics.horizontalAdvance(label) * 0.5), 9), label);
        } else {
            painter.drawLine(x, 15, x, yb);
        }
    }
}
