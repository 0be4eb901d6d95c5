#ifndef MKABSTRACTGRAPHICSITEM_H
#define MKABSTRACTGRAPHICSITEM_H

#include "MkDrawEngineLibGlobal.h"
#include "MkFillParam.h"
#include "MkShapeTypes.h"

#include <QGraphicsItem>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QTransform>

class MkShapeBase;
class MkGraphicsResizeItem;
class QDataStream;

// Base of every document item: a QObject and a QGraphicsItem that owns one
// shape, paints it in the colour of its pen and keeps its position inside the
// scene rectangle. Items tell the selection frame that holds them when their
// geometry changes.
class MKDRAWENGINELIB_EXPORT MkAbstractGraphicsItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
    Q_PROPERTY(QPointF pos READ pos WRITE setPos NOTIFY posChanged)
    Q_PROPERTY(MkFillParam fillParam READ getFillParam WRITE setFillParam STORED true DESIGNABLE true SCRIPTABLE true)

public:
    MkAbstractGraphicsItem();
    ~MkAbstractGraphicsItem() override;

    // Takes the shape of source, an item of the same type, keeping this item's id.
    virtual void copy(MkAbstractGraphicsItem *source) = 0;
    // Reads the shape's record and rebuilds it: readRecord(), then
    // buildShape() when the record read whole.
    bool load(QDataStream &stream);
    // Reads and checks the shape's record without drawing it; a damaged
    // record leaves the stream's status set. A document reads every record
    // before it draws any, so that a damaged one costs no drawing.
    virtual void readRecord(QDataStream &stream);
    // Draws the shape readRecord() took.
    virtual void buildShape();
    virtual QString text() const;
    virtual void setText(const QString &text);
    Q_INVOKABLE virtual void scale(double sx, double sy);
    virtual void setSize(const QSizeF &size);
    virtual QSizeF getSize() const;
    virtual void setTransformParam(const QTransform &transform);
    virtual QTransform &getTransformParam();
    virtual MkFillParam getFillParam() const;
    virtual void setFillParam(const MkFillParam &param);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

    MkShapeBase *getShapeBase() const;
    ShapeType getShapeType() const;
    void setShapeType(ShapeType type);
    MkGraphicsResizeItem *getResizeItem() const;
    // How many undo commands keep this item while it may be out of every
    // scene; the last of them to go frees it (see the editor's MkKeptItem).
    int &keepers() { return keptBy; }
    void setResizeItem(MkGraphicsResizeItem *frame);

    int getPenId() const;
    void setPenId(int penId);

    // p moved onto sceneRect where it lies outside it.
    static QPointF keptInside(const QPointF &p, const QRectF &sceneRect);

signals:
    void posChanged();
    void sizeChanged();
    void rotationChanged();
    void scaleChanged();
    // The item's text changed (set, or taken with a copied shape).
    void textChanged();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    // Replaces the owned shape (deleting the old one).
    void setShapeBase(MkShapeBase *shape);

    MkShapeBase *shapeBase = nullptr;
    QSizeF itemSize;
    ShapeType shapeType = ShapeType::None;
    QPointer<MkGraphicsResizeItem> resizeItem;
    int keptBy = 0;

private:
    Q_DISABLE_COPY(MkAbstractGraphicsItem)
};

#endif // MKABSTRACTGRAPHICSITEM_H
