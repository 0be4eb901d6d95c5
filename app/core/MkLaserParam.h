/*
 * Declares MkLaserParam, a value type of laser source settings with plain accessors for scalar
 * fields, index-checked accessors for five per-laser-type arrays, equality and QDataStream
 * operators. The stream operators and checkLaserParam are friends and reach the private fields
 * directly, bypassing the setters and index checks.
 */
#ifndef MKLASERPARAM_H
#define MKLASERPARAM_H

#include <QtGlobal>

// A forward declaration is enough because the stream operators take the stream only by reference.
class QDataStream;

// Laser source and the mark port's inputs and outputs.
class MkLaserParam
{
public:
    int getLaserType() const { return laserType; }
    void setLaserType(int value) { laserType = value; }
    bool isPreionization() const { return preionization; }
    void setPreionization(bool value) { preionization = value; }
    int getPulseWidth() const { return pulseWidth; }
    void setPulseWidth(int value) { pulseWidth = value; }
    // pulseFreq is the only float field; all others are int or bool.
    float getPulseFreq() const { return pulseFreq; }
    void setPulseFreq(float value) { pulseFreq = value; }
    bool isFirstPulseSuppression() const { return firstPulseSuppression; }
    void setFirstPulseSuppression(bool value) { firstPulseSuppression = value; }
    int getFirstStartPower() const { return firstStartPower; }
    void setFirstStartPower(int value) { firstStartPower = value; }
    int getFspIncrement() const { return fspIncrement; }
    void setFspIncrement(int value) { fspIncrement = value; }
    bool isReversePulseWidth() const { return reversePulseWidth; }
    void setReversePulseWidth(bool value) { reversePulseWidth = value; }
    bool isPwmSignal() const { return pwmSignal; }
    void setPwmSignal(bool value) { pwmSignal = value; }
    bool isReversePulseWidth2() const { return reversePulseWidth2; }
    void setReversePulseWidth2(bool value) { reversePulseWidth2 = value; }
    bool isOutputHighLevel() const { return outputHighLevel; }
    void setOutputHighLevel(bool value) { outputHighLevel = value; }
    int getEndPulseWidth() const { return endPulseWidth; }
    void setEndPulseWidth(int value) { endPulseWidth = value; }
    bool isBeepEnabled() const { return beepEnabled; }
    void setBeepEnabled(bool value) { beepEnabled = value; }
    int getBeepTime() const { return beepTime; }
    void setBeepTime(int value) { beepTime = value; }
    // triggerEdge is streamed but ignored by operator==, so two objects that differ only here
    // compare equal.
    int getTriggerEdge() const { return triggerEdge; }
    void setTriggerEdge(int value) { triggerEdge = value; }

    // Per laser type (0 CO2, 1 YAG, 2 fiber, 3 MOPA, 4 UV); an index outside
    // 0 to 4 reads 0 or false and writes nothing.
    int getOpenTime(int type) const;
    void setOpenTime(int type, int value);
    int getCloseTime(int type) const;
    void setCloseTime(int type, int value);
    bool isLeakyDispose(int type) const;
    void setLeakyDispose(int type, bool value);

    // Sizes the three per-type arrays and bounds the index the per-type accessors accept; the
    // stream operators name indices 0 to 4 explicitly, so changing it means changing them too.
    static constexpr int laserTypeCount = 5;

    bool operator==(const MkLaserParam &other) const;
    bool operator!=(const MkLaserParam &other) const { return !(*this == other); }

private:
    friend QDataStream &operator<<(QDataStream &stream, const MkLaserParam &param);
    friend QDataStream &operator>>(QDataStream &stream, MkLaserParam &param);
    friend void checkLaserParam(MkLaserParam &param);

    // All fields start at zero or false, so any two default-constructed objects compare equal.
    int laserType = 0;
    bool preionization = false;
    int pulseWidth = 0;
    float pulseFreq = 0;
    bool firstPulseSuppression = false;
    int firstStartPower = 0;
    int fspIncrement = 0;
    bool reversePulseWidth = false;
    bool pwmSignal = false;
    bool reversePulseWidth2 = false;
    // Indexed by laser type, apart from the type laserType selects: every type keeps its own
    // values.
    bool leakyDispose[laserTypeCount] = {};
    int openTime[laserTypeCount] = {};
    int closeTime[laserTypeCount] = {};
    bool outputHighLevel = false;
    int endPulseWidth = 0;
    bool beepEnabled = false;
    int beepTime = 0;
    int triggerEdge = 0;
};

QDataStream &operator<<(QDataStream &stream, const MkLaserParam &param);
QDataStream &operator>>(QDataStream &stream, MkLaserParam &param);

void checkLaserParam(MkLaserParam &param);

#endif // MKLASERPARAM_H
