#ifndef MKREPEATCACHE_H
#define MKREPEATCACHE_H

#include "MkPathBuilder.h"
#include "MkPathCounts.h"

#include <memory>

class MkLensCorrection;

// What a mark leaves for the next one, so that a repeat mark redoes only
// what changed: the figures of every object it counted, and its first
// record with the lens table that record was built through.
class MkRepeatCache
{
public:
    // The figures of the last job counted; null before any.
    std::shared_ptr<const MkPathCounts> counts() const;
    void keepCounts(std::shared_ptr<const MkPathCounts> counts);

    // The first record kept, when it was built through a table like lens
    // (or, lens null, through none); else null.
    std::shared_ptr<const MkPathBuilder::Lead> leadFor(const MkLensCorrection *lens) const;
    // Keeps the first record of a job when the job held one (lead->held),
    // else forgets the one kept.
    void keepLead(std::shared_ptr<const MkPathBuilder::Lead> lead, std::shared_ptr<const MkLensCorrection> lens);

private:
    std::shared_ptr<const MkPathCounts> objectCounts;
    std::shared_ptr<const MkPathBuilder::Lead> lead;
    std::shared_ptr<const MkLensCorrection> leadLens;
};

#endif // MKREPEATCACHE_H
