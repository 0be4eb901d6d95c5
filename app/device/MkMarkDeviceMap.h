#ifndef MKMARKDEVICEMAP_H
#define MKMARKDEVICEMAP_H

#include "MkSingletonTemplate.h"

#include <functional>
#include <map>
#include <string>

class MkAbstractMarkDevice;

// The registry of mark devices by name; it owns the devices in it. Until
// start-up creates it (getInstance), the registry functions find no map and
// do nothing.
class MkMarkDeviceMap : public MkSingletonTemplate<MkMarkDeviceMap>
{
    friend class MkSingletonTemplate<MkMarkDeviceMap>;

public:
    typedef std::function<MkAbstractMarkDevice *()> Creator;

    // The registry if start-up has created it, else null; never creates it.
    static MkMarkDeviceMap *existing();

    // Makes createMarkDevice able to build the devices of that name.
    static void registerCreator(const std::string &name, Creator creator);

    std::map<std::string, MkAbstractMarkDevice *> devices;

private:
    MkMarkDeviceMap();
    ~MkMarkDeviceMap();

    static std::map<std::string, Creator> &creators();

    friend MkAbstractMarkDevice *createMarkDevice(const std::string &name);
};

// Creates the device of that name, stores it and returns it; null without a
// registry or for a name no device class is known for. A device already
// stored under the name is replaced, not deleted.
MkAbstractMarkDevice *createMarkDevice(const std::string &name);
MkAbstractMarkDevice *findMarkDevice(const std::string &name);
// Uninitialises, deletes and forgets the device of that name.
void removeMarkDevice(const std::string &name);

#endif // MKMARKDEVICEMAP_H
