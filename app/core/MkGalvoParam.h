/*
 * Declares the galvo parameter record: plain fields behind getters and setters with no side
 * effects, zero or false by default. The friend stream operators and checkGalvoParam reach the
 * fields directly. Equality compares every field.
 */
#ifndef MKGALVOPARAM_H
#define MKGALVOPARAM_H

#include <QtGlobal>

// A forward declaration is enough, since the stream operators take the stream only by reference.
class QDataStream;

// Working field, galvo axes and lens distortion.
class MkGalvoParam
{
public:
    // workSize and fieldSize are ints while the galvo values are floats; each type is part of the
    // stream layout, so changing one shifts the fields read after it.
    int getWorkSize() const { return workSize; }
    void setWorkSize(int value) { workSize = value; }
    int getFieldSize() const { return fieldSize; }
    void setFieldSize(int value) { fieldSize = value; }
    bool isXYSwap() const { return xySwap; }
    void setXYSwap(bool value) { xySwap = value; }
    bool isXReverse() const { return xReverse; }
    void setXReverse(bool value) { xReverse = value; }
    bool isYReverse() const { return yReverse; }
    void setYReverse(bool value) { yReverse = value; }
    // These values come in pairs suffixed 0 and 1, and each one has its own range in the galvo
    // range.
    float getGalvoDistor0() const { return galvoDistor0; }
    void setGalvoDistor0(float value) { galvoDistor0 = value; }
    float getGalvoDistor1() const { return galvoDistor1; }
    void setGalvoDistor1(float value) { galvoDistor1 = value; }
    float getGalvoHorver0() const { return galvoHorver0; }
    void setGalvoHorver0(float value) { galvoHorver0 = value; }
    float getGalvoHorver1() const { return galvoHorver1; }
    void setGalvoHorver1(float value) { galvoHorver1 = value; }
    float getGalvoTrapeDistor0() const { return galvoTrapeDistor0; }
    void setGalvoTrapeDistor0(float value) { galvoTrapeDistor0 = value; }
    float getGalvoTrapeDistor1() const { return galvoTrapeDistor1; }
    void setGalvoTrapeDistor1(float value) { galvoTrapeDistor1 = value; }
    float getGalvoScale0() const { return galvoScale0; }
    void setGalvoScale0(float value) { galvoScale0 = value; }
    float getGalvoScale1() const { return galvoScale1; }
    void setGalvoScale1(float value) { galvoScale1 = value; }
    bool isCorrectionEnabled() const { return correctionEnabled; }
    void setCorrectionEnabled(bool value) { correctionEnabled = value; }

    // Any new field must be listed here, in both stream operators and, if it is bounded, in
    // checkGalvoParam.
    bool operator==(const MkGalvoParam &other) const;
    bool operator!=(const MkGalvoParam &other) const { return !(*this == other); }

private:
    friend QDataStream &operator<<(QDataStream &stream, const MkGalvoParam &param);
    friend QDataStream &operator>>(QDataStream &stream, MkGalvoParam &param);
    friend void checkGalvoParam(MkGalvoParam &param);

    int workSize = 0;
    int fieldSize = 0;
    bool xySwap = false;
    bool xReverse = false;
    bool yReverse = false;
    float galvoDistor0 = 0;
    float galvoDistor1 = 0;
    float galvoHorver0 = 0;
    float galvoHorver1 = 0;
    float galvoTrapeDistor0 = 0;
    float galvoTrapeDistor1 = 0;
    float galvoScale0 = 0;
    float galvoScale1 = 0;
    bool correctionEnabled = false;
};

QDataStream &operator<<(QDataStream &stream, const MkGalvoParam &param);
QDataStream &operator>>(QDataStream &stream, MkGalvoParam &param);

// Clamps the sizes and the paired float values only; xySwap, xReverse, yReverse and
// correctionEnabled are left as given.
void checkGalvoParam(MkGalvoParam &param);

#endif // MKGALVOPARAM_H
