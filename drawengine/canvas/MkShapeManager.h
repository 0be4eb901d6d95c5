#ifndef MKSHAPEMANAGER_H
#define MKSHAPEMANAGER_H

#include "MkDrawEngineLibGlobal.h"
#include "MkMarkGraph.h"
#include "MkShapeTypes.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <QVector>

class MkAbstractGraphicsItem;
class MkDocumentReader;
class MkGraphicsScene;
class MkItemModel;
class MkShapeBase;
class QAbstractItemModel;
class QGraphicsItem;
class QDataStream;

// One document: its scene and item list, the .sld stream, and the mark graph
// that the marking device sends to the controller.
class MKDRAWENGINELIB_EXPORT MkShapeManager : public QObject
{
    Q_OBJECT

public:
    // How far (mm) a marked outline may lie from the curves it follows
    // while no curve tolerance is set; the galvo steps by 2 µm.
    static constexpr double MarkTolerance = 0.004;

    explicit MkShapeManager(QObject *parent = nullptr);
    ~MkShapeManager() override;

    MkGraphicsScene *scene() const;
    QAbstractItemModel *itemModel() const;

    // Scene pixels to mark units.
    QPair<float, float> getScale() const;
    void setScale(float sx, float sy);

    // How far (mark units) a marked outline may lie from the curves it
    // follows: the marking device sets it from the steps of its pens, as
    // no finer polygon reaches the galvo. 0 gives MarkTolerance.
    void setCurveTolerance(double markUnits);
    double curveTolerance() const;

    // The id the next created shape receives.
    int getIdCounter() const;

    // A new item of the type, numbered and added to the scene and the list;
    // null when no factory builds the type.
    MkAbstractGraphicsItem *addShape(ShapeType type, const QRectF &rect);
    void removeSelect();
    // Removes every item and empties the variable-text table.
    void clear();
    // The same in steps that end by their deadline: the list at once, then
    // the items; true while items remain.
    bool clearStep(QDeadlineTimer deadline);

    // Writes the document stream. What is written opens again: a variable
    // text showing a value the reader would refuse (too long to be laid
    // out) is written showing its fixed text, or none, its sources whole;
    // any other item the reader would refuse is never written: the stream
    // is set to WriteFailed, nothing more is written and saveProblem says why.
    void save(QDataStream &stream);
    // The document's head with these items as its items (as storedItems
    // lists them); *offsets receives where each item's record begins in
    // the stream's device.
    void save(QDataStream &stream, const QList<MkAbstractGraphicsItem *> &items, QVector<qint64> *offsets = nullptr);
    // The items save writes, in the order it writes them (bottom first).
    QList<MkAbstractGraphicsItem *> storedItems() const;
    // Why the last save wrote nothing, for the operator; empty after a save.
    QString saveProblem() const;
    // Adds the items of a stored document to this one. A damaged or
    // truncated stream, or a document MkDocumentReader refuses (too many
    // items), adds nothing, changes nothing and gives false.
    bool load(QDataStream &stream);
    // Whether load would take the stream; reads it whole and changes nothing.
    bool check(QDataStream &stream);
    // Adds the items of a reader that is Ready (the reader keeps none of
    // them); false, changing nothing, otherwise.
    bool take(MkDocumentReader &reader);
    // The same in steps that end by their deadline, so that the event loop
    // runs between them: true while items remain (they stay the reader's
    // until taken). The variable texts and the ids come with the first.
    bool takeStep(MkDocumentReader &reader, QDeadlineTimer deadline);

    QVector<MkShapeBase *> getShapeList() const;
    QVector<MkShapeBase *> getSelectedShapeList() const;
    // The items a mark takes, listed once: the selected ones when one of
    // them has a shape, else every item from the top of the stack down
    // (*whole tells which). Items without a shape are listed too.
    QList<MkAbstractGraphicsItem *> markItems(bool *whole = nullptr) const;

    // Paints the shape afresh and builds its mark object.
    void genMarkObject(MkAbstractGraphicsItem *item, MkShapeBase *shape, MkMarkObject &out);
    // The mark graph of every item, or of the selected ones, ordered by the
    // point sorter. An item whose shape, position and scale are as they were
    // at the last graph gives the mark object it gave then, without being
    // painted again; the graph shares that object's data (copied on write).
    MkMarkGraph getShapeLines();
    MkMarkGraph getSelectedShapeLines();
    // The mark graph of items as markItems listed them. When the items, their
    // order, shapes, positions, pens and the sort are as at the last graph,
    // it is that graph again, not sorted anew.
    MkMarkGraph getMarkLines(const QList<MkAbstractGraphicsItem *> &items, bool whole);
    // The same in steps that end by their deadline, so that the event loop
    // runs between them: beginMarkLines, markLinesStep while it gives true,
    // then endMarkLines for the graph. The scale and curve tolerance are
    // those set at the begin, whatever is set meanwhile. The items must stay
    // in the document until then; another begin, or dropMarkLines, drops
    // the graph begun (its number tells whose it is).
    //     const quint64 graph = manager.beginMarkLines(items, whole);
    //     while (manager.markLinesStep(QDeadlineTimer(40)))
    //         ...;                          // the event loop runs
    //     const MkMarkGraph graph = manager.endMarkLines();
    quint64 beginMarkLines(const QList<MkAbstractGraphicsItem *> &items, bool whole);
    bool markLinesStep(QDeadlineTimer deadline);
    MkMarkGraph endMarkLines();
    void dropMarkLines();
    // The graph begun and not yet ended, 0 when none is.
    quint64 markLinesRunning() const;
    // The items of the graph begun, and how many of them were looked at.
    int markLinesCount() const;
    int markLinesDone() const;
    // The mark object the last graph took for the item; null when it took none.
    const MkMarkObject *lastMarkObject(const MkAbstractGraphicsItem *item) const;

    // Copies the first selected item into a rows x cols array with gaps dx, dy.
    QList<MkAbstractGraphicsItem *> addMatrix(int rows, int cols, double dx, double dy);

    bool deduplicatio(MkMarkGraph &graph, const QLineF &line);

signals:
    void sigAddedShape(MkAbstractGraphicsItem *shapeItem);

private:
    // An item's mark object and what it was built from.
    struct MarkCacheEntry
    {
        const MkShapeBase *shape = nullptr;
        quint64 revision = 0;
        QPointF pos;
        float scaleX = 0.0f;
        float scaleY = 0.0f;
        QTransform mm2pix;
        int sort = -1;
        double tolerance = 0;
        // The graph that last took the entry.
        quint64 generation = 0;
        MkMarkObject object;
    };

    // The graph being built: its items, and what each one's entry is checked against.
    struct MarkLinesBuild
    {
        QList<MkAbstractGraphicsItem *> items;
        // The items are the whole document, so entries of items no longer
        // in it are dropped.
        bool whole = true;
        QTransform mm2pix;
        int sort = -1;
        bool sameItems = false;
        // Nothing the graph before was built from has changed so far.
        bool same = false;
        int next = 0;
        quint64 number = 0;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        double tolerance = 0;
    };

    // The entry of one item of the graph being built, made anew when its
    // shape, place or scale changed.
    void takeMarkEntry(MkAbstractGraphicsItem *graphicsItem);
    static QList<MkAbstractGraphicsItem *> documentItems(const QList<QGraphicsItem *> &items);
    void takeHeader(MkDocumentReader &reader);
    QRectF markBounds(MkAbstractGraphicsItem *item) const;

    MkGraphicsScene *graphicsScene = nullptr;
    MkItemModel *model = nullptr;
    int idCounter = 0;
    QString lastSaveProblem;
    // The items a clear still has to remove.
    bool clearing = false;
    QList<QPointer<MkAbstractGraphicsItem>> leaving;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    double markCurveTolerance = 0;
    quint64 markGeneration = 0;
    quint64 markBuilds = 0;
    QHash<const MkShapeBase *, MarkCacheEntry> markCache;
    // The last graph, sorted, the items it was built from and the entries
    // it took, in item order (entries stay where they are in the hash).
    QList<MkAbstractGraphicsItem *> lastItems;
    MkMarkGraph lastGraph;
    QVector<MarkCacheEntry *> lastTaken;
    QVector<MarkCacheEntry *> taken;
    MarkLinesBuild building;
};

#endif // MKSHAPEMANAGER_H
