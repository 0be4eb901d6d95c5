/*
 * Defines the default constructor, the class's only out-of-line member.
 */
#include "MkMarkDataManager.h"

MkMarkDataManager::MkMarkDataManager() = default;
