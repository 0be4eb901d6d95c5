/*
 * Remembers what each mark object counted, keyed by the addresses of its outline and hatch data. A
 * later job can then reuse those figures for objects whose data is still shared. find trusts an
 * entry only when the entry's stored lists are still shared with the object's and its context is
 * equal. A second layer keeps one whole counted job, which findJob hands back unchanged when
 * graph, image and pen contexts all match.
 */
#include "MkPathCounts.h"

MkPathCounts::Key MkPathCounts::keyOf(const MkMarkObject &object)
{
    // The first element's address names the shared block of each list.
    return Key(object.outline.isEmpty() ? nullptr : &object.outline.constFirst(),
               object.fillLines.isEmpty() ? nullptr : object.fillLines.constData());
}

bool MkPathCounts::find(const MkMarkObject &object, const Context &context, Figures *figures) const
{
    const Key key = keyOf(object);
    // Nothing to mark: counted at once anyway.
    if (!key.first && !key.second)
        return false;
    const auto it = entries.constFind(key);
    // The key alone is not enough: the stored copies must still share data with the object's, and
    // the context must match, so a changed pen step misses.
    if (it == entries.constEnd() || !(it->context == context)
        || !it->outline.isSharedWith(object.outline) || !it->fillLines.isSharedWith(object.fillLines))
        return false;
    *figures = it->figures;
    return true;
}

void MkPathCounts::insert(const MkMarkObject &object, const Context &context, const Figures &figures)
{
    const Key key = keyOf(object);
    if (!key.first && !key.second)
        return;
    // Inserting under a key already present replaces that entry with the newer figures and data.
    entries.insert(key, Entry{object.outline, object.fillLines, context, figures});
}

int MkPathCounts::size() const
{
    return entries.size();
}

namespace {
bool sameData(const QVector<MkMarkObject> &a, const QVector<MkMarkObject> &b)
{
    return a.isSharedWith(b) || (a.isEmpty() && b.isEmpty());
}
}

const QVector<MkPathCounts::Figures> *MkPathCounts::findJob(const QVector<MkMarkObject> &graph,
                                                            const QVector<MkMarkObject> &image,
                                                            const QHash<int, Context> &pens,
                                                            const Context &otherPens) const
{
    if (!hasJob || !sameData(job.graph, graph) || !sameData(job.image, image) || !(job.otherPens == otherPens)
        || job.pens != pens)
        return nullptr;
    return &job.figures;
}

void MkPathCounts::keepJob(const Job &counted)
{
    job = counted;
    hasJob = true;
}
