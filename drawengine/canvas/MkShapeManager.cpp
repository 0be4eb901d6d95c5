/*
 * Owns one document's scene and item model: it numbers new shapes, clears the document, saves and
 * loads it through the document writer and reader, and builds mark graphs. Long jobs (clearing,
 * taking a loaded document, building a mark graph) also come as steps. Each step reads a
 * QDeadlineTimer every 16 or 64 items, and the blocking forms loop the steps with a deadline that
 * never expires. A mark graph is built in the order beginMarkLines, markLinesStep while it returns
 * true, then endMarkLines. Mark objects are cached per shape pointer and reused while the shape's
 * revision, position, scale, mm→pixel transform, sort and tolerance all match. An unchanged item
 * list returns the previous sorted graph.
 */
#include "MkShapeManager.h"

#include "MkAbstractGraphicsItem.h"
#include "MkCoord.h"
#include "MkDataStreamUtil.h"
#include "MkDocumentReader.h"
#include "MkDocumentWriter.h"
#include "MkDrawEngineLib.h"
#include "MkGraphicsItemFactory.h"
#include "MkGraphicsScene.h"
#include "MkItemModel.h"
#include "MkLogging.h"
#include "MkPointSort.h"
#include "MkRecordsOnlyScope.h"
#include "MkSceneRestack.h"
#include "MkShapeBase.h"
#include "MkShapeRecordCheck.h"
#include "MkTextShapeBase.h"
#include "MkVariantText.h"
#include "MkVariantTextManager.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QIODevice>
#include <QSet>
#include <QtMath>

#include <memory>

MK_LOGGING_CATEGORY(MkShapeManager)

namespace {
// Shape ids and the id counter of a loaded document stay far below the end
// of int, so that fresh ids never run past it; larger ones are replaced.
constexpr int maxShapeId = 1 << 30;

}

MkShapeManager::MkShapeManager(QObject *parent)
    : QObject(parent)
{
    model = new MkItemModel(this);
    graphicsScene = new MkGraphicsScene(this);
    model->setScene(graphicsScene);
    // The model follows the scene's selection through this connection; the destructor cuts it
    // before the scene goes.
    connect(graphicsScene, &QGraphicsScene::selectionChanged, model, &MkItemModel::sceneSelectChange);
    // Both axes start at the screen→mark factor until a device calls setScale().
    const float mark = static_cast<float>(MkCoord::getInstance()->screen2mark());
    scaleX = mark;
    scaleY = mark;
}

MkShapeManager::~MkShapeManager()
{
    // The model is cut off from the scene, by signals and by pointer, before the scene is deleted.
    disconnect(graphicsScene, nullptr, model, nullptr);
    model->setScene(nullptr);
    delete graphicsScene;
    graphicsScene = nullptr;
    delete model;
    model = nullptr;
}

MkGraphicsScene *MkShapeManager::scene() const
{
    return graphicsScene;
}

QAbstractItemModel *MkShapeManager::itemModel() const
{
    return model;
}

QPair<float, float> MkShapeManager::getScale() const
{
    return qMakePair(scaleX, scaleY);
}

void MkShapeManager::setScale(float sx, float sy)
{
    scaleX = sx;
    scaleY = sy;
}

int MkShapeManager::getIdCounter() const
{
    return idCounter;
}

MkAbstractGraphicsItem *MkShapeManager::addShape(ShapeType type, const QRectF &rect)
{
    MkAbstractGraphicsItem *item = MkGraphicsItemFactory::create(ShapeType2String(type));
    if (!item)
        return nullptr;
    item->setShapeType(type);
    QPointF p = rect.topLeft();
    // A rect at the origin gives no top-left, so its centre, mapped from mm to pixels, is used
    // instead. The item is then placed at the negated point; for example, rect (5,5,10,10) gives
    // pos (−5,−5).
    if (p.isNull())
        p = MkCoord::getInstance()->getMm2pixTransform().map(rect.center());
    item->setPos(-p.x(), -p.y());
    // The shape gets the current counter value, so the first shape of an empty document is 0. The
    // counter rises even for an item without a shape.
    if (item->getShapeBase())
        item->getShapeBase()->setId(idCounter);
    graphicsScene->addItem(item);
    model->insert(type, item);
    ++idCounter;
    return item;
}

void MkShapeManager::removeSelect()
{
    // The selection is copied first, since removing and deleting items changes what
    // selectedItems() returns.
    const QList<QGraphicsItem *> selected = graphicsScene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
            model->remove(graphicsItem);
        graphicsScene->removeItem(item);
        delete item;
    }
}

void MkShapeManager::clear()
{
    while (clearStep(QDeadlineTimer(QDeadlineTimer::Forever))) {
    }
}

bool MkShapeManager::clearStep(QDeadlineTimer deadline)
{
    // Only the first step empties the model, in one call, and lists the items top first as
    // QPointers. An item deleted by any other means before its turn then reads null.
    if (!clearing) {
        clearing = true;
        model->removeRows(0, model->rowCount());
        const QList<QGraphicsItem *> all = graphicsScene->items(Qt::DescendingOrder);
        leaving.reserve(all.size());
        for (QGraphicsItem *item : all) {
            if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
                leaving.append(graphicsItem);
        }
    }
    int sinceLook = 0;
    while (!leaving.isEmpty()) {
        // An item gone meanwhile, or taken into another scene, is no longer ours.
        MkAbstractGraphicsItem *item = leaving.takeFirst();
        if (item && item->scene() == graphicsScene) {
            graphicsScene->removeItem(item);
            delete item;
        }
        // The deadline is read once every 16 items. A step that runs out returns true while items
        // remain.
        if (++sinceLook == 16) {
            sinceLook = 0;
            if (deadline.hasExpired())
                return !leaving.isEmpty();
        }
    }
    // These resets run only after the last item has gone: ids start again at 0 and the mark caches
    // are emptied.
    clearing = false;
    idCounter = 0;
    markCache.clear();
    lastItems.clear();
    lastGraph = MkMarkGraph();
    lastTaken.clear();
    // A graph begun is of items gone.
    building = MarkLinesBuild();
    taken.clear();
    MkVariantTextManager::getInstance()->deleteAll();
    return false;
}

void MkShapeManager::save(QDataStream &stream)
{
    save(stream, storedItems());
}

void MkShapeManager::save(QDataStream &stream, const QList<MkAbstractGraphicsItem *> &items, QVector<qint64> *offsets)
{
    // Whole or nothing: an item that would not open again writes none.
    MkDocumentWriter writer(*this, items);
    // The writer does the whole job in one step, so nothing reaches the stream unless all of it
    // succeeded.
    writer.step();
    lastSaveProblem = writer.problem();
    if (writer.failed()) {
        stream.setStatus(QDataStream::WriteFailed);
        return;
    }
    // The writer's offsets are relative to its own buffer, so they are shifted by the device's
    // position. Example: device at 100 and a record at 12 gives 112. With no device they are taken
    // from 0.
    const qint64 at = stream.device() ? stream.device()->pos() : 0;
    if (offsets) {
        offsets->clear();
        offsets->reserve(writer.offsets().size());
        for (qint64 offset : writer.offsets())
            offsets->append(at + offset);
    }
    const QByteArray &bytes = writer.bytes();
    // A short write marks the stream failed; what was written stays.
    if (stream.writeRawData(bytes.constData(), bytes.size()) != bytes.size())
        stream.setStatus(QDataStream::WriteFailed);
}

QList<MkAbstractGraphicsItem *> MkShapeManager::storedItems() const
{
    QList<MkAbstractGraphicsItem *> items;
    // Stacked as they are also while the scene has no index.
    const QList<QGraphicsItem *> all = MkSceneRestack::stack(graphicsScene);
    for (QGraphicsItem *item : all) {
        auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        // Items without a shape are never saved.
        if (graphicsItem && graphicsItem->getShapeBase())
            items.append(graphicsItem);
    }
    return items;
}

QString MkShapeManager::saveProblem() const
{
    return lastSaveProblem;
}

bool MkShapeManager::load(QDataStream &stream)
{
    MkDocumentReader reader(stream);
    reader.step();
    return take(reader);
}

bool MkShapeManager::take(MkDocumentReader &reader)
{
    // A check-only reader, or one that is not Ready, is refused before anything is added.
    if (reader.state() != MkDocumentReader::State::Ready || reader.checkOnly)
        return false;
    while (takeStep(reader, QDeadlineTimer(QDeadlineTimer::Forever))) {
    }
    return true;
}

bool MkShapeManager::takeStep(MkDocumentReader &reader, QDeadlineTimer deadline)
{
    if (reader.state() != MkDocumentReader::State::Ready || reader.checkOnly)
        return false;
    // The flag lives on the reader, so the variable texts and ids are taken only once however many
    // steps follow.
    if (!reader.headerTaken) {
        takeHeader(reader);
        reader.headerTaken = true;
    }
    int sinceLook = 0;
    int added = 0;
    while (reader.taken < reader.pending.size()) {
        const MkDocumentReader::Pending &p = reader.pending.at(reader.taken);
        graphicsScene->addItem(p.item);
        // The stored position is applied after the item has entered the scene.
        p.item->setPos(p.pos);
        model->insert(p.item->getShapeType(), p.item);
        ++reader.taken;
        ++added;
        if (++sinceLook == 16) {
            sinceLook = 0;
            if (deadline.hasExpired())
                break;
        }
    }
    // The reader is told how many items this step moved into the scene.
    reader.itemsTaken(added);
    if (reader.taken < reader.pending.size())
        return true;
    // finishTaking() runs only after the last item is in, so it is never reached by a step that
    // returns true.
    reader.finishTaking();
    graphicsScene->update();
    return false;
}

void MkShapeManager::takeHeader(MkDocumentReader &reader)
{
    MkVariantTextManager::getInstance()->append(reader.lastVariantId, reader.variantEntries);
    reader.variantEntries.clear();

    // Ids stay unique: a loaded id already in use is replaced by a fresh one,
    // and the counter never falls below an id in use.
    QSet<int> used;
    // Ids are collected from every item already in the scene, before any loaded item is added.
    const QList<QGraphicsItem *> existing = graphicsScene->items();
    for (QGraphicsItem *item : existing) {
        auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        if (graphicsItem && graphicsItem->getShapeBase())
            used.insert(graphicsItem->getShapeBase()->getId());
    }
    QList<MkShapeBase *> needFresh;
    for (const MkDocumentReader::Pending &p : qAsConst(reader.pending)) {
        MkShapeBase *shape = p.item->getShapeBase();
        if (!shape)
            continue;
        // Negative ids, ids above maxShapeId, and ids already used by the scene or by an earlier
        // loaded item all get fresh ids.
        if (shape->getId() < 0 || shape->getId() > maxShapeId || used.contains(shape->getId()))
            needFresh.append(shape);
        else
            used.insert(shape->getId());
    }
    // The counter ends as the larger of the clamped stored counter and one past the highest id in
    // use. This result does not depend on the set's order. Example: scene ids {0,1}, loaded ids 1
    // and 5, stored counter 3. The counter becomes 6, the clashing 1 becomes 6, and the counter
    // ends at 7.
    idCounter = qBound(0, int(reader.storedCounter), maxShapeId);
    for (int id : qAsConst(used)) {
        if (id >= idCounter && id <= maxShapeId)
            idCounter = id + 1;
    }
    for (MkShapeBase *shape : qAsConst(needFresh))
        shape->setId(idCounter++);
}

QVector<MkShapeBase *> MkShapeManager::getShapeList() const
{
    QVector<MkShapeBase *> shapes;
    // The shapes are listed top of the stack first.
    const QList<QGraphicsItem *> all = graphicsScene->items(Qt::DescendingOrder);
    for (QGraphicsItem *item : all) {
        auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        if (graphicsItem && graphicsItem->getShapeBase())
            shapes.append(graphicsItem->getShapeBase());
    }
    return shapes;
}

QVector<MkShapeBase *> MkShapeManager::getSelectedShapeList() const
{
    QVector<MkShapeBase *> shapes;
    const QList<QGraphicsItem *> selected = graphicsScene->selectedItems();
    for (QGraphicsItem *item : selected) {
        auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        if (graphicsItem && graphicsItem->getShapeBase())
            shapes.append(graphicsItem->getShapeBase());
    }
    return shapes;
}

QList<MkAbstractGraphicsItem *> MkShapeManager::documentItems(const QList<QGraphicsItem *> &items)
{
    QList<MkAbstractGraphicsItem *> documentItems;
    documentItems.reserve(items.size());
    for (QGraphicsItem *item : items) {
        if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
            documentItems.append(graphicsItem);
    }
    return documentItems;
}

// One selected item with a shape is enough to choose the selection. The shapeless selected items
// are then returned too.
QList<MkAbstractGraphicsItem *> MkShapeManager::markItems(bool *whole) const
{
    const QList<MkAbstractGraphicsItem *> selected = documentItems(graphicsScene->selectedItems());
    for (MkAbstractGraphicsItem *item : selected) {
        if (item->getShapeBase()) {
            if (whole)
                *whole = false;
            return selected;
        }
    }
    if (whole)
        *whole = true;
    return documentItems(graphicsScene->items(Qt::DescendingOrder));
}

void MkShapeManager::genMarkObject(MkAbstractGraphicsItem *item, MkShapeBase *shape, MkMarkObject &out)
{
    if (!item || !shape)
        return;
    const QPointF pos = item->pos();
    // The shape is flagged and painted again, so its outline, fill lines and bounds are fresh
    // before they are read.
    shape->setUpdate(1);
    shape->paint();
    const QRectF bounds = markBounds(item);

    // Points are translated by the item's position and then scaled. Example: pos (10,0), scale 2
    // and point (1,1) give (22,2).
    const QTransform toMark = QTransform::fromTranslate(pos.x(), pos.y())
                              * QTransform::fromScale(scaleX, scaleY);
    const MkFillParam fill = shape->getFillParam();
    QList<QPolygonF> outline;
    // An outline is built only when the border is on, and fill lines are mapped only when there is
    // a fill. Otherwise the object holds empty lists.
    if (fill.isEnableBorder) {
        outline = shape->markOutline(toMark, curveTolerance());
    }
    QVector<QLineF> fillLines;
    if (fill.fillType != static_cast<int>(FillType::None)) {
        const QVector<QLineF> &lines = shape->getFillLines();
        fillLines.reserve(lines.size());
        for (const QLineF &line : lines)
            fillLines.append(toMark.map(line));
    }
    out.penId = shape->getPenId();
    out.outline = outline;
    out.fillLines = fillLines;
    out.bounds = bounds;
}

void MkShapeManager::setCurveTolerance(double markUnits)
{
    // Zero or negative values are stored as 0, which makes curveTolerance() fall back to the
    // default.
    markCurveTolerance = markUnits > 0 ? markUnits : 0;
}

double MkShapeManager::curveTolerance() const
{
    if (markCurveTolerance > 0)
        return markCurveTolerance;
    // The default is MarkTolerance mm converted to pixels, then by the X scale only. Example: 4 px
    // per mm and scaleX 10 give 0.004 × 10 × 4 = 0.16 mark units.
    return MarkTolerance * qAbs(double(scaleX)) * MkCoord::getInstance()->mm2pix(1.0);
}

QRectF MkShapeManager::markBounds(MkAbstractGraphicsItem *item) const
{
    // The box's top-left is placed at the item's position and then scaled by the absolute scales.
    // Example: a 20×10 box at (5,5) with scale 2 gives (10,10,40,20).
    QRectF box = item->boundingRect();
    box.moveTo(item->pos());
    const double ax = qAbs(double(scaleX));
    const double ay = qAbs(double(scaleY));
    return QRectF(box.left() * ax, box.top() * ay, box.width() * ax, box.height() * ay);
}

quint64 MkShapeManager::beginMarkLines(const QList<MkAbstractGraphicsItem *> &items, bool whole)
{
    // Entries are updated where they stand, so that a repeat mark allocates
    // nothing for an unchanged item; those of items gone are dropped after.
    ++markGeneration;
    building = MarkLinesBuild();
    building.items = items;
    building.whole = whole;
    // Build numbers start at 1, so markLinesRunning() returns 0 only while no build is running.
    building.number = ++markBuilds;
    building.scaleX = scaleX;
    building.scaleY = scaleY;
    // The raw setting is kept, 0 included, so a step restores it and curveTolerance() still falls
    // back to the default at the build's scale.
    building.tolerance = markCurveTolerance;
    // What a shape's outline and hatch depend on besides the shape.
    building.mm2pix = MkCoord::getInstance()->getMm2pixTransform();
    building.sort = int(MkPointSort::getInstance()->getShapeMarkSort());
    // The graph before is taken again when nothing it was built from changed.
    building.sameItems = items == lastItems && !lastItems.isEmpty();
    building.same = building.sameItems;
    taken.clear();
    taken.reserve(items.size());
    return building.number;
}

bool MkShapeManager::markLinesStep(QDeadlineTimer deadline)
{
    // Built as begun: another device may have set its scale since.
    const float ownScaleX = scaleX;
    const float ownScaleY = scaleY;
    const double ownTolerance = markCurveTolerance;
    // The build's own scale and tolerance are swapped in for the step and swapped back before
    // returning, whether the step stopped at the deadline or at the end.
    scaleX = building.scaleX;
    scaleY = building.scaleY;
    markCurveTolerance = building.tolerance;
    const QList<MkAbstractGraphicsItem *> &items = building.items;
    int sinceLook = 0;
    while (building.next < items.size()) {
        takeMarkEntry(items.at(building.next++));
        if (++sinceLook == 64) {
            sinceLook = 0;
            if (deadline.hasExpired())
                break;
        }
    }
    scaleX = ownScaleX;
    scaleY = ownScaleY;
    markCurveTolerance = ownTolerance;
    return building.next < items.size();
}

void MkShapeManager::takeMarkEntry(MkAbstractGraphicsItem *graphicsItem)
{
    MkShapeBase *shape = graphicsItem->getShapeBase();
    if (!shape)
        return;
    // The same items: each one's entry is where the last graph found it.
    const int place = taken.size();
    MarkCacheEntry *known = nullptr;
    if (building.sameItems && place < lastTaken.size() && lastTaken.at(place)->shape == shape) {
        known = lastTaken.at(place);
    } else {
        const auto found = markCache.find(shape);
        if (found != markCache.end())
            known = &found.value();
    }
    // A dirty shape is checked first: reading the bounds would paint it.
    const bool unchanged = known && !shape->isUpdate()
            && known->revision == shape->revision() && known->pos == graphicsItem->pos()
            && known->scaleX == scaleX && known->scaleY == scaleY && known->mm2pix == building.mm2pix
            && known->sort == building.sort && known->tolerance == markCurveTolerance
            && known->object.bounds == markBounds(graphicsItem);
    // Stamping the current generation keeps the entry out of the pruning in endMarkLines.
    if (unchanged) {
        known->generation = markGeneration;
        // The pen is no part of the outline: a new one marks nothing dirty.
        if (known->object.penId != shape->getPenId()) {
            known->object.penId = shape->getPenId();
            building.same = false;
        }
    } else {
        // Any difference means the previous graph cannot be returned. The rebuilt entry replaces
        // the known one in place, so the pointers held in lastTaken stay valid.
        building.same = false;
        MarkCacheEntry entry;
        genMarkObject(graphicsItem, shape, entry.object);
        entry.shape = shape;
        entry.revision = shape->revision();
        entry.pos = graphicsItem->pos();
        entry.scaleX = scaleX;
        entry.scaleY = scaleY;
        entry.mm2pix = building.mm2pix;
        entry.sort = building.sort;
        entry.tolerance = markCurveTolerance;
        entry.generation = markGeneration;
        if (known)
            *known = entry;
        else
            known = &markCache.insert(shape, entry).value();
    }
    // Entries stay where they are while others are added.
    taken.append(known);
}

MkMarkGraph MkShapeManager::endMarkLines()
{
    // Whatever was not looked at yet is looked at now.
    markLinesStep(QDeadlineTimer(QDeadlineTimer::Forever));
    const QList<MkAbstractGraphicsItem *> items = building.items;
    const bool same = building.same;
    // Pruning happens only for a whole-document graph. When every cached entry was taken this
    // time, there is nothing to drop.
    if (building.whole && taken.size() != markCache.size()) {
        for (auto it = markCache.begin(); it != markCache.end();) {
            if (it->generation != markGeneration)
                it = markCache.erase(it);
            else
                ++it;
        }
    }
    // Resetting the build makes markLinesRunning() return 0.
    building = MarkLinesBuild();
    // With nothing changed, the previous graph is returned as it was sorted, and lastTaken is left
    // as it is.
    if (same)
        return lastGraph;

    MkMarkGraph graph;
    graph.objects.reserve(taken.size());
    // The graph takes the objects in item order, and their bounds are united, before the point
    // sorter reorders them.
    for (const MarkCacheEntry *entry : qAsConst(taken)) {
        graph.bounds |= entry->object.bounds;
        graph.objects.append(entry->object);
    }
    lastTaken.swap(taken);
    taken.clear();
    MkPointSort::getInstance()->markGraphSort(graph);
    lastItems = items;
    lastGraph = graph;
    return graph;
}

void MkShapeManager::dropMarkLines()
{
    // Entries that were already rebuilt stay in the cache with their new data; only the build and
    // its list of taken entries are dropped.
    building = MarkLinesBuild();
    taken.clear();
}

quint64 MkShapeManager::markLinesRunning() const
{
    return building.number;
}

int MkShapeManager::markLinesCount() const
{
    return building.items.size();
}

int MkShapeManager::markLinesDone() const
{
    return building.next;
}

bool MkShapeManager::check(QDataStream &stream)
{
    MkDocumentReader reader(stream);
    reader.setCheckOnly(true);
    reader.step();
    // The reader only checks the stream; Ready means load() would accept it. take() refuses
    // check-only readers, so nothing is added.
    return reader.state() == MkDocumentReader::State::Ready;
}

MkMarkGraph MkShapeManager::getShapeLines()
{
    return getMarkLines(documentItems(graphicsScene->items(Qt::DescendingOrder)), true);
}

MkMarkGraph MkShapeManager::getSelectedShapeLines()
{
    return getMarkLines(documentItems(graphicsScene->selectedItems()), false);
}

MkMarkGraph MkShapeManager::getMarkLines(const QList<MkAbstractGraphicsItem *> &items, bool whole)
{
    beginMarkLines(items, whole);
    return endMarkLines();
}

const MkMarkObject *MkShapeManager::lastMarkObject(const MkAbstractGraphicsItem *item) const
{
    const MkShapeBase *shape = item ? item->getShapeBase() : nullptr;
    const auto found = markCache.constFind(shape);
    // Only entries stamped with the latest generation count. During a build, that means only the
    // items looked at so far.
    if (!shape || found == markCache.constEnd() || found->generation != markGeneration)
        return nullptr;
    return &found->object;
}

QList<MkAbstractGraphicsItem *> MkShapeManager::addMatrix(int rows, int cols, double dx, double dy)
{
    QList<MkAbstractGraphicsItem *> created;
    const QList<QGraphicsItem *> selected = graphicsScene->selectedItems();
    if (selected.isEmpty())
        return created;
    auto *source = dynamic_cast<MkAbstractGraphicsItem *>(selected.first());
    if (!source)
        return created;
    const QRectF r = source->boundingRect();
    const QPointF p = source->pos();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            // Cell (0,0) is the source itself, so it is skipped.
            if (i == 0 && j == 0)
                continue;
            // The placeholder rect only serves addShape(); the position set just below replaces
            // it.
            MkAbstractGraphicsItem *item = addShape(source->getShapeType(), QRectF(0, 0, 10, 10));
            // If the factory fails, the copies made so far are returned.
            if (!item)
                return created;
            const int id = item->getShapeBase() ? item->getShapeBase()->getId() : -1;
            // Cells step by the source's size plus the gap. Example: width 20 and dx 5 give x
            // offsets 0, 25 and 50.
            item->setPos(p.x() + j * (r.width() + dx), p.y() + i * (r.height() + dy));
            item->copy(source);
            // copy() may bring the source's id, so the fresh id from addShape() is put back.
            if (item->getShapeBase())
                item->getShapeBase()->setId(id);
            created.append(item);
        }
    }
    graphicsScene->update();
    return created;
}

bool MkShapeManager::deduplicatio(MkMarkGraph &, const QLineF &)
{
    return true;
}
