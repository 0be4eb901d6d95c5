#include "MkRecordsOnlyScope.h"

namespace {
// Sources live in the GUI thread only.
int s_depth = 0;
} // namespace

MkRecordsOnlyScope::MkRecordsOnlyScope()
{
    ++s_depth;
}

MkRecordsOnlyScope::~MkRecordsOnlyScope()
{
    --s_depth;
}

bool MkRecordsOnlyScope::isActive()
{
    return s_depth > 0;
}
