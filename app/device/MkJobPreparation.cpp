/*
 * Prepares a mark job in time slices on the event loop, so the interface keeps running. start()
 * queues stages: building the mark graph through the document, taking the objects it built and,
 * when the job asks for checks, refusing items that cannot be built or that lie outside the
 * marking field; a final callback hands the graph to the ready handler. slice() runs stages until
 * its deadline and re-arms a zero-interval single-shot timer to go on, while a run counter lets
 * cancel() or a handler called from a stage stop the loop that called it. Item and field results
 * are kept between jobs in checkedItems and checkedField, and the refusal wordings are closures
 * worded again when shown.
 */
#include "MkJobPreparation.h"

#include "MkAbstractGraphicsItem.h"
#include "MkCoord.h"
#include "MkFieldCheck.h"
#include "MkItemCheck.h"
#include "MkJobCheck.h"
#include "MkLogging.h"
#include "MkSendPenPointPack.h"
#include "MkSettingsManager.h"
#include "MkShapeManager.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <cmath>

MK_LOGGING_CATEGORY_NAMED("Z540.MkAbstractMarkDevice")

// A job of the document on its way to its paths.
struct MkJobPreparation::Prepared
{
    // The job and handlers are copies, owned with the rest of this state by the stages' lambdas
    // through a shared pointer.
    Job job;
    Handlers handlers;
    // The items may leave the document while the job is prepared.
    QVector<QPointer<MkAbstractGraphicsItem>> kept;
    // The mark graph, and each item's mark object in it (items without one
    // have none), taken as it was built.
    MkMarkGraph graph;
    // Copies of the built objects, in the order of the job's items, so the field check is
    // unaffected by a later graph of the document.
    QVector<QPair<MkAbstractGraphicsItem *, MkMarkObject>> objects;
    // The field check: the steps of the job's pens, whether the dots of its
    // pictures count, and the items found outside so far.
    bool fieldBegun = false;
    // Set once the objects were looked at, or at once when the field cache already holds this
    // graph with these steps.
    bool fieldDone = false;
    Pictures pictures;
    QVector<MkFieldCheckCache::PenSteps> steps;
    QList<OutsideItem> found;
    // Index of the next object to look at; it also drives the field check's percentage.
    int next = 0;
    // Empty unless fieldProblem() found items outside the field.
    Wording outside;
};

MkJobPreparation::MkJobPreparation(QObject *parent)
    : QObject(parent)
{
    // A single shot of interval 0 lets the event loop run between slices.
    slices.setSingleShot(true);
    slices.setInterval(0);
    connect(&slices, &QTimer::timeout, this, &MkJobPreparation::slice);
}

void MkJobPreparation::setHandedOver(const QList<MkAbstractGraphicsItem *> &items)
{
    // Kept as guarded pointers, so an item deleted later reads as null.
    itemList.clear();
    for (MkAbstractGraphicsItem *item : items)
        itemList.append(item);
}

const QList<QPointer<MkAbstractGraphicsItem>> &MkJobPreparation::handedOver() const
{
    return itemList;
}

void MkJobPreparation::setObjectList(QAbstractItemModel *list)
{
    objectList = list;
}

void MkJobPreparation::forgetCheckedItems()
{
    checkedItems.clear();
}

// Checked without the cache, to list every item that fails.
QList<MkAbstractGraphicsItem *> MkJobPreparation::unbuildable(const QList<MkAbstractGraphicsItem *> &items)
{
    QList<MkAbstractGraphicsItem *> found;
    for (MkAbstractGraphicsItem *item : items) {
        if (!MkItemCheck::problem(item).isEmpty())
            found.append(item);
    }
    return found;
}

// Replaces a graph by one pen 1 object tracing its bounds, clipped to the field shrunk by one unit
// on each side: were the field 0 to 100, the outline would stay within 1 to 99.
MkMarkGraph MkJobPreparation::frameOf(const MkMarkGraph &graph)
{
    // The items' frames may stand out a little past what they draw: the
    // outline is held inside the field.
    MkMarkObject frame;
    frame.penId = 1;
    const QRectF field(MkSendPenPointPack::FieldMin + 1, MkSendPenPointPack::FieldMin + 1,
                       MkSendPenPointPack::FieldMax - MkSendPenPointPack::FieldMin - 2,
                       MkSendPenPointPack::FieldMax - MkSendPenPointPack::FieldMin - 2);
    frame.outline.append(QPolygonF(graph.bounds.intersected(field)));
    // The bounds keep the unclipped extent of the graph.
    frame.bounds = graph.bounds;
    MkMarkGraph frameGraph;
    frameGraph.objects.append(frame);
    frameGraph.bounds = graph.bounds;
    return frameGraph;
}

QString MkJobPreparation::problem(const QList<MkAbstractGraphicsItem *> &items, bool whole, bool real,
                                  bool paintedOnly) const
{
    // Goes through checkedItems, so unchanged items are not checked again.
    return MkJobCheck(items, whole, itemList, real, objectList.data(), &checkedItems).problem(paintedOnly);
}

QString MkJobPreparation::itemName(MkAbstractGraphicsItem *item) const
{
    const QList<MkAbstractGraphicsItem *> none;
    const QList<QPointer<MkAbstractGraphicsItem>> noneHandedOver;
    // No items are needed just to name one; the list and scene give its number.
    return MkJobCheck(none, true, noneHandedOver, true, objectList.data()).itemName(item);
}

MkJobPreparation::Wording MkJobPreparation::problemWording(const QList<MkAbstractGraphicsItem *> &items, bool whole,
                                                           bool real, bool paintedOnly) const
{
    // Checked afresh, so that the reasons read in the language shown now.
    return itemWording(items, whole, real, [paintedOnly](const MkJobCheck &check) { return check.problem(paintedOnly); });
}

// The wording keeps guarded pointers to the items and to this object; when it is called, gone
// items are left out, and it returns empty once the preparation or every item is gone.
MkJobPreparation::Wording MkJobPreparation::itemWording(const QList<MkAbstractGraphicsItem *> &items, bool whole,
                                                        bool real,
                                                        const std::function<QString(const MkJobCheck &)> &word) const
{
    const QPointer<const MkJobPreparation> self(this);
    QList<QPointer<MkAbstractGraphicsItem>> kept;
    for (MkAbstractGraphicsItem *item : items)
        kept.append(item);
    return [self, kept, whole, real, word] {
        QList<MkAbstractGraphicsItem *> left;
        for (const QPointer<MkAbstractGraphicsItem> &item : kept) {
            if (item)
                left.append(item.data());
        }
        if (!self || left.isEmpty())
            return QString();
        // No cache is given, so wording a reason never disturbs the pass bookkeeping of
        // checkedItems.
        return word(MkJobCheck(left, whole, self->itemList, real, self->objectList.data(), nullptr));
    };
}

void MkJobPreparation::start(const Job &job, const Handlers &handlers)
{
    // Ending an earlier preparation first also raises run, so a slice of it still on the stack
    // returns.
    cancel();
    ++run;
    auto prepared = std::make_shared<Prepared>();
    prepared->job = job;
    prepared->handlers = handlers;
    prepared->kept.reserve(job.items.size());
    for (MkAbstractGraphicsItem *item : job.items)
        prepared->kept.append(item);

    // Repeats while the document reports more lines to build; its percentage reads the document's
    // line counts and stays 0 until this build has begun.
    stages.append({Preparing, [this, prepared](QDeadlineTimer deadline) { return graphStep(*prepared, deadline); },
                   [this, prepared] {
                       MkShapeManager *document = prepared->job.document;
                       return graphBuild && document->markLinesCount() > 0
                               ? int(qint64(document->markLinesDone()) * 100 / document->markLinesCount()) : 0;
                   }});
    // Takes the graph and the objects in a single turn.
    stages.append({Preparing, [this, prepared](QDeadlineTimer) {
                       endGraph(*prepared);
                       return false;
                   }, {}});
    if (job.checks) {
        // The graph painted every item that changed: what cannot be built shows now.
        stages.append({Preparing, [this, prepared](QDeadlineTimer) {
                           const Job &job = prepared->job;
                           // The cached check decides; the wording and the unbuildable list are
                           // computed apart from it. The handler may cancel or restart, which
                           // slice() notices through run.
                           if (!problem(job.items, job.whole, job.real, false).isEmpty())
                               prepared->handlers.refused({Refusal::Unbuildable,
                                                           problemWording(job.items, job.whole, job.real, false),
                                                           unbuildable(job.items)});
                           return false;
                       }, {}});
        // What is marked is what was drawn, never squashed onto the field's edge.
        stages.append({CheckingField,
                       [this, prepared](QDeadlineTimer deadline) { return fieldCheckStep(*prepared, deadline); },
                       [prepared] {
                           // Percentage of objects looked at; 0 when the graph built none.
                           return prepared->objects.isEmpty()
                                   ? 0 : int(qint64(prepared->next) * 100 / prepared->objects.size());
                       }});
        stages.append({CheckingField, [prepared](QDeadlineTimer) {
                           // Only a non-empty wording means items were found outside.
                           if (prepared->outside) {
                               QList<MkAbstractGraphicsItem *> outside;
                               for (const OutsideItem &each : qAsConst(prepared->found))
                                   outside.append(each.item);
                               prepared->handlers.refused({Refusal::OutsideField, prepared->outside, outside});
                           }
                           return false;
                       }, {}});
    }
    // Runs after the last stage; for a frame-only job the graph becomes just its outline.
    finished = [prepared] {
        if (prepared->job.frameOnly)
            prepared->graph = frameOf(prepared->graph);
        prepared->handlers.ready(prepared->graph);
    };
    // The first slice runs at once, inside start().
    slice();
}

void MkJobPreparation::cancel()
{
    slices.stop();
    // Raising run makes a slice that reached here through a stage's handler return without
    // touching the cleared stages.
    ++run;
    stages.clear();
    finished = nullptr;
    current = 0;
    // Abandons the document's graph build if this preparation started it.
    dropGraph();
}

bool MkJobPreparation::isRunning() const
{
    return !stages.isEmpty();
}

MkJobPreparation::Kind MkJobPreparation::kind() const
{
    // Once every stage has run, the last one's kind is reported; with no stages, value() gives a
    // default stage.
    return current < stages.size() ? stages.at(current).kind : stages.value(stages.size() - 1).kind;
}

int MkJobPreparation::percent() const
{
    // 100 while finished stages await clearing, 0 when idle.
    if (current >= stages.size())
        return stages.isEmpty() ? 0 : 100;
    if (!stages.at(current).percent)
        return 0;
    return qBound(0, stages.at(current).percent(), 100);
}

void MkJobPreparation::slice()
{
    const QDeadlineTimer deadline(SliceMs);
    while (current < stages.size()) {
        // Checked before each step, so one step can run past the deadline but no further step
        // starts.
        if (deadline.hasExpired()) {
            slices.start();
            return;
        }
        // A stage may cancel the preparation or start another.
        const quint64 running = run;
        // The stage is copied because its step may clear the stage list.
        const Stage stage = stages.at(current);
        const bool more = stage.step(deadline);
        if (run != running)
            return;
        if (!more)
            ++current;
    }
    // A spent budget also delays the finish to a fresh slice.
    if (deadline.hasExpired()) {
        slices.start();
        return;
    }
    // The callback is taken and the state cleared before calling it, so it may start another job
    // without that job being wiped.
    const std::function<void()> done = finished;
    stages.clear();
    finished = nullptr;
    current = 0;
    if (done)
        done();
}

bool MkJobPreparation::graphStep(Prepared &job, QDeadlineTimer deadline)
{
    // An item gone meanwhile: the job is taken again as it stands.
    for (const QPointer<MkAbstractGraphicsItem> &item : qAsConst(job.kept)) {
        // The again handler asks for the job to be prepared once more; no graph is built from a
        // job missing items.
        if (!item) {
            qCInfo(lcMk) << "an item of the job went while it was prepared: the job is prepared again";
            job.handlers.again();
            return false;
        }
    }
    MkShapeManager *document = job.job.document;
    if (!graphBuild) {
        // One graph at a time in a document: another device's comes first.
        if (document->markLinesRunning())
            return true;
        // The build's number is kept so dropGraph() can tell whether the running build is still
        // this one.
        graphBuild = document->beginMarkLines(job.job.items, job.job.whole);
        graphDocument = document;
    }
    // True while the document has more lines to build before the deadline-bounded step ends.
    return document->markLinesStep(deadline);
}

void MkJobPreparation::endGraph(Prepared &job)
{
    MkShapeManager *document = job.job.document;
    job.graph = document->endMarkLines();
    graphBuild = 0;
    graphDocument = nullptr;
    // The objects as built: the field check looks at them in later turns,
    // whatever another graph of the document does meanwhile.
    job.objects.reserve(job.job.items.size());
    // Items the graph made no object for are skipped.
    for (MkAbstractGraphicsItem *item : qAsConst(job.job.items)) {
        if (const MkMarkObject *object = document->lastMarkObject(item))
            job.objects.append({item, *object});
    }
}

void MkJobPreparation::dropGraph()
{
    // A build that is no longer the document's running one is left alone.
    if (graphBuild && graphDocument && graphDocument->markLinesRunning() == graphBuild)
        graphDocument->dropMarkLines();
    graphBuild = 0;
    graphDocument = nullptr;
}

bool MkJobPreparation::fieldCheckStep(Prepared &job, QDeadlineTimer deadline)
{
    const Job &of = job.job;
    if (!job.fieldBegun) {
        job.fieldBegun = true;
        // The dots of the pictures the job takes, also while a preview checks it.
        if (of.pictures)
            job.pictures = of.pictures();
        // Passes the job's lens table, or null without one, so the cache forgets every result when
        // the table or the axes changed.
        checkedField.beginPass(of.lens ? of.lens() : nullptr, MkSettingsManager::galvoAxisFlags());
        // Each pen's steps, looked up once: a job has few pens and many items.
        QList<int> pens;
        for (const MkMarkObject &object : job.graph.objects) {
            if (!pens.contains(object.penId))
                pens.append(object.penId);
        }
        for (int pen : qAsConst(pens))
            job.steps.append(of.steps(pen));
        // Pictures are not part of the graph, so a job with pictures is always looked at item by
        // item.
        if (!job.pictures.graph && checkedField.holdsJob(job.graph, job.steps))
            job.fieldDone = true;
    }
    // A pen met only through the pictures is looked up on first use and kept.
    auto stepsOf = [&](int pen) {
        for (const MkFieldCheckCache::PenSteps &known : qAsConst(job.steps)) {
            if (known.pen == pen)
                return known;
        }
        job.steps.append(of.steps(pen));
        return job.steps.last();
    };
    // Used only for the items' places in the object list.
    const MkJobCheck check(of.items, of.whole, itemList, true, objectList.data());
    auto look = [&](MkAbstractGraphicsItem *item, const MkMarkObject &object, bool shortenFill) {
        const MkFieldCheckCache::PenSteps step = stepsOf(object.penId);
        const qint64 excess = checkedField.excess(item, object, step.step, step.previewStep, shortenFill);
        if (excess <= 0)
            return;
        // A lens table with runaway values puts an item that lies inside far out.
        bool byLens = false;
        // When a lens table is in use, an item outside with it but inside without it at both steps
        // is flagged as pushed out by the table.
        if (of.lens && of.lens()) {
            const MkFieldCheck straight(nullptr, MkSettingsManager::galvoAxisFlags());
            byLens = straight.excess(object, step.step, true, shortenFill) == 0
                && (step.previewStep == 0 || straight.excess(object, step.previewStep, false, shortenFill) == 0);
        }
        job.found.append({check.listPlace(item), item, excess, byLens});
    };
    int sinceLook = 0;
    while (!job.fieldDone && job.next < job.objects.size()) {
        const QPair<MkAbstractGraphicsItem *, MkMarkObject> &each = job.objects.at(job.next++);
        look(each.first, each.second, true);
        // The deadline is read only every 64 objects, so a slice may run up to 63 checks past it.
        if (++sinceLook == 64) {
            sinceLook = 0;
            if (deadline.hasExpired())
                return true;
        }
    }
    if (!job.fieldDone) {
        job.fieldDone = true;
        // Picture objects pair with picture items by index; extras on either side are ignored, and
        // their fill is not shortened.
        if (const MkMarkGraph *pictures = job.pictures.graph) {
            const QList<MkAbstractGraphicsItem *> &items = *job.pictures.items;
            for (int i = 0; i < items.size() && i < pictures->objects.size(); ++i)
                look(items.at(i), pictures->objects.at(i), false);
        }
        // Only a whole-document pass forgets unseen items; a selection sees only part of the
        // document.
        checkedField.endPass(of.whole);
        if (job.found.isEmpty()) {
            // A job is kept only when nothing lies outside and no pictures were checked.
            if (!job.pictures.graph)
                checkedField.keepJob(job.graph, job.steps);
        } else {
            job.outside = fieldProblem(job);
        }
    }
    // Told whenever the field stage finishes, also when the cached job skipped the look.
    if (of.picturesChecked)
        of.picturesChecked();
    return false;
}

MkJobPreparation::Wording MkJobPreparation::fieldProblem(Prepared &job)
{
    QList<OutsideItem> &found = job.found;
    // The first item in object-list order is the one named.
    std::stable_sort(found.begin(), found.end(),
                     [](const OutsideItem &a, const OutsideItem &b) { return a.place < b.place; });
    const OutsideItem &first = found.first();
    // The field is the working size, 65535 mark units across.
    const double mm = double(first.excess) * MkCoord::getInstance()->getDistance() / 1000.0 / 65535.0;
    // Rounded up: an item just past the edge is never said to lie 0.00 mm outside.
    const QString distance = QString::number(std::ceil(mm * 100.0) / 100.0, 'f', 2);
    qCWarning(lcMk) << found.size() << "items past the marking field, the first" << first.excess << "mark units";
    const int count = found.size();
    // A guarded pointer, so the wording is empty once the item is deleted.
    const QPointer<MkAbstractGraphicsItem> item(first.item);
    const bool byLens = first.byLens;
    if (byLens)
        qCWarning(lcMk) << "the first item past the field lies inside it without the lens table";
    // The wording is built each time it is shown, in the language of that moment, from the values
    // taken now.
    return itemWording(job.job.items, job.job.whole, job.job.real,
                       [item, distance, count, byLens](const MkJobCheck &check) {
        if (!item)
            return QString();
        const QString outside = count == 1
            ? tr("%1 lies %2 mm outside the marking field").arg(check.itemName(item), distance)
            : tr("%1 lies %2 mm outside the marking field, %3 items in all").arg(check.itemName(item), distance).arg(count);
        // The lens note is appended only for a first item flagged as pushed out by the table.
        return byLens ? tr("%1 through the lens table lens.ctf: without it, it lies inside").arg(outside) : outside;
    });
}
