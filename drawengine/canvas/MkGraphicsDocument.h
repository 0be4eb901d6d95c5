#ifndef MKGRAPHICSDOCUMENT_H
#define MKGRAPHICSDOCUMENT_H

#include "MkDrawEngineLibGlobal.h"
#include "MkShapeTypes.h"

#include <QFrame>
#include <QList>
#include <QRectF>

class MkGraphicsScene;
class MkGraphicsView;
class MkObjectTreeWidget;
class MkShapeManager;
class QGraphicsItem;
class QUndoStack;

namespace Ui {
class MkGraphicsDocument;
}

// One editable mark document: the view of its scene, its undo stack and its
// shape manager (which owns the scene and the item list). The editor page
// attaches its object tree; the mark page only displays.
class MKDRAWENGINELIB_EXPORT MkGraphicsDocument : public QFrame
{
    Q_OBJECT

public:
    explicit MkGraphicsDocument(QWidget *parent = nullptr);
    ~MkGraphicsDocument() override;

    MkGraphicsScene *scene() const;
    // Replaces only the stored pointer: the view keeps showing its scene.
    void setScene(MkGraphicsScene *scene);
    MkGraphicsView *view() const;
    MkShapeManager *itemMag() const;
    MkObjectTreeWidget *objectTree() const;
    QUndoStack *undoStack() const;

    // Empties the undo stack, then the document.
    void clear();
    // Shows the item list in the tree, selection in step with the scene.
    void setObjectTree(MkObjectTreeWidget *tree);
    // The rectangle every item takes in the scene; null without an item.
    QRectF itemsRect() const;
    // Zooms and centres the view on r, whole in the viewport.
    void fitInView(const QRectF &r);

public slots:
    // A new 10 by 10 shape at a random place near the origin; the shape
    // manager's sigAddedShape reports it (null for a type without factory).
    void slotCreateShape(const ShapeType &type);
    void slotCreateShape(int type);
    void slotViewZoomIn();
    void slotViewZoomOut();
    // Back to the origin at scale 1.
    void slotViewResize();
    // Fits the selection, or every item when nothing is selected.
    void slotViewDisplayItem();
    // Fits every item, whatever is selected.
    void slotViewDisplayAll();

signals:
    void sigDeleteItems(QList<QGraphicsItem *> items);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    Ui::MkGraphicsDocument *ui;
    QUndoStack *stack = nullptr;
    MkShapeManager *shapeManager = nullptr;
    MkGraphicsScene *graphicsScene = nullptr;
    MkObjectTreeWidget *tree = nullptr;
};

#endif // MKGRAPHICSDOCUMENT_H
