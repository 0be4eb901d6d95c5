/*
 * Keeps the field-check result of each item's mark object between marks, keyed by the item's
 * address and valid only for one lens table and one set of axis bits. beginPass() compares the
 * table it is given with an owned copy of the one the results hold for, and forgets every entry
 * and the kept job when the table or the axis bits differ; it then starts a new pass number.
 * excess() reuses an entry only while the object still shares its outline and fill data and has
 * the same steps, and otherwise runs MkFieldCheck and stores the result tagged with the pass.
 * Calls go beginPass(), excess() per item, then endPass(), which may drop entries not touched in
 * the pass.
 */
#include "MkFieldCheckCache.h"

#include "MkFieldCheck.h"
#include "MkLensCorrection.h"

#include <algorithm>

MkFieldCheckCache::MkFieldCheckCache() = default;

MkFieldCheckCache::~MkFieldCheckCache() = default;

void MkFieldCheckCache::beginPass(MkLensCorrection *table, int axisBits)
{
    // With a kept copy, the table must be non-null and the same as the copy; with none, it counts
    // as the same only when it is null too, so going from no table to a table, or back, clears
    // everything.
    const bool sameLens = lensTable ? table && lensTable->sameTable(*table) : !table;
    if (!sameLens || axisBits != axes) {
        entries.clear();
        job = MkMarkGraph();
        jobSteps.clear();
        // The owned copy is what later passes compare against; the caller's pointer alone is not
        // kept as the reference.
        lensTable.reset(table ? new MkLensCorrection(*table) : nullptr);
        axes = axisBits;
    }
    // The unowned table that excess() builds its MkFieldCheck with; it is refreshed each pass even
    // when the results survive.
    lens = table;
    // Entries touched from here on carry this number, which endPass() uses to tell them from stale
    // ones.
    ++pass;
}

qint64 MkFieldCheckCache::excess(const MkAbstractGraphicsItem *item, const MkMarkObject &object, float step,
                                 float previewStep, bool shortenFill)
{
    auto found = entries.find(item);
    // The entry holds the data it checked: an item at the address of one
    // gone cannot share it.
    if (found != entries.end() && found->outline.isSharedWith(object.outline)
        && found->fillLines.isSharedWith(object.fillLines) && found->step == step
        && found->previewStep == previewStep && found->shortenFill == shortenFill) {
        found->pass = pass;
        return found->excess;
    }
    // The result is the larger of the marking check and, when a preview step is set, the preview
    // check: marking excess 0 and preview excess 120 store 120.
    const MkFieldCheck field(lens, axes);
    Entry entry;
    entry.outline = object.outline;
    entry.fillLines = object.fillLines;
    entry.step = step;
    entry.previewStep = previewStep;
    entry.shortenFill = shortenFill;
    entry.excess = field.excess(object, step, true, shortenFill);
    if (previewStep != 0)
        entry.excess = std::max(entry.excess, field.excess(object, previewStep, false, shortenFill));
    entry.pass = pass;
    entries.insert(item, entry);
    return entry.excess;
}

void MkFieldCheckCache::endPass(bool dropUnseen)
{
    if (!dropUnseen)
        return;
    // Erases every entry that no excess() call of this pass touched.
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->pass != pass)
            it = entries.erase(it);
        else
            ++it;
    }
}

bool MkFieldCheckCache::holdsJob(const MkMarkGraph &graph, const QVector<PenSteps> &steps) const
{
    // An empty graph never counts as held, whatever was kept.
    return !graph.objects.isEmpty() && graph.objects.isSharedWith(job.objects) && steps == jobSteps;
}

void MkFieldCheckCache::keepJob(const MkMarkGraph &graph, const QVector<PenSteps> &steps)
{
    // Keeping a copy holds the graph's shared object data alive, so a later graph built from the
    // same data is recognised by holdsJob().
    job = graph;
    jobSteps = steps;
}
