#ifndef MKRECTANGLESTREAM_H
#define MKRECTANGLESTREAM_H

#include "MkShapeManager.h"
#include "MkShapeTypes.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QPointF>
#include <QRectF>

// A document stream of count rectangles of side size on a grid of 300 a
// row, step apart from origin, as a large file holds them (the ids repeat;
// the document numbers them afresh). Made quickly: one record copied with
// each place. MkShapeManager::load adds them to what the document holds.
inline QByteArray rectangleStream(int count, const QPointF &origin = QPointF(-150, -150), qreal step = 1,
                                  qreal size = 10)
{
    QByteArray one;
    {
        MkShapeManager manager;
        manager.addShape(ShapeType::Rect, QRectF(0, 0, size, size));
        QBuffer buffer(&one);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        manager.save(out);
    }
    // The empty variable-text table, the counter and the count come first;
    // then each item's type, place and shape.
    const QByteArray record = one.mid(16);
    const QByteArray shape = record.mid(17);
    QByteArray bytes;
    bytes.reserve(16 + record.size() * count);
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(0) << qint32(0) << qint32(count) << qint32(count);
    for (int i = 0; i < count; ++i) {
        out << quint8(record.at(0)) << origin + QPointF(i % 300, i / 300) * step;
        out.writeRawData(shape.constData(), shape.size());
    }
    return bytes;
}

#endif // MKRECTANGLESTREAM_H
