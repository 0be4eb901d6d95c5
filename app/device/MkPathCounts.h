#ifndef MKPATHCOUNTS_H
#define MKPATHCOUNTS_H

#include "MkMarkObject.h"

#include <QHash>
#include <QPair>
#include <QVector>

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

    // A whole job counted: the objects of its graph and image (holding
    // their data, shared with the job's), what counting depended on besides
    // them, and what each object counted, in job order.
    struct Job
    {
        QVector<MkMarkObject> graph;
        QVector<MkMarkObject> image;
        // Each pen's context (fill shortened), and that of pens not listed.
        QHash<int, Context> pens;
        Context otherPens;
        QVector<Figures> figures;
    };

    bool find(const MkMarkObject &object, const Context &context, Figures *figures) const;
    void insert(const MkMarkObject &object, const Context &context, const Figures &figures);
    int size() const;
    // The figures of the job kept, when graph and image share their data
    // with its objects and its pens count alike; else null.
    const QVector<Figures> *findJob(const QVector<MkMarkObject> &graph, const QVector<MkMarkObject> &image,
                                    const QHash<int, Context> &pens, const Context &otherPens) const;
    void keepJob(const Job &job);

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
    bool hasJob = false;
    Job job;
};

#endif // MKPATHCOUNTS_H
