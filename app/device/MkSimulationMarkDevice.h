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

    // Sets the document's mark-unit scale to 1, then builds the paths.
    void startMark() override;

public slots:
    void slotMarkState(MkMarkState state) override;
};

#endif // MKSIMULATIONMARKDEVICE_H
