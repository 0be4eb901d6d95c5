#ifndef MKDATASOURCEFACTORY_H
#define MKDATASOURCEFACTORY_H

#include "MkMarkDataManagerGlobal.h"

#include <QString>
#include <QStringList>

class MkAbstractDataSource;

// Creates an empty source of a stored type name, ready for its `load`.
class MKMARKDATAMANAGER_EXPORT MkDataSourceFactory
{
public:
    // Null for a name this library cannot create.
    static MkAbstractDataSource *create(const QString &typeName);
    // Every type name a variable text may store.
    static QStringList typeNames();

private:
    MkDataSourceFactory() = delete;
};

#endif // MKDATASOURCEFACTORY_H
