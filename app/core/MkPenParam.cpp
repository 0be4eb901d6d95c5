/*
 * Holds one pen's eighteen marking values and keeps the machine's pen set sound. Value copies go
 * through copyValues, so the QObject base is never copied. Each setter stores its value and
 * signals, while the stream operators and checkPenParams write fields directly. The stream
 * operators write and read one fixed field order, which is the saved pen format. checkPenParams
 * accepts only a map keyed exactly 1 to 16 and then forces values into the pen range from
 * MkParamRangeManager; any other map is replaced by initPenParams, which builds sixteen equal pens
 * from that range's minimums.
 */
#include "MkPenParam.h"

#include "MkLogging.h"
#include "MkParamRangeManager.h"

#include <QDataStream>

MK_LOGGING_CATEGORY(MkPenParam)

MkPenParam::MkPenParam()
    : QObject(nullptr)
{
}

// A QObject cannot be copied, so the base is built fresh with no parent and only the values come
// across; no sigPenChanged is emitted.
MkPenParam::MkPenParam(const MkPenParam &other)
    : QObject(nullptr)
{
    copyValues(other);
}

MkPenParam &MkPenParam::operator=(const MkPenParam &other)
{
    if (this != &other)
        copyValues(other);
    return *this;
}

void MkPenParam::copyValues(const MkPenParam &other)
{
    // Every field must be listed here: one left out keeps its default 0 or false in each copy and
    // assignment, including the copies stored in a pen map.
    laserPower = other.laserPower;
    pulseWidth = other.pulseWidth;
    runSpeed = other.runSpeed;
    laserFrequency = other.laserFrequency;
    openDelay = other.openDelay;
    shutDelay = other.shutDelay;
    effectWaitTime = other.effectWaitTime;
    cornerDelay = other.cornerDelay;
    openBehind = other.openBehind;
    changeCornerDelay = other.changeCornerDelay;
    mopaPulse = other.mopaPulse;
    jumpSpeed = other.jumpSpeed;
    maxJumpDelay = other.maxJumpDelay;
    firstJumpDelay = other.firstJumpDelay;
    startLineDelay = other.startLineDelay;
    lineEndsDelay = other.lineEndsDelay;
    shapeEndDelay = other.shapeEndDelay;
    minJumpDelay = other.minJumpDelay;
}

void MkPenParam::setLaserPower(int value)
{
    laserPower = value;
    emit sigPenChanged();
}

void MkPenParam::setPulseWidth(int value)
{
    pulseWidth = value;
    emit sigPenChanged();
}

void MkPenParam::setRunSpeed(int value)
{
    runSpeed = value;
    emit sigPenChanged();
}

void MkPenParam::setLaserFrequency(int value)
{
    laserFrequency = value;
    emit sigPenChanged();
}

void MkPenParam::setOpenDelay(int value)
{
    openDelay = value;
    emit sigPenChanged();
}

void MkPenParam::setShutDelay(int value)
{
    shutDelay = value;
    emit sigPenChanged();
}

void MkPenParam::setEffectWaitTime(int value)
{
    effectWaitTime = value;
    emit sigPenChanged();
}

void MkPenParam::setCornerDelay(int value)
{
    cornerDelay = value;
    emit sigPenChanged();
}

void MkPenParam::setOpenBehind(int value)
{
    openBehind = value;
    emit sigPenChanged();
}

void MkPenParam::setChangeCornerDelay(bool value)
{
    changeCornerDelay = value;
    emit sigPenChanged();
}

void MkPenParam::setMopaPulse(int value)
{
    mopaPulse = value;
    emit sigPenChanged();
}

void MkPenParam::setJumpSpeed(int value)
{
    jumpSpeed = value;
    emit sigPenChanged();
}

void MkPenParam::setMaxJumpDelay(int value)
{
    maxJumpDelay = value;
    emit sigPenChanged();
}

void MkPenParam::setFirstJumpDelay(int value)
{
    firstJumpDelay = value;
    emit sigPenChanged();
}

void MkPenParam::setStartLineDelay(int value)
{
    startLineDelay = value;
    emit sigPenChanged();
}

void MkPenParam::setLineEndsDelay(int value)
{
    lineEndsDelay = value;
    emit sigPenChanged();
}

void MkPenParam::setShapeEndDelay(int value)
{
    shapeEndDelay = value;
    emit sigPenChanged();
}

void MkPenParam::setMinJumpDelay(int value)
{
    minJumpDelay = value;
    emit sigPenChanged();
}

QDataStream &operator<<(QDataStream &stream, const MkPenParam &pen)
{
    // The order here is the saved format. operator>> must read the same fields in the same order,
    // and moving or adding one makes earlier saved pens read into the wrong fields.
    stream
        << pen.laserPower
        << pen.pulseWidth
        << pen.runSpeed
        << pen.laserFrequency
        << pen.openDelay
        << pen.shutDelay
        << pen.effectWaitTime
        << pen.cornerDelay
        << pen.openBehind
        << pen.changeCornerDelay
        << pen.mopaPulse
        << pen.jumpSpeed
        << pen.maxJumpDelay
        << pen.firstJumpDelay
        << pen.startLineDelay
        << pen.lineEndsDelay
        << pen.shapeEndDelay
        << pen.minJumpDelay;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, MkPenParam &pen)
{
    // Reads straight into the fields in the order operator<< writes them, bypassing the setters,
    // so no sigPenChanged fires; the stream's status is not checked here.
    stream
        >> pen.laserPower
        >> pen.pulseWidth
        >> pen.runSpeed
        >> pen.laserFrequency
        >> pen.openDelay
        >> pen.shutDelay
        >> pen.effectWaitTime
        >> pen.cornerDelay
        >> pen.openBehind
        >> pen.changeCornerDelay
        >> pen.mopaPulse
        >> pen.jumpSpeed
        >> pen.maxJumpDelay
        >> pen.firstJumpDelay
        >> pen.startLineDelay
        >> pen.lineEndsDelay
        >> pen.shapeEndDelay
        >> pen.minJumpDelay;
    return stream;
}

void checkPenParams(std::map<int, MkPenParam> &pens)
{
    // std::map iterates keys in ascending order, so a size of 16 plus keys matching 1, 2, 3 in
    // turn proves the set is exactly pens 1 to 16. Keys 0 to 15 fail at the first entry; keys 1 to
    // 15 and 17 fail at the last.
    bool valid = pens.size() == 16;
    int expected = 1;
    for (auto it = pens.cbegin(); valid && it != pens.cend(); ++it, ++expected)
        valid = it->first == expected;
    if (!valid) {
        qCWarning(lcMk) << QStringLiteral("pen param wrong");
        // A wrong set is rebuilt whole rather than repaired, so every pen, even one that was in
        // range, returns to the range minimums.
        initPenParams(pens);
        return;
    }

    // The range is fetched once as a copy, and every pen is checked against the same limits.
    const MkPenParamRange range = MkParamRangeManager::getInstance()->getPenRange();
    for (auto &entry : pens) {
        MkPenParam &pen = entry.second;
        // Each out-of-range value becomes its range minimum truncated to int; for example,
        // LaserPower 120 against a range of 0 to 100 becomes 0. changeCornerDelay, a bool, is not
        // checked.
        clampToRange(pen.laserPower, range.getLaserPower());
        clampToRange(pen.pulseWidth, range.getPulseWidth());
        clampToRange(pen.runSpeed, range.getRunSpeed());
        clampToRange(pen.laserFrequency, range.getLaserFrequency());
        clampToRange(pen.openDelay, range.getOpenDelay());
        clampToRange(pen.shutDelay, range.getShutDelay());
        clampToRange(pen.effectWaitTime, range.getEffectWaitTime());
        clampToRange(pen.cornerDelay, range.getCornerDelay());
        clampToRange(pen.openBehind, range.getOpenBehind());
        clampToRange(pen.mopaPulse, range.getMopaPulse());
        clampToRange(pen.jumpSpeed, range.getJumpSpeed());
        clampToRange(pen.maxJumpDelay, range.getMaxJumpDelay());
        clampToRange(pen.firstJumpDelay, range.getFirstJumpDelay());
        clampToRange(pen.startLineDelay, range.getStartLineDelay());
        clampToRange(pen.lineEndsDelay, range.getLineEndsDelay());
        clampToRange(pen.shapeEndDelay, range.getShapeEndDelay());
        clampToRange(pen.minJumpDelay, range.getMinJumpDelay());
    }
}

void initPenParams(std::map<int, MkPenParam> &pens)
{
    // The map is cleared first because emplace never replaces an existing key, so old pens would
    // survive otherwise.
    pens.clear();
    const MkPenParamRange range = MkParamRangeManager::getInstance()->getPenRange();
    // One template pen is copied into all sixteen slots. Its setters emit on a local object that
    // nothing is connected to yet.
    MkPenParam pen;
    // Minimums are truncated toward zero: a minimum of 0.5 gives 0, and -1.5 gives -1.
    pen.setLaserPower(truncatedToInt(range.getLaserPower().getMin()));
    pen.setPulseWidth(truncatedToInt(range.getPulseWidth().getMin()));
    pen.setRunSpeed(truncatedToInt(range.getRunSpeed().getMin()));
    pen.setLaserFrequency(truncatedToInt(range.getLaserFrequency().getMin()));
    pen.setOpenDelay(truncatedToInt(range.getOpenDelay().getMin()));
    pen.setShutDelay(truncatedToInt(range.getShutDelay().getMin()));
    pen.setEffectWaitTime(truncatedToInt(range.getEffectWaitTime().getMin()));
    pen.setCornerDelay(truncatedToInt(range.getCornerDelay().getMin()));
    pen.setOpenBehind(truncatedToInt(range.getOpenBehind().getMin()));
    pen.setMopaPulse(truncatedToInt(range.getMopaPulse().getMin()));
    pen.setJumpSpeed(truncatedToInt(range.getJumpSpeed().getMin()));
    pen.setMaxJumpDelay(truncatedToInt(range.getMaxJumpDelay().getMin()));
    pen.setFirstJumpDelay(truncatedToInt(range.getFirstJumpDelay().getMin()));
    pen.setStartLineDelay(truncatedToInt(range.getStartLineDelay().getMin()));
    pen.setLineEndsDelay(truncatedToInt(range.getLineEndsDelay().getMin()));
    pen.setShapeEndDelay(truncatedToInt(range.getShapeEndDelay().getMin()));
    pen.setMinJumpDelay(truncatedToInt(range.getMinJumpDelay().getMin()));
    // The flag is derived from the corner delay minimum rather than from a range of its own: a
    // minimum of 10 turns it on, and 0 leaves it off.
    pen.setChangeCornerDelay(range.getCornerDelay().getMin() != 0);
    for (int number = 1; number <= 16; ++number)
        pens.emplace(number, pen);
    qCInfo(lcMk) << QStringLiteral("init pen param");
}
