/*
 * Remembers MkItemCheck::problem() for each item address, and trusts an entry only while the shape
 * pointer, its revision and its pen id are unchanged. beginPass() and endPass() bracket one job:
 * seen counts the entries used in the pass, once each, so endPass() can skip the scan when every
 * entry was used.
 */
#include "MkItemCheckCache.h"

#include "MkAbstractGraphicsItem.h"
#include "MkItemCheck.h"
#include "MkShapeBase.h"

QString MkItemCheckCache::problem(const MkAbstractGraphicsItem *item)
{
    const MkShapeBase *shape = item ? item->getShapeBase() : nullptr;
    // Dirty shapes and shapeless items are neither cached nor counted, so an old entry of such an
    // item is dropped at endPass().
    if (!shape || shape->isUpdate())
        return MkItemCheck::problem(item);
    auto found = entries.find(item);
    // Revisions are never reused, so an item at the address of one gone
    // cannot match its entry.
    if (found != entries.end() && found->shape == shape && found->revision == shape->revision()
        && found->penId == shape->getPenId()) {
        // Counted once per pass even when an item is looked up again.
        if (found->pass != pass) {
            found->pass = pass;
            ++seen;
        }
        return found->problem;
    }
    Entry entry;
    entry.shape = shape;
    entry.revision = shape->revision();
    entry.penId = shape->getPenId();
    entry.pass = pass;
    entry.problem = MkItemCheck::problem(item);
    // A stale entry replaced within the pass counts only if it had not already been counted in
    // this pass.
    if (found == entries.end() || found->pass != pass)
        ++seen;
    if (found != entries.end())
        *found = entry;
    else
        found = entries.insert(item, entry);
    return found->problem;
}

void MkItemCheckCache::beginPass()
{
    ++pass;
    seen = 0;
}

void MkItemCheckCache::endPass()
{
    // Nothing to drop when every entry was seen.
    if (seen == entries.size())
        return;
    // Erases entries not looked up during this pass.
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->pass != pass)
            it = entries.erase(it);
        else
            ++it;
    }
}

void MkItemCheckCache::clear()
{
    entries.clear();
}
