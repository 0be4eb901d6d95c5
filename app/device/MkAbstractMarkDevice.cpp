#include "MkAbstractMarkDevice.h"

#include "MkLogging.h"

MK_LOGGING_CATEGORY_NAMED("Z540.MkAbstractMarkDevice")

MkAbstractMarkDevice::MkAbstractMarkDevice(QObject *parent)
    : QThread(parent)
{
}

MkAbstractMarkDevice::~MkAbstractMarkDevice() = default;

bool MkAbstractMarkDevice::initDevice()
{
    return true;
}

void MkAbstractMarkDevice::uninitDevice()
{
}

void MkAbstractMarkDevice::sendPenParams()
{
    qCDebug(lcMk) << "this device sends no parameters";
}
