/*
 * Declares the red-light pointer record: a flag, a speed, an integer open delay, an offset point
 * and two scale factors, all zero or false by default. The stream operators and checkRedParam are
 * friends and reach the fields directly, while other code goes through the getters and setters.
 */
#ifndef MKREDPARAM_H
#define MKREDPARAM_H

#include <QPointF>
#include <QtGlobal>

class QDataStream;

// Red-light pointer offset, scale and timing.
class MkRedParam
{
public:
    bool isRedFlag() const { return redFlag; }
    void setRedFlag(bool value) { redFlag = value; }
    float getRedSpeed() const { return redSpeed; }
    void setRedSpeed(float value) { redSpeed = value; }
    int getRedOpenDelay() const { return redOpenDelay; }
    void setRedOpenDelay(int value) { redOpenDelay = value; }
    const QPointF &getRedOffset() const { return redOffset; }
    // The non-const overload hands out the stored offset itself, so a caller can change it in
    // place rather than through setRedOffset.
    QPointF &getRedOffset() { return redOffset; }
    void setRedOffset(const QPointF &value) { redOffset = value; }
    float getRedScaleX() const { return redScaleX; }
    void setRedScaleX(float value) { redScaleX = value; }
    float getRedScaleY() const { return redScaleY; }
    void setRedScaleY(float value) { redScaleY = value; }

private:
    friend QDataStream &operator<<(QDataStream &stream, const MkRedParam &param);
    friend QDataStream &operator>>(QDataStream &stream, MkRedParam &param);
    friend void checkRedParam(MkRedParam &param);

    bool redFlag = false;
    float redSpeed = 0;
    int redOpenDelay = 0;
    QPointF redOffset;
    float redScaleX = 0;
    float redScaleY = 0;
};

// The offset is streamed before the open delay.
QDataStream &operator<<(QDataStream &stream, const MkRedParam &param);
QDataStream &operator>>(QDataStream &stream, MkRedParam &param);

void checkRedParam(MkRedParam &param);

#endif // MKREDPARAM_H
