#include "MkDeviceQueues.h"

MkDeviceQueues *MkDeviceQueues::instance()
{
    // Lives as long as the program, as the device registries do.
    static auto *queues = new MkDeviceQueues;
    return queues;
}

void MkDeviceQueues::headChanged()
{
    emit instance()->sigHeadChanged();
}
