#ifndef MKFIELDCHECKCACHE_H
#define MKFIELDCHECKCACHE_H

#include "MkMarkGraph.h"

#include <QHash>

#include <memory>

class MkAbstractGraphicsItem;
class MkLensCorrection;

// The field checks (MkFieldCheck) a device keeps between marks, so that a
// repeat mark looks again only at what changed: an item's mark object is
// checked again once its outline or hatch is other data (the mark graph
// hands an unchanged item's object out again, sharing it) or its pen's
// steps changed, and a job whose graph is the one last found inside the
// field, with the same steps, is not looked at item by item at all.
// Another lens table or other axis bits forget every result.
class MkFieldCheckCache
{
public:
    // The steps of a pen: marking, and previewing (0 outside a preview).
    struct PenSteps
    {
        int pen = 0;
        float step = 0;
        float previewStep = 0;

        bool operator==(const PenSteps &other) const
        {
            return pen == other.pen && step == other.step && previewStep == other.previewStep;
        }
    };

    MkFieldCheckCache();
    ~MkFieldCheckCache();

    // Starts a pass over a job marked with this lens table (null: none;
    // not owned) and these axis bits.
    void beginPass(MkLensCorrection *lens, int axes);
    // How far (mark units) the object of the item lies outside the field
    // with this step and fill shortening, and, when previewStep is not 0,
    // as its outline is previewed with that step.
    qint64 excess(const MkAbstractGraphicsItem *item, const MkMarkObject &object, float step, float previewStep,
                  bool shortenFill);
    // Ends the pass; with dropUnseen, forgets the items it did not look at.
    void endPass(bool dropUnseen);

    // Whether the graph shares its data with the one last kept, with the
    // same steps of its pens.
    bool holdsJob(const MkMarkGraph &graph, const QVector<PenSteps> &steps) const;
    // The graph found inside the field with these steps.
    void keepJob(const MkMarkGraph &graph, const QVector<PenSteps> &steps);

private:
    struct Entry
    {
        QList<QPolygonF> outline;
        QVector<QLineF> fillLines;
        float step = 0;
        float previewStep = 0;
        bool shortenFill = true;
        qint64 excess = 0;
        quint64 pass = 0;
    };
    QHash<const MkAbstractGraphicsItem *, Entry> entries;
    MkLensCorrection *lens = nullptr;
    // The table the results hold for.
    std::unique_ptr<MkLensCorrection> lensTable;
    int axes = -1;
    quint64 pass = 0;
    MkMarkGraph job;
    QVector<PenSteps> jobSteps;
};

#endif // MKFIELDCHECKCACHE_H
