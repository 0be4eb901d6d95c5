#ifndef MKJOBPREPARATION_H
#define MKJOBPREPARATION_H

#include "MkFieldCheckCache.h"
#include "MkItemCheckCache.h"
#include "MkMarkGraph.h"

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

class MkAbstractGraphicsItem;
class MkJobCheck;
class MkLensCorrection;
class MkShapeManager;
class QAbstractItemModel;

// What a mark does on the GUI thread before its paths are built: the job's
// mark graph (each item's mark object, then the point sort), the items that
// cannot be built, then the field check of each item's mark object, as the
// controller would receive its points. It runs in slices of at most SliceMs
// with the event loop running between them, so that a large job never holds
// the screen; a job done within the first slice is done before start
// returns. What the checks found is kept for the next job (MkItemCheckCache,
// MkFieldCheckCache), so that a repeat mark looks again only at what changed.
// A refused job names its items by the number the object list shows for
// them (MkJobCheck), worded when shown.
//     MkJobPreparation::Job job;               // the document's job
//     preparation.start(job, {ready, refused, again});
class MkJobPreparation : public QObject
{
    Q_OBJECT

public:
    // The longest slice of work between two returns to the event loop.
    static constexpr int SliceMs = 40;

    // What runs, for the words shown meanwhile.
    enum Kind {
        Preparing,
        CheckingField
    };

    // A text worded anew in the interface's language each time it is asked for.
    using Wording = std::function<QString()>;

    // The pictures whose dots a job marks: each object of graph is the dots
    // of the item beside it.
    struct Pictures
    {
        const MkMarkGraph *graph = nullptr;
        const QList<MkAbstractGraphicsItem *> *items = nullptr;
    };

    // A job of a document and what its checks ask of the device marking it.
    struct Job
    {
        MkShapeManager *document = nullptr;
        // The items of the job (MkShapeManager::markItems), the whole
        // document or its selection.
        QList<MkAbstractGraphicsItem *> items;
        bool whole = true;
        // A real mark; a red-light preview.
        bool real = false;
        bool preview = false;
        // Whether an item that cannot be built, or lies past the field,
        // refuses the job; without, the graph alone is built.
        bool checks = true;
        // The job is ready as one outline around it, pen 1 (a preview of
        // its bounding rectangle only), once it passed its checks.
        bool frameOnly = false;
        // Mark units per step of a pen: marking, and previewing (0 outside a preview).
        std::function<MkFieldCheckCache::PenSteps(int pen)> steps;
        // The lens table the points pass through, null without correction;
        // asked when the field check begins.
        std::function<MkLensCorrection *()> lens;
        // The job's pictures whose dots the field check counts, asked when
        // it begins (none: no dots count); picturesChecked once it has
        // looked at them.
        std::function<Pictures()> pictures;
        std::function<void()> picturesChecked;
    };

    // Why a prepared job was refused, and the items that caused it.
    struct Refusal
    {
        enum Reason {
            // An item cannot be built.
            Unbuildable,
            // Items reach past the marking field.
            OutsideField
        };
        Reason reason = Unbuildable;
        Wording words;
        QList<MkAbstractGraphicsItem *> items;
    };

    struct Handlers
    {
        // The graph of a job that passed its checks.
        std::function<void(MkMarkGraph &graph)> ready;
        std::function<void(const Refusal &refusal)> refused;
        // An item of the job went meanwhile: the job is to be taken again as it stands.
        std::function<void()> again;
    };

    explicit MkJobPreparation(QObject *parent = nullptr);

    // The items handed over with the document (the pictures among them are
    // marked by their dots) and the object list whose rows name the items.
    void setHandedOver(const QList<MkAbstractGraphicsItem *> &items);
    const QList<QPointer<MkAbstractGraphicsItem>> &handedOver() const;
    void setObjectList(QAbstractItemModel *list);
    // Another document: the items checked before are not looked up again.
    void forgetCheckedItems();

    // Why the job of these items cannot be marked (MkJobCheck), empty when
    // it can; paintedOnly: items changed since their last paint are not
    // looked at.
    QString problem(const QList<MkAbstractGraphicsItem *> &items, bool whole, bool real, bool paintedOnly) const;
    // "item N of the object list (Type)", as the list numbers it now.
    QString itemName(MkAbstractGraphicsItem *item) const;
    // The same as problem, worded from the items as they are when shown;
    // empty once none of them is left.
    Wording problemWording(const QList<MkAbstractGraphicsItem *> &items, bool whole, bool real,
                           bool paintedOnly) const;
    // The items among these that cannot be built.
    static QList<MkAbstractGraphicsItem *> unbuildable(const QList<MkAbstractGraphicsItem *> &items);
    // The graph of one object, pen 1, whose outline is the graph's bounds
    // held inside the field.
    static MkMarkGraph frameOf(const MkMarkGraph &graph);

    // Prepares the job, the first slice at once; one handler follows. A
    // preparation running is dropped first.
    void start(const Job &job, const Handlers &handlers);
    // Drops what runs, unreported, and the graph it began in its document.
    void cancel();
    bool isRunning() const;
    // What runs and how far it has come (0 to 100).
    Kind kind() const;
    int percent() const;

private:
    // A step of the preparation: works until the deadline; true while work remains.
    struct Stage
    {
        Kind kind = Preparing;
        std::function<bool(QDeadlineTimer deadline)> step;
        // How far the stage has come, 0 to 100; none: it tells nothing.
        std::function<int()> percent;
    };
    struct Prepared;
    // An item past the field, where the object list shows it.
    struct OutsideItem
    {
        int place;
        MkAbstractGraphicsItem *item;
        qint64 excess;
        // Inside the field but for the lens table.
        bool byLens;
    };

    void slice();
    bool graphStep(Prepared &job, QDeadlineTimer deadline);
    void endGraph(Prepared &job);
    // The graph this preparation began in its document, dropped.
    void dropGraph();
    // Which items reach past the field and how far, in steps that end by
    // their deadline (true while items remain); job.outside is empty when
    // every point lies inside.
    bool fieldCheckStep(Prepared &job, QDeadlineTimer deadline);
    Wording fieldProblem(Prepared &job);
    // A wording that names items as the object list numbers them when it is
    // read: word is given the job's check over the items still there.
    Wording itemWording(const QList<MkAbstractGraphicsItem *> &items, bool whole, bool real,
                        const std::function<QString(const MkJobCheck &)> &word) const;

    QList<QPointer<MkAbstractGraphicsItem>> itemList;
    QPointer<QAbstractItemModel> objectList;
    // Mutable: checking a job is const, what it learns is kept.
    mutable MkItemCheckCache checkedItems;
    MkFieldCheckCache checkedField;

    QVector<Stage> stages;
    std::function<void()> finished;
    int current = 0;
    // Moves with every start and cancel.
    quint64 run = 0;
    QTimer slices;
    // The document of the graph this preparation began, and that graph, 0 when none.
    MkShapeManager *graphDocument = nullptr;
    quint64 graphBuild = 0;
};

#endif // MKJOBPREPARATION_H
