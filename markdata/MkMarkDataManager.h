/*
 * Declares a class with no data, only a constructor and defaulted copy and move operations, so its
 * instances carry no state.
 */
#ifndef MKMARKDATAMANAGER_H
#define MKMARKDATAMANAGER_H

#include "MkMarkDataManagerGlobal.h"

// The library's own class; it carries no behaviour.
class MKMARKDATAMANAGER_EXPORT MkMarkDataManager
{
public:
    MkMarkDataManager();
    MkMarkDataManager(const MkMarkDataManager &other) = default;
    MkMarkDataManager(MkMarkDataManager &&other) = default;
    MkMarkDataManager &operator=(const MkMarkDataManager &other) = default;
    MkMarkDataManager &operator=(MkMarkDataManager &&other) = default;
};

#endif // MKMARKDATAMANAGER_H
