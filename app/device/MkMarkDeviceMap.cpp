/*
 * Keeps named mark devices while one map object exists. The constructor makes that map the one the
 * free functions use and hooks the settings save to the controller. createMarkDevice builds and
 * initialises a device from its name's creator and stores it, and findMarkDevice looks it up.
 * removeMarkDevice and the destructor uninitialise and delete devices. Every free function does
 * nothing, or returns null, while no map exists.
 */
#include "MkMarkDeviceMap.h"

#include "MkAbstractMarkDevice.h"
#include "MkDeviceZ540Mark.h"
#include "MkLogging.h"
#include "MkSettingsManager.h"

MK_LOGGING_CATEGORY(MkMarkDeviceMap)

namespace {
MkMarkDeviceMap *s_existing = nullptr;

// Saving the settings first sends them to the controller; without its device
// the settings are not saved.
bool sendSettingsToController()
{
    MkAbstractMarkDevice *device = findMarkDevice("device_z540");
    if (!device)
        return false;
    device->sendPenParams();
    return true;
}
} // namespace

MkMarkDeviceMap::MkMarkDeviceMap()
{
    s_existing = this;
    MkSettingsManager::setBeforeSave(&sendSettingsToController);
}

MkMarkDeviceMap::~MkMarkDeviceMap()
{
    for (auto &entry : devices) {
        // Each device is uninitialised before it is deleted, in the same order as in
        // removeMarkDevice.
        entry.second->uninitDevice();
        delete entry.second;
    }
    MkSettingsManager::setBeforeSave(nullptr);
    s_existing = nullptr;
}

MkMarkDeviceMap *MkMarkDeviceMap::existing()
{
    return s_existing;
}

std::map<std::string, MkMarkDeviceMap::Creator> &MkMarkDeviceMap::creators()
{
    // The table is a function-local static built at the first call, so registerCreator works
    // whatever the order of static initialisation; registering a name that exists replaces its
    // creator.
    static std::map<std::string, Creator> table = {
        {"device_z540", []() -> MkAbstractMarkDevice * { return new MkDeviceZ540Mark; }},
    };
    return table;
}

void MkMarkDeviceMap::registerCreator(const std::string &name, Creator creator)
{
    creators()[name] = std::move(creator);
}

MkAbstractMarkDevice *createMarkDevice(const std::string &name)
{
    MkMarkDeviceMap *map = MkMarkDeviceMap::existing();
    if (!map)
        return nullptr;
    const auto creator = MkMarkDeviceMap::creators().find(name);
    if (creator == MkMarkDeviceMap::creators().end() || !creator->second) {
        qCWarning(lcMk) << "no device class for" << QString::fromStdString(name);
        return nullptr;
    }
    MkAbstractMarkDevice *device = creator->second();
    // A creator that returns null gives null, and nothing is initialised or stored.
    if (!device)
        return nullptr;
    qCDebug(lcMk) << "new devices: " << QString::fromStdString(name);
    device->initDevice();
    map->devices[name] = device;
    return device;
}

MkAbstractMarkDevice *findMarkDevice(const std::string &name)
{
    MkMarkDeviceMap *map = MkMarkDeviceMap::existing();
    if (!map)
        return nullptr;
    const auto it = map->devices.find(name);
    return it == map->devices.end() ? nullptr : it->second;
}

void removeMarkDevice(const std::string &name)
{
    MkMarkDeviceMap *map = MkMarkDeviceMap::existing();
    if (!map)
        return;
    const auto it = map->devices.find(name);
    if (it == map->devices.end())
        return;
    MkAbstractMarkDevice *device = it->second;
    // The entry is erased before uninitDevice runs, so a lookup made during uninitialisation no
    // longer finds the device.
    map->devices.erase(it);
    device->uninitDevice();
    delete device;
}
