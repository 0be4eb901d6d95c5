#ifndef QTPROPERTYDISPLAYNAME_H
#define QTPROPERTYDISPLAYNAME_H

#include "MkDrawEngineLibGlobal.h"

#include <QString>

// The name a tree browser shows for a property: for the names of the engine's
// item properties, record rows, point and font rows, pen and barcode
// parameters (matched exactly, case counts), the translation in the context
// "QtTreePropertyBrowserPrivate"; any other name as it stands.
MKDRAWENGINELIB_EXPORT QString translatedPropertyName(const QString &name);

#endif // QTPROPERTYDISPLAYNAME_H
