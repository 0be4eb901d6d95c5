#include "MkSimulationMarkDevice.h"

#include "MkLogging.h"
#include "MkShapeManager.h"

MK_LOGGING_CATEGORY(MkSimulationMarkDevice)

MkSimulationMarkDevice::MkSimulationMarkDevice(QObject *parent)
    : MkAbstractMarkDevice(parent)
{
}

MkSimulationMarkDevice::~MkSimulationMarkDevice() = default;

void MkSimulationMarkDevice::startMark()
{
    // Paths in scene pixels rather than mark units.
    if (shapeManager())
        shapeManager()->setScale(1.0f, 1.0f);
    qCDebug(lcMk) << "simulation: building paths";
    MkAbstractMarkDevice::startMark();
}

void MkSimulationMarkDevice::slotMarkState(MkMarkState state)
{
    MkAbstractMarkDevice::slotMarkState(state);
}
