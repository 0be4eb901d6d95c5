#ifndef MKSENDPENPOINTPACK_H
#define MKSENDPENPOINTPACK_H

#include "MkSendCmd.h"

#include <QPoint>
#include <QVector>

// Command 0x01: the points of one polyline, in packets of up to 255 points.
// Points are held in step units and multiplied back by the step factor into
// mark units; the galvo's axis bits then swap or mirror them and each
// coordinate is sent as an unsigned 16-bit value around the field centre 0x8000.
class MkSendPenPointPack : public MkSendCmd
{
public:
    static constexpr int MaxPointsPerPacket = 255;
    // The controller's field on each axis; a point beyond is held at its
    // edge (a last guard: the mark device refuses a job that reaches past it).
    static constexpr int FieldMin = -0x8000;
    static constexpr int FieldMax = 0x7FFF;

    // Where a point (step units) lands in the field before it is held to
    // it: times the step, truncated toward zero, then swapped and mirrored
    // by the galvo's axis bits (MkSettingsManager::galvoAxisFlags).
    static void fieldPosition(const QPoint &point, float step, int axes, qint64 *x, qint64 *y);

    MkSendPenPointPack();

    // Loads a polyline and starts at its first point.
    void setPoints(const QVector<QPoint> &points);
    const QVector<QPoint> &getPoints() const;
    bool isEmpty() const;

    float getStepFactor() const;
    void setStepFactor(float factor);

    // The next packet; empty when no point is left. After the last packet the
    // point list is emptied.
    QByteArray getPackage() override;

private:
    // The packet's points through the wire writer, NaN and huge values too;
    // returns the points held at the field's edge.
    int packExact(const QPoint *in, int count, int axes, QByteArray *packet) const;

    QVector<QPoint> points;
    float stepFactor;
    int maxPoints;
    quint64 cursor;
};

#endif // MKSENDPENPOINTPACK_H
