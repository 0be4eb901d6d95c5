/*
 * Keeps one process-wide progress hook and forwards each report to it; with no hook set, a report
 * is dropped.
 */
#include "MkStartupProgress.h"

namespace {
MkStartupProgress::Hook &hook()
{
    static MkStartupProgress::Hook current;
    return current;
}
} // namespace

void MkStartupProgress::setHook(Hook value)
{
    hook() = std::move(value);
}

void MkStartupProgress::report(const QString &text)
{
    if (hook())
        hook()(text);
}
