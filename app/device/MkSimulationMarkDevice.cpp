/*
 * A simulation mark device: startMark logs a debug line and then hands over to the abstract
 * device, slotMarkState only hands over, markScale returns 1 and checksItems returns false.
 */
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
    qCDebug(lcMk) << "simulation: building paths";
    MkAbstractMarkDevice::startMark();
}

float MkSimulationMarkDevice::markScale() const
{
    return 1.0f;
}

bool MkSimulationMarkDevice::checksItems() const
{
    return false;
}

void MkSimulationMarkDevice::slotMarkState(MkMarkState state)
{
    MkAbstractMarkDevice::slotMarkState(state);
}
