/*
 * Declares the fly parameter record: plain fields with a getter and setter each, zero or false
 * until set or read. The stream operators and checkFlyParam are friends, so they reach the fields
 * directly and bypass the setters. The only setter with a side effect is setRightToLeft; it and
 * the stream reader both end in applyMarkSort. Equality covers every field, so it can tell whether
 * an edited copy differs from the stored one.
 */
#ifndef MKFLYPARAM_H
#define MKFLYPARAM_H

#include <QPointF>
#include <QtGlobal>

// A forward declaration is enough, since the stream operators take the stream only by reference.
class QDataStream;

// Assembly line, triggers, encoder, repeat marking and red-light preview.
class MkFlyParam
{
public:
    bool isRightToLeft() const { return rightToLeft; }
    // Also points the point sorter at the marking direction.
    void setRightToLeft(bool value);
    bool isTriggerDelayEnabled() const { return triggerDelayEnabled; }
    void setTriggerDelayEnabled(bool value) { triggerDelayEnabled = value; }
    float getTriggerDelaySpace() const { return triggerDelaySpace; }
    void setTriggerDelaySpace(float value) { triggerDelaySpace = value; }
    float getTriggerDelayTime() const { return triggerDelayTime; }
    void setTriggerDelayTime(float value) { triggerDelayTime = value; }
    bool isMinTriggerSpaceEnabled() const { return minTriggerSpaceEnabled; }
    void setMinTriggerSpaceEnabled(bool value) { minTriggerSpaceEnabled = value; }
    float getTriggerIntervalSpace() const { return triggerIntervalSpace; }
    void setTriggerIntervalSpace(float value) { triggerIntervalSpace = value; }
    float getTriggerIntervalTime() const { return triggerIntervalTime; }
    void setTriggerIntervalTime(float value) { triggerIntervalTime = value; }
    bool isStartPointEnabled() const { return startPointEnabled; }
    void setStartPointEnabled(bool value) { startPointEnabled = value; }
    const QPointF &getStartPoint() const { return startPoint; }
    // The non-const overload returns a reference, so a caller can change the start point in place
    // without setStartPoint.
    QPointF &getStartPoint() { return startPoint; }
    void setStartPoint(const QPointF &value) { startPoint = value; }
    bool isUpTrigger() const { return upTrigger; }
    void setUpTrigger(bool value) { upTrigger = value; }
    // Each field's type is part of the stream layout, so changing bufferCount from float, or any
    // other field's type, shifts every record read after it.
    float getBufferCount() const { return bufferCount; }
    void setBufferCount(float value) { bufferCount = value; }
    float getMinInterval() const { return minInterval; }
    void setMinInterval(float value) { minInterval = value; }
    bool isFixedLineSpeed() const { return fixedLineSpeed; }
    void setFixedLineSpeed(bool value) { fixedLineSpeed = value; }
    bool isEncoderReverse() const { return encoderReverse; }
    void setEncoderReverse(bool value) { encoderReverse = value; }
    float getEncoderDiameter() const { return encoderDiameter; }
    void setEncoderDiameter(float value) { encoderDiameter = value; }
    float getEncoderPulse() const { return encoderPulse; }
    void setEncoderPulse(float value) { encoderPulse = value; }
    float getEncoderSpeed() const { return encoderSpeed; }
    void setEncoderSpeed(float value) { encoderSpeed = value; }
    int getTriggerMode() const { return triggerMode; }
    void setTriggerMode(int value) { triggerMode = value; }
    float getTriggerDistance() const { return triggerDistance; }
    void setTriggerDistance(float value) { triggerDistance = value; }
    float getFixedSpeed() const { return fixedSpeed; }
    void setFixedSpeed(float value) { fixedSpeed = value; }
    int getAssistFocus() const { return assistFocus; }
    void setAssistFocus(int value) { assistFocus = value; }
    bool isRecycleMark() const { return recycleMark; }
    void setRecycleMark(bool value) { recycleMark = value; }
    int getRecycleTime() const { return recycleTime; }
    void setRecycleTime(int value) { recycleTime = value; }
    bool isPhotoelectricDynamic() const { return photoelectricDynamic; }
    void setPhotoelectricDynamic(bool value) { photoelectricDynamic = value; }
    bool isTriggerTest() const { return triggerTest; }
    void setTriggerTest(bool value) { triggerTest = value; }
    bool isBatteryEnabled() const { return batteryEnabled; }
    void setBatteryEnabled(bool value) { batteryEnabled = value; }
    int getRedRunSpeed() const { return redRunSpeed; }
    void setRedRunSpeed(int value) { redRunSpeed = value; }
    int getRedType() const { return redType; }
    void setRedType(int value) { redType = value; }

    // Points the point sorter left to right or right to left, as the flag says.
    void applyMarkSort() const;

    // A new field must be added here as well as to both stream operators, or edits to it go
    // unnoticed and it is not saved.
    bool operator==(const MkFlyParam &other) const;
    bool operator!=(const MkFlyParam &other) const { return !(*this == other); }

private:
    // operator>> writes rightToLeft directly rather than through setRightToLeft, which is why it
    // calls applyMarkSort itself.
    friend QDataStream &operator<<(QDataStream &stream, const MkFlyParam &param);
    friend QDataStream &operator>>(QDataStream &stream, MkFlyParam &param);
    friend void checkFlyParam(MkFlyParam &param);

    // With these defaults, two freshly built records compare equal, and applyMarkSort on a fresh
    // record sets left to right.
    bool rightToLeft = false;
    bool triggerDelayEnabled = false;
    float triggerDelaySpace = 0;
    float triggerDelayTime = 0;
    bool minTriggerSpaceEnabled = false;
    float triggerIntervalSpace = 0;
    float triggerIntervalTime = 0;
    bool startPointEnabled = false;
    // QPointF defaults to (0, 0), so the start point begins at the origin.
    QPointF startPoint;
    bool upTrigger = false;
    float bufferCount = 0;
    float minInterval = 0;
    bool fixedLineSpeed = false;
    bool encoderReverse = false;
    float encoderDiameter = 0;
    float encoderPulse = 0;
    float encoderSpeed = 0;
    int triggerMode = 0;
    float triggerDistance = 0;
    float fixedSpeed = 0;
    int assistFocus = 0;
    bool recycleMark = false;
    int recycleTime = 0;
    bool photoelectricDynamic = false;
    bool triggerTest = false;
    bool batteryEnabled = false;
    int redRunSpeed = 0;
    int redType = 0;
};

// Writes every field in the fixed order that operator>> reads back.
QDataStream &operator<<(QDataStream &stream, const MkFlyParam &param);
// Also sets the point sorter's direction from the record read.
QDataStream &operator>>(QDataStream &stream, MkFlyParam &param);

// Forces the ranged fields into the fly ranges of Range.xml.
void checkFlyParam(MkFlyParam &param);

#endif // MKFLYPARAM_H
