/*
 * Holds twelve MkRange values, one per galvo and lens setting, each behind a plain getter and
 * setter pair with no checks of its own. Each getter returns a copy, so a caller changes the
 * stored range only by passing its edited copy back to the matching setter. The settings whose
 * names end in 0 and 1 come in pairs of the same kind.
 */
#ifndef MKGALVOPARAMRANGE_H
#define MKGALVOPARAMRANGE_H

#include "MkRange.h"

// Ranges of the galvo and lens parameters, group "galvo" of Range.xml.
class MkGalvoParamRange
{
public:
    // Returned by value: editing the result leaves workSize as it was until setWorkSize is called
    // with it.
    MkRange getWorkSize() const { return workSize; }
    void setWorkSize(const MkRange &range) { workSize = range; }
    MkRange getFieldSize() const { return fieldSize; }
    void setFieldSize(const MkRange &range) { fieldSize = range; }
    MkRange getGalvoDistor0() const { return galvoDistor0; }
    void setGalvoDistor0(const MkRange &range) { galvoDistor0 = range; }
    MkRange getGalvoDistor1() const { return galvoDistor1; }
    void setGalvoDistor1(const MkRange &range) { galvoDistor1 = range; }
    MkRange getGalvoHorver0() const { return galvoHorver0; }
    void setGalvoHorver0(const MkRange &range) { galvoHorver0 = range; }
    MkRange getGalvoHorver1() const { return galvoHorver1; }
    void setGalvoHorver1(const MkRange &range) { galvoHorver1 = range; }
    MkRange getGalvoTrapeDistor0() const { return galvoTrapeDistor0; }
    void setGalvoTrapeDistor0(const MkRange &range) { galvoTrapeDistor0 = range; }
    MkRange getGalvoTrapeDistor1() const { return galvoTrapeDistor1; }
    void setGalvoTrapeDistor1(const MkRange &range) { galvoTrapeDistor1 = range; }
    MkRange getGalvoOffset0() const { return galvoOffset0; }
    void setGalvoOffset0(const MkRange &range) { galvoOffset0 = range; }
    MkRange getGalvoOffset1() const { return galvoOffset1; }
    void setGalvoOffset1(const MkRange &range) { galvoOffset1 = range; }
    MkRange getGalvoScale0() const { return galvoScale0; }
    void setGalvoScale0(const MkRange &range) { galvoScale0 = range; }
    MkRange getGalvoScale1() const { return galvoScale1; }
    void setGalvoScale1(const MkRange &range) { galvoScale1 = range; }
private:
    // Until a setter runs, each member holds a default-constructed MkRange.
    MkRange workSize;
    MkRange fieldSize;
    MkRange galvoDistor0;
    MkRange galvoDistor1;
    MkRange galvoHorver0;
    MkRange galvoHorver1;
    MkRange galvoTrapeDistor0;
    MkRange galvoTrapeDistor1;
    MkRange galvoOffset0;
    MkRange galvoOffset1;
    MkRange galvoScale0;
    MkRange galvoScale1;
};

#endif // MKGALVOPARAMRANGE_H
