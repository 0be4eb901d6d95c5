#include "MkSendPenPointPack.h"

#include "MkLogging.h"
#include "MkSettingsManager.h"
#include "MkWireWriter.h"

MK_LOGGING_CATEGORY(MkSendPenPointPack)

namespace {
constexpr int fieldCentre = 0x8000;
constexpr int swapAxes = 0x01;
constexpr int reverseX = 0x02;
constexpr int reverseY = 0x04;
}

MkSendPenPointPack::MkSendPenPointPack()
    : stepFactor(6.0f)
    , maxPoints(MaxPointsPerPacket)
    , cursor(0)
{
}

void MkSendPenPointPack::setPoints(const QVector<QPoint> &polyline)
{
    points = polyline;
    cursor = 0;
}

const QVector<QPoint> &MkSendPenPointPack::getPoints() const
{
    return points;
}

bool MkSendPenPointPack::isEmpty() const
{
    return points.isEmpty();
}

float MkSendPenPointPack::getStepFactor() const
{
    return stepFactor;
}

void MkSendPenPointPack::setStepFactor(float factor)
{
    stepFactor = factor;
}

QByteArray MkSendPenPointPack::getPackage()
{
    const int axes = MkSettingsManager::galvoAxisFlags();
    QByteArray data;
    MkWireWriter out(&data);
    int packed = 0;
    int clamped = 0;
    while (packed < maxPoints && cursor < quint64(points.size())) {
        const QPoint &point = points.at(int(cursor));
        qint64 x = MkWireWriter::truncate(float(point.x()) * stepFactor, "point x");
        qint64 y = MkWireWriter::truncate(float(point.y()) * stepFactor, "point y");
        if (axes & swapAxes) {
            const qint64 swappedX = -y;
            y = -x;
            x = swappedX;
        }
        if (axes & reverseX)
            x = -x;
        if (axes & reverseY)
            y = -y;
        const qint64 heldX = qBound<qint64>(-fieldCentre, x, fieldCentre - 1);
        const qint64 heldY = qBound<qint64>(-fieldCentre, y, fieldCentre - 1);
        if (heldX != x || heldY != y)
            ++clamped;
        out.putU16(heldX + fieldCentre, "point x");
        out.putU16(heldY + fieldCentre, "point y");
        ++packed;
        ++cursor;
    }
    if (clamped > 0)
        qCWarning(lcMk) << clamped << "points outside the field held at its edge";
    if (cursor >= quint64(points.size())) {
        cursor = 0;
        points.clear();
    }
    if (packed == 0)
        return QByteArray();
    return header(0x01) + data;
}
