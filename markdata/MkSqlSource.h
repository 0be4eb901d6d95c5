#ifndef MKSQLSOURCE_H
#define MKSQLSOURCE_H

#include "MkAbstractDataSource.h"

// Placeholder for a database-fed source; it stays abstract and is created nowhere.
class MKMARKDATAMANAGER_EXPORT MkSqlSource : public MkAbstractDataSource
{
public:
    MkSqlSource();
    MkSqlSource(const MkSqlSource &other);
    ~MkSqlSource() override;
};

#endif // MKSQLSOURCE_H
