/*
 * Serialises the fly, laser, galvo, output-port and pen parameters into the byte blocks the
 * controller reads. Each pack call first copies that kind's current record from the settings
 * manager into this object's snapshot. A pack helper then writes the fields through an
 * MkWireWriter in a fixed order, and that order is the wire layout. Pen blocks also read the laser
 * record, because the laser type decides how pen power is scaled.
 */
#include "MkPack.h"

#include "MkCoord.h"
#include "MkLogging.h"
#include "MkSettingsManager.h"
#include "MkWireWriter.h"

#include <cmath>

MK_LOGGING_CATEGORY(MkPack)

namespace {
// The controller's clock: periods are counted in ticks of 1/50000 s per kHz.
constexpr int periodBase = 50000;
// The last of the five leak/open/close triples is written for type laserTypeCount - 1, that is 4.
constexpr int laserTypeCount = 5;
}

// Every record is copied once here, so the object holds values before the first pack; the settings
// pointer is kept for the later refreshes.
MkPack::MkPack()
    : settings(MkSettingsManager::getInstance())
{
    pens = *settings->getPens();
    fly = *settings->getFlyParam();
    galvo = *settings->getGalvoParam();
    laser = *settings->getLaserParam();
    red = *settings->getRedParam();
}

QByteArray MkPack::pack(int kind, int pen)
{
    // Each branch re-reads its record first, so a block carries the settings as they stand when it
    // is packed, not as they stood at construction.
    switch (kind) {
    case FlyKind:
        fly = *settings->getFlyParam();
        return packFly();
    case LaserKind:
        laser = *settings->getLaserParam();
        return packLaser();
    case GalvoKind:
        galvo = *settings->getGalvoParam();
        return packGalvo();
    // The output-port fields live in the laser record, hence the laser refresh.
    case OutputKind:
        laser = *settings->getLaserParam();
        return packOutput();
    case PenKind: {
        // Pen numbers start at 1; 0, the default argument, or below gives an empty block without
        // reading the settings.
        if (pen < 1)
            return QByteArray();
        pens = *settings->getPens();
        // The laser record is refreshed along with the pens because packPen scales power by its
        // laser type.
        laser = *settings->getLaserParam();
        const auto it = pens.find(pen);
        if (it == pens.end()) {
            qCDebug(lcMk) << pen << QStringLiteral("penNo 不存在");
            return QByteArray();
        }
        return packPen(it->second);
    }
    default:
        return QByteArray();
    }
}

QByteArray MkPack::packFly() const
{
    QByteArray data;
    MkWireWriter out(&data);
    // Fields go out in exactly this order and width; moving, adding or dropping one shifts every
    // later field the controller reads.
    out.putBool(fly.isRightToLeft());
    out.putBool(fly.isTriggerDelayEnabled());
    out.putWord(MkWireWriter::truncate(fly.getTriggerDelaySpace(), "triggerDelaySpace"), "triggerDelaySpace");
    out.putWord(MkWireWriter::truncate(fly.getTriggerDelayTime(), "triggerDelayTime"), "triggerDelayTime");
    out.putBool(fly.isMinTriggerSpaceEnabled());
    out.putWord(MkWireWriter::truncate(fly.getTriggerIntervalSpace(), "triggerIntervalSpace"), "triggerIntervalSpace");
    out.putWord(MkWireWriter::truncate(fly.getTriggerIntervalTime(), "triggerIntervalTime"), "triggerIntervalTime");
    out.putBool(fly.isStartPointEnabled());
    out.putWord(MkWireWriter::truncate(fly.getStartPoint().x(), "startPoint x"), "startPoint x");
    out.putWord(MkWireWriter::truncate(fly.getStartPoint().y(), "startPoint y"), "startPoint y");
    out.putBool(fly.isUpTrigger());
    out.putI8(MkWireWriter::truncate(fly.getBufferCount(), "bufferCount"), "bufferCount");
    out.putWord(MkWireWriter::truncate(fly.getMinInterval(), "minInterval"), "minInterval");
    out.putBool(fly.isPhotoelectricDynamic());
    out.putBool(fly.isFixedLineSpeed());
    out.putBool(fly.isEncoderReverse());
    out.putWord(MkWireWriter::truncate(fly.getEncoderDiameter(), "encoderDiameter"), "encoderDiameter");
    out.putWord(MkWireWriter::truncate(fly.getEncoderPulse(), "encoderPulse"), "encoderPulse");
    out.putWord(MkWireWriter::truncate(fly.getEncoderSpeed(), "encoderSpeed"), "encoderSpeed");
    out.putI8(fly.getTriggerMode(), "triggerMode");
    out.putWord(MkWireWriter::truncate(fly.getTriggerDistance(), "triggerDistance"), "triggerDistance");
    // The fixed speed is sent in hundredths: 1.25 becomes 125.
    const float fixedSpeed = fly.getFixedSpeed() * 100.0f;
    out.putWord(MkWireWriter::truncate(fixedSpeed, "fixedSpeed x 100"), "fixedSpeed x 100");
    return data;
}

QByteArray MkPack::packLaser() const
{
    QByteArray data;
    MkWireWriter out(&data);
    // Writes one laser type's leak-dispose flag, open time and close time as a group.
    auto putTriple = [&out, this](int type) {
        out.putBool(laser.isLeakyDispose(type));
        out.putWord(laser.getOpenTime(type), "openTime");
        out.putWord(laser.getCloseTime(type), "closeTime");
    };

    out.putU8(laser.getLaserType(), "laserType");
    out.putBool(laser.isPreionization());
    // Widened to 64 bits before the scale by 50, so the product cannot overflow int; a width of 10
    // is sent as 500.
    out.putWord(qint64(laser.getPulseWidth()) * 50, "pulseWidth x 50");
    float frequency = laser.getPulseFreq();
    // The negated test also catches NaN, so zero, negative and NaN frequencies never reach the
    // division below.
    if (!(frequency > 0.0f)) {
        qCWarning(lcMk) << "pulse frequency" << frequency << "taken as 1 kHz";
        frequency = 1.0f;
    }
    // The frequency becomes a period in controller ticks: 20 kHz gives 50000 / 20 = 2500.
    out.putWord(MkWireWriter::truncate(float(periodBase) / frequency, "pulse period"), "pulse period");
    out.putBool(laser.isFirstPulseSuppression());
    out.putWord(laser.getFirstStartPower(), "firstStartPower");
    out.putWord(laser.getFspIncrement(), "fspIncrement");
    // The triples are interleaved with flags: type 0, two flags, types 1 to 3, a second reverse
    // flag, then type 4.
    putTriple(0);
    out.putBool(laser.isReversePulseWidth());
    out.putBool(laser.isPwmSignal());
    putTriple(1);
    putTriple(2);
    putTriple(3);
    out.putBool(laser.isReversePulseWidth2());
    putTriple(laserTypeCount - 1);
    return data;
}

QByteArray MkPack::packGalvo() const
{
    QByteArray data;
    MkWireWriter out(&data);
    out.putWord(galvo.getWorkSize(), "workSize");
    out.putWord(galvo.getFieldSize(), "fieldSize");
    // The axis options share one byte: XY swap 0x04, X reverse 0x02, Y reverse 0x01, so a swap
    // with Y reversed gives 0x05.
    quint8 axes = 0;
    if (galvo.isXYSwap())
        axes |= 0x04;
    if (galvo.isXReverse())
        axes |= 0x02;
    if (galvo.isYReverse())
        axes |= 0x01;
    out.putU8(axes, "axis bits");
    return data;
}

QByteArray MkPack::packOutput() const
{
    QByteArray data;
    MkWireWriter out(&data);
    out.putBool(laser.isOutputHighLevel());
    // Widened before the multiply by 1000, so large widths cannot overflow int before the 32-bit
    // write.
    out.putI32(qint64(laser.getEndPulseWidth()) * 1000, "endPulseWidth x 1000");
    return data;
}

QByteArray MkPack::packPen(const MkPenParam &pen) const
{
    // The pen frequency is held at 1 or more, so the division is never by zero; the period is
    // whole ticks, so 30 kHz gives 1666.
    const qint64 frequency = qMax(1, pen.getLaserFrequency());
    const qint64 period = periodBase / frequency;
    qint64 power = 0;
    // Power is a percentage turned into each laser type's unit: types 0 and 4 take a share of the
    // period (50% at 20 kHz is 2500 * 50 / 100 = 1250), types 2 and 3 a share of 255 (50% gives
    // 127), and any other type sends 0.
    switch (laser.getLaserType()) {
    case 0:
    case 4:
        power = qint64(pen.getLaserPower()) * period / 100;
        break;
    case 2:
    case 3:
        power = qint64(pen.getLaserPower()) * 255 / 100;
        break;
    default:
        break;
    }
    MkCoord *coord = MkCoord::getInstance();

    QByteArray data;
    MkWireWriter out(&data);
    out.putWord(power, "laserPower");
    out.putWord(pen.getPulseWidth(), "PulseWidth");
    out.putWord(MkWireWriter::truncate(coord->speed2ratio(pen.getRunSpeed()), "run step"), "run step");
    out.putWord(period, "laser period");
    out.putWord(pen.getOpenDelay(), "OpenDelay");
    out.putWord(pen.getShutDelay(), "ShutDelay");
    out.putWord(pen.getEffectWaitTime(), "EffectWaitTime");
    out.putWord(pen.getCornerDelay(), "CornerDelay");
    out.putWord(pen.getOpenBehind(), "OpenBehind");
    out.putWord(pen.isChangeCornerDelay() ? 1 : 0, "ChangeCornerDelay");
    out.putWord(pen.getMopaPulse(), "MopaPulse");
    out.putWord(MkWireWriter::truncate(coord->speed2ratio(pen.getJumpSpeed()), "jump step"), "jump step");
    out.putWord(pen.getMaxJumpDelay(), "MaxJumpDelay");
    out.putWord(pen.getFirstJumpDelay(), "FirstJumpDelay");
    out.putWord(pen.getStartLineDelay(), "StartLineDelay");
    out.putWord(pen.getLineEndsDelay(), "LineEndsDelay");
    out.putWord(pen.getShapeEndDelay(), "ShapeEndDelay");
    out.putWord(pen.getMinJumpDelay(), "MinJumpDelay");
    return data;
}
