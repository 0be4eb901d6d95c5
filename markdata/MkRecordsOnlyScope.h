#ifndef MKRECORDSONLYSCOPE_H
#define MKRECORDSONLYSCOPE_H

#include "MkMarkDataManagerGlobal.h"

// While one of these lives, sources that load read their records only: no
// device is attached or opened and no file is opened. The document loader
// sets it to check a record before it loads it for real.
class MKMARKDATAMANAGER_EXPORT MkRecordsOnlyScope
{
public:
    MkRecordsOnlyScope();
    ~MkRecordsOnlyScope();
    MkRecordsOnlyScope(const MkRecordsOnlyScope &) = delete;
    MkRecordsOnlyScope &operator=(const MkRecordsOnlyScope &) = delete;

    static bool isActive();
};

#endif // MKRECORDSONLYSCOPE_H
