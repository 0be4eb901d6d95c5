/*
 * Builds one drawing document around a view. The constructor makes the undo stack and the shape
 * manager, takes the manager's scene, gives it the stack and shows it in the view. Slots create
 * shapes through the manager and drive the view's zoom. The fit helpers derive a scale from the
 * viewport size. An attached object tree shares the manager's item model and, when there is one,
 * its selection model.
 */
#include "MkGraphicsDocument.h"
#include "ui_MkGraphicsDocument.h"

#include "MkAbstractGraphicsItem.h"
#include "MkGraphicsScene.h"
#include "MkItemModel.h"
#include "MkObjectTreeWidget.h"
#include "MkShapeManager.h"

#include <QUndoStack>

#include <cstdlib>
#include <ctime>
#include <limits>

MkGraphicsDocument::MkGraphicsDocument(QWidget *parent)
    : QFrame(parent)
    , ui(new Ui::MkGraphicsDocument)
{
    ui->setupUi(this);
    // Seeds rand, which slotCreateShape uses to scatter new shapes.
    srand(static_cast<unsigned>(clock()));
    stack = new QUndoStack(this);
    shapeManager = new MkShapeManager();
    graphicsScene = shapeManager->scene();
    graphicsScene->setUndoStack(stack);
    ui->graphicsView->setScene(graphicsScene);
}

MkGraphicsDocument::~MkGraphicsDocument()
{
    // The stack also has this frame as its QObject parent; deleting it here takes it out of the
    // children the base class would delete.
    delete stack;
    delete shapeManager;
    delete ui;
}

MkGraphicsScene *MkGraphicsDocument::scene() const
{
    return graphicsScene;
}

void MkGraphicsDocument::setScene(MkGraphicsScene *scene)
{
    graphicsScene = scene;
}

MkGraphicsView *MkGraphicsDocument::view() const
{
    return ui->graphicsView;
}

MkShapeManager *MkGraphicsDocument::itemMag() const
{
    return shapeManager;
}

MkObjectTreeWidget *MkGraphicsDocument::objectTree() const
{
    return tree;
}

QUndoStack *MkGraphicsDocument::undoStack() const
{
    return stack;
}

void MkGraphicsDocument::clear()
{
    stack->clear();
    shapeManager->clear();
}

void MkGraphicsDocument::setObjectTree(MkObjectTreeWidget *objectTree)
{
    tree = objectTree;
    // A null tree only clears the stored pointer.
    if (!tree)
        return;
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setModel(shapeManager->itemModel());
    // Only an MkItemModel supplies a selection model; with any other model the tree keeps its own
    // selection.
    if (auto *model = qobject_cast<MkItemModel *>(shapeManager->itemModel()))
        tree->setSelectionModel(model->itemSelectionModel());
}

void MkGraphicsDocument::slotCreateShape(const ShapeType &type)
{
    // rand() % 100 - 50 gives -50 to 49; for example 137 % 100 - 50 is -13.
    const int x = rand() % 100 - 50;
    const int y = rand() % 100 - 50;
    MkAbstractGraphicsItem *item = shapeManager->addShape(type, QRectF(x, y, 10, 10));
    emit shapeManager->sigAddedShape(item);
}

void MkGraphicsDocument::slotCreateShape(int type)
{
    // Only the low byte counts: 258 becomes ShapeType 2.
    slotCreateShape(static_cast<ShapeType>(static_cast<quint8>(type)));
}

void MkGraphicsDocument::slotViewZoomIn()
{
    ui->graphicsView->zoomIn();
}

void MkGraphicsDocument::slotViewZoomOut()
{
    ui->graphicsView->zoomOut();
}

void MkGraphicsDocument::slotViewResize()
{
    ui->graphicsView->centerOn(0, 0);
    ui->graphicsView->resetSize(1);
}

void MkGraphicsDocument::slotViewDisplayItem()
{
    // A lone line has no height, so only a rectangle without any extent counts
    // as nothing to fit.
    const QRectF selection = graphicsScene->getSelectionItemRect();
    fitInView(selection.isNull() ? itemsRect() : selection);
}

void MkGraphicsDocument::slotViewDisplayAll()
{
    fitInView(itemsRect());
}

QRectF MkGraphicsDocument::itemsRect() const
{
    // A default QRectF is null, and uniting with a null rectangle yields the other one, so the
    // first item sets the start.
    QRectF r;
    const QList<QGraphicsItem *> all = graphicsScene->items();
    for (QGraphicsItem *item : all) {
        // Only drawing items count, so the selection frame and its handles stay out of the union.
        if (dynamic_cast<MkAbstractGraphicsItem *>(item))
            r |= item->sceneBoundingRect();
    }
    return r;
}

void MkGraphicsDocument::fitInView(const QRectF &r)
{
    // No items means no change to the view.
    if (r.isNull())
        return;
    MkGraphicsView *view = ui->graphicsView;
    // The tighter of the two directions, so the whole rectangle fits the viewport.
    const QSize port = view->viewport()->size();
    // Viewport 800 by 600 and rectangle 200 by 100 give 4 and 6; the smaller, 4, wins and the zoom
    // is 3.6. A zero side is skipped, so a vertical line scales by its height alone.
    double scale = std::numeric_limits<double>::infinity();
    if (r.width() > 0)
        scale = port.width() / r.width();
    if (r.height() > 0)
        scale = qMin(scale, port.height() / r.height());
    if (qIsFinite(scale))
        view->resetSize(scale * 0.9);
    // Centred after the zoom, so the zoom's anchor cannot move it.
    view->centerOn(r.center());
}

void MkGraphicsDocument::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
}

void MkGraphicsDocument::keyReleaseEvent(QKeyEvent *event)
{
    QWidget::keyReleaseEvent(event);
}
