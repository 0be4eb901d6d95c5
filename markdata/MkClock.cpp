/*
 * Answers the time from one fixed moment while a valid one is set, and otherwise from the system's
 * local clock.
 */
#include "MkClock.h"

namespace {
QDateTime &fixedNow()
{
    static QDateTime fixed;
    return fixed;
}
} // namespace

QDateTime MkClock::now()
{
    if (fixedNow().isValid())
        return fixedNow();
    return QDateTime::currentDateTime();
}

void MkClock::setNow(const QDateTime &fixed)
{
    fixedNow() = fixed;
}

bool MkClock::isFixed()
{
    return fixedNow().isValid();
}
