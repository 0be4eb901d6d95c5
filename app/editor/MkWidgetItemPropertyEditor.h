#ifndef MKWIDGETITEMPROPERTYEDITOR_H
#define MKWIDGETITEMPROPERTYEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

#include <QPointer>

class MkGraphics2DCodeItem;
class MkGraphicsBarCodeItem;
class MkGraphicsEllipseItem;
class MkGraphicsLineItem;
class MkGraphicsPolygonItem;
class MkGraphicsRectItem;
class MkGraphicsTextItem;
class MkGraphicsVecGraph;
class MkPixmap;

namespace Ui {
class MkWidgetItemPropertyEditor;
}

// The property panel: a frameless 800 x 480 window with the fill and the
// position-and-size editors and a page per item type, chosen by the item's
// class. The editor page owns it and shows it for a taken item.
class MkWidgetItemPropertyEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemPropertyEditor(QWidget *parent = nullptr);
    ~MkWidgetItemPropertyEditor() override;

    // Hands the item to the sub-editors and shows its type's page; taken
    // when the item is of a type with a page.
    bool setItem(MkAbstractGraphicsItem *item) override;
    void setScene(QGraphicsScene *scene) override;
    void setUndoStack(QUndoStack *stack) override;

    // Chooses the page of a type name ("text", "rect", "Ellipse", "barcode",
    // "line", "2dcode", "polygon", "vecgraph", "pixmap"); other names change
    // nothing.
    void showPage(const QString &typeName);
    // The type name of the current item, "none" for a type without a page.
    QString typeName() const;
    // Why the item cannot be marked (its code, drawing, picture or hatch),
    // shown above the pages while it lasts; empty when it can.
    QString problem() const;

signals:
    void twoDCodeCloneText(MkGraphics2DCodeItem *twoDCodeItem);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_btnClose_clicked();

private:
    void showProblem();
    // The sub-editors handed every item, scene and undo stack, in order.
    QList<MkAbstractItemPropertyEditor *> subEditors() const;
    // Runs the class tests in order; the type name of the first match, or "none".
    QString classify(MkAbstractGraphicsItem *item);
    void cloneText();

    Ui::MkWidgetItemPropertyEditor *ui;
    QString type = QStringLiteral("none");
    QPointer<MkGraphicsTextItem> textItem;
    QPointer<MkGraphicsRectItem> rectItem;
    QPointer<MkGraphicsEllipseItem> ellipseItem;
    QPointer<MkGraphicsBarCodeItem> barcodeItem;
    QPointer<MkGraphicsLineItem> lineItem;
    QPointer<MkGraphics2DCodeItem> twoDCodeItem;
    QPointer<MkGraphicsPolygonItem> polygonItem;
    QPointer<MkGraphicsVecGraph> vecGraphItem;
    QPointer<MkPixmap> pixmapItem;
    bool cloneTextConnected = false;
};

#endif // MKWIDGETITEMPROPERTYEDITOR_H
