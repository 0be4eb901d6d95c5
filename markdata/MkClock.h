#ifndef MKCLOCK_H
#define MKCLOCK_H

#include "MkMarkDataManagerGlobal.h"

#include <QDateTime>

// The one answer to "what is the time now" for everything that prints or
// compares the time (date, time and shift sources, logs). Tests fix it.
class MKMARKDATAMANAGER_EXPORT MkClock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Fixes the clock at a moment (tests); an invalid moment goes back to the system clock.
    static void setNow(const QDateTime &fixed);
    static bool isFixed();

private:
    MkClock() = delete;
};

#endif // MKCLOCK_H
