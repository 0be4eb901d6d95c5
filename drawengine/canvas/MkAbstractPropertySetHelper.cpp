/*
 * Holds the property manager the subclasses build their rows with. Copying and assignment copy
 * only that pointer, so copies share one manager, and the destructor leaves it alone.
 */
#include "MkAbstractPropertySetHelper.h"

#include <QLoggingCategory>

// The helpers' category; they report nothing.
Q_LOGGING_CATEGORY(lcPropertySetHelper, "MkDrawEngineLib.PropertySetHelper")

MkAbstractPropertySetHelper::MkAbstractPropertySetHelper(QtVariantPropertyManager *manager)
    : manager(manager)
{
}

MkAbstractPropertySetHelper::MkAbstractPropertySetHelper(const MkAbstractPropertySetHelper &other) = default;
MkAbstractPropertySetHelper &
MkAbstractPropertySetHelper::operator=(const MkAbstractPropertySetHelper &other) = default;
MkAbstractPropertySetHelper::~MkAbstractPropertySetHelper() = default;
