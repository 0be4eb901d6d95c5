#ifndef MKSIMULATIONMARKDEVICE_H
#define MKSIMULATIONMARKDEVICE_H

#include "MkAbstractMarkDevice.h"

// A mark device that builds the paths of a document in scene pixels and
// sends nothing; the simulation view plays them back.
class MkSimulationMarkDevice : public MkAbstractMarkDevice
{
    Q_OBJECT

public:
    explicit MkSimulationMarkDevice(QObject *parent = nullptr);
    ~MkSimulationMarkDevice() override;

    // Builds the paths (in a worker thread), at mark-unit scale 1.
    void startMark() override;
    // Paths in scene pixels rather than mark units.
    float markScale() const override;

public slots:
    void slotMarkState(MkMarkState state) override;

protected:
    // Plays what can be built; marking refuses the rest.
    bool checksItems() const override;
};

#endif // MKSIMULATIONMARKDEVICE_H
