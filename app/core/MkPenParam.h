#ifndef MKPENPARAM_H
#define MKPENPARAM_H

#include <QObject>

#include <map>

class QDataStream;

// One pen: the marking parameters of the items that carry its number. A
// QObject for its properties and change signal, yet copied by value: a copy
// has no parent and none of the connections of its source.
class MkPenParam : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int LaserPower READ getLaserPower WRITE setLaserPower)
    Q_PROPERTY(int PulseWidth READ getPulseWidth WRITE setPulseWidth)
    Q_PROPERTY(int RunSpeed READ getRunSpeed WRITE setRunSpeed)
    Q_PROPERTY(int LaserFrequency READ getLaserFrequency WRITE setLaserFrequency)
    Q_PROPERTY(int JumpSpeed READ getJumpSpeed WRITE setJumpSpeed)
    Q_PROPERTY(int OpenDelay READ getOpenDelay WRITE setOpenDelay)
    Q_PROPERTY(int ShutDelay READ getShutDelay WRITE setShutDelay)
    Q_PROPERTY(int MaxJumpDelay READ getMaxJumpDelay WRITE setMaxJumpDelay)
    Q_PROPERTY(int MinJumpDelay READ getMinJumpDelay WRITE setMinJumpDelay)
    Q_PROPERTY(int EffectWaitTime READ getEffectWaitTime WRITE setEffectWaitTime)
    Q_PROPERTY(int CornerDelay READ getCornerDelay WRITE setCornerDelay)
    Q_PROPERTY(int OpenBehind READ getOpenBehind WRITE setOpenBehind)
    Q_PROPERTY(bool ChangeCornerDelay READ isChangeCornerDelay WRITE setChangeCornerDelay)
    Q_PROPERTY(int MopaPulse READ getMopaPulse WRITE setMopaPulse)
    Q_PROPERTY(int FirstJumpDelay READ getFirstJumpDelay WRITE setFirstJumpDelay)
    Q_PROPERTY(int StartLineDelay READ getStartLineDelay WRITE setStartLineDelay)
    Q_PROPERTY(int LineEndsDelay READ getLineEndsDelay WRITE setLineEndsDelay)
    Q_PROPERTY(int ShapeEndDelay READ getShapeEndDelay WRITE setShapeEndDelay)

public:
    MkPenParam();
    MkPenParam(const MkPenParam &other);
    MkPenParam &operator=(const MkPenParam &other);

    int getLaserPower() const { return laserPower; }
    int getPulseWidth() const { return pulseWidth; }
    int getRunSpeed() const { return runSpeed; }
    int getLaserFrequency() const { return laserFrequency; }
    int getOpenDelay() const { return openDelay; }
    int getShutDelay() const { return shutDelay; }
    int getEffectWaitTime() const { return effectWaitTime; }
    int getCornerDelay() const { return cornerDelay; }
    int getOpenBehind() const { return openBehind; }
    bool isChangeCornerDelay() const { return changeCornerDelay; }
    int getMopaPulse() const { return mopaPulse; }
    int getJumpSpeed() const { return jumpSpeed; }
    int getMaxJumpDelay() const { return maxJumpDelay; }
    int getFirstJumpDelay() const { return firstJumpDelay; }
    int getStartLineDelay() const { return startLineDelay; }
    int getLineEndsDelay() const { return lineEndsDelay; }
    int getShapeEndDelay() const { return shapeEndDelay; }
    int getMinJumpDelay() const { return minJumpDelay; }

    // Each setter stores the value and emits sigPenChanged, changed or not.
    void setLaserPower(int value);
    void setPulseWidth(int value);
    void setRunSpeed(int value);
    void setLaserFrequency(int value);
    void setOpenDelay(int value);
    void setShutDelay(int value);
    void setEffectWaitTime(int value);
    void setCornerDelay(int value);
    void setOpenBehind(int value);
    void setChangeCornerDelay(bool value);
    void setMopaPulse(int value);
    void setJumpSpeed(int value);
    void setMaxJumpDelay(int value);
    void setFirstJumpDelay(int value);
    void setStartLineDelay(int value);
    void setLineEndsDelay(int value);
    void setShapeEndDelay(int value);
    void setMinJumpDelay(int value);

signals:
    void sigPenChanged();

private:
    friend QDataStream &operator<<(QDataStream &stream, const MkPenParam &pen);
    friend QDataStream &operator>>(QDataStream &stream, MkPenParam &pen);
    friend void checkPenParams(std::map<int, MkPenParam> &pens);

    void copyValues(const MkPenParam &other);

    int laserPower = 0;
    int pulseWidth = 0;
    int runSpeed = 0;
    int laserFrequency = 0;
    int openDelay = 0;
    int shutDelay = 0;
    int effectWaitTime = 0;
    int cornerDelay = 0;
    int openBehind = 0;
    bool changeCornerDelay = false;
    int mopaPulse = 0;
    int jumpSpeed = 0;
    int maxJumpDelay = 0;
    int firstJumpDelay = 0;
    int startLineDelay = 0;
    int lineEndsDelay = 0;
    int shapeEndDelay = 0;
    int minJumpDelay = 0;
};

// The pens of the machine, numbered 1 to 16.
typedef std::map<int, MkPenParam> MkPenMap;

QDataStream &operator<<(QDataStream &stream, const MkPenParam &pen);
QDataStream &operator>>(QDataStream &stream, MkPenParam &pen);

// Rebuilds a map that is not exactly pens 1 to 16, else forces every pen value
// into its pen range (in place, without sigPenChanged).
void checkPenParams(std::map<int, MkPenParam> &pens);
// Replaces the map by 16 pens made from the pen range minimums.
void initPenParams(std::map<int, MkPenParam> &pens);

#endif // MKPENPARAM_H
