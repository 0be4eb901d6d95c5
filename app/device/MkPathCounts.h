#ifndef MKPATHCOUNTS_H
#define MKPATHCOUNTS_H

#include "MkMarkObject.h"

#include <QHash>
#include <QPair>

// What the objects of a job counted (points and point packets), kept so
// that the next job counts only the objects that changed. An object is the
// same when its outline and hatch share their data with one counted before
// (the mark graph hands an unchanged item's object out again) and pen step,
// corner delay, preview and fill shortening are the same. The entries hold
// that data, so it cannot be freed and its address taken by other data.
class MkPathCounts
{
public:
    struct Figures
    {
        quint64 points = 0;
        quint64 packets = 0;
    };
    // What counting an object depends on besides the object.
    struct Context
    {
        float step = 1.0f;
        int cornerDelay = 0;
        bool preview = false;
        bool shortenFill = true;

        bool operator==(const Context &other) const
        {
            return step == other.step && cornerDelay == other.cornerDelay && preview == other.preview
                   && shortenFill == other.shortenFill;
        }
    };

    bool find(const MkMarkObject &object, const Context &context, Figures *figures) const;
    void insert(const MkMarkObject &object, const Context &context, const Figures &figures);
    int size() const;

private:
    struct Entry
    {
        QList<QPolygonF> outline;
        QVector<QLineF> fillLines;
        Context context;
        Figures figures;
    };
    typedef QPair<const void *, const void *> Key;

    static Key keyOf(const MkMarkObject &object);

    QHash<Key, Entry> entries;
};

#endif // MKPATHCOUNTS_H
