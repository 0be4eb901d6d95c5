/*
 * Holds the debug switch in one atomic flag, off until setOn is called.
 */
#include "MkDebugOption.h"

#include <atomic>

namespace {
std::atomic<bool> s_debugOn{false};
}

bool MkDebugOption::isOn()
{
    return s_debugOn.load();
}

void MkDebugOption::setOn(bool on)
{
    s_debugOn.store(on);
}
