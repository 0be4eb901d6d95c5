/*
 * Holds shared pointers to the last job's counts and to the first record kept, together with the
 * lens it was built through. leadFor returns that record only for a matching lens, or for none
 * when it was built without one.
 */
#include "MkRepeatCache.h"

#include "MkLensCorrection.h"

std::shared_ptr<const MkPathCounts> MkRepeatCache::counts() const
{
    return objectCounts;
}

void MkRepeatCache::keepCounts(std::shared_ptr<const MkPathCounts> counts)
{
    objectCounts = std::move(counts);
}

std::shared_ptr<const MkPathBuilder::Lead> MkRepeatCache::leadFor(const MkLensCorrection *lens) const
{
    if (!lead)
        return nullptr;
    // Kept with a lens: the caller's lens must be non-null with the same table. Kept without one:
    // the caller must pass null.
    const bool sameLens = leadLens ? lens && leadLens->sameTable(*lens) : !lens;
    return sameLens ? lead : nullptr;
}

void MkRepeatCache::keepLead(std::shared_ptr<const MkPathBuilder::Lead> fresh,
                             std::shared_ptr<const MkLensCorrection> lens)
{
    // A null or unheld lead clears both, so a stale record never outlives its job.
    if (fresh && fresh->held) {
        lead = std::move(fresh);
        leadLens = std::move(lens);
    } else {
        lead.reset();
        leadLens.reset();
    }
}
