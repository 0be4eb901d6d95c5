/*
 * Hosts a stacked widget of item pages together with the sub-editors that every item is handed.
 * setItem passes the item to each sub-editor and gets its type name from classify, which casts it
 * to each known class in turn. showPage then selects the page and, for a barcode or a line, hands
 * that page the item too. The problem label shows MkItemCheck's text for the item; it is refreshed
 * after every sub-editor edit and every change of the undo stack's index. setScene and
 * setUndoStack pass their value to every sub-editor and to the barcode and line pages.
 */
#include "MkWidgetItemPropertyEditor.h"
#include "ui_MkWidgetItemPropertyEditor.h"

#include "MkGraphics2DCodeItem.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkGraphicsEllipseItem.h"
#include "MkGraphicsLineItem.h"
#include "MkGraphicsPolygonItem.h"
#include "MkGraphicsRectItem.h"
#include "MkGraphicsTextItem.h"
#include "MkGraphicsVecGraph.h"
#include "MkItemCheck.h"
#include "MkPanelScreen.h"
#include "MkPixmap.h"

#include <QEvent>
#include <QUndoStack>

namespace {
// The values are the stacked widget's page indexes that showPage uses.
enum Page { TextPage = 0, RectPage = 1, BarcodePage = 2, LinePage = 3, TwoDCodePage = 4, PolygonPage = 5, ImagePage = 6 };

// Stores the item seen as T in the pointer; true when it is one.
template <typename T>
bool test(MkAbstractGraphicsItem *item, QPointer<T> &as)
{
    as = dynamic_cast<T *>(item);
    // dynamic_cast gives null for any other class, so a false result also leaves the pointer null.
    return as != nullptr;
}
} // namespace

MkWidgetItemPropertyEditor::MkWidgetItemPropertyEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
    , ui(new Ui::MkWidgetItemPropertyEditor)
{
    ui->setupUi(this);
    // The item's page scrolls where the screen is too small for it.
    MkPanelScreen::sizeToCurrentPage(ui->stackedWidget);
    setWindowFlags(Qt::FramelessWindowHint);
    // Over the main window, centred on a larger screen, until "Close".
    setWindowModality(Qt::ApplicationModal);
    resize(800, 480);
    // Every edit of a page may make the item buildable or not.
    const QList<MkAbstractItemPropertyEditor *> editors = findChildren<MkAbstractItemPropertyEditor *>();
    for (MkAbstractItemPropertyEditor *editor : editors)
        connect(editor, &MkAbstractItemPropertyEditor::sigItemEdited, this, &MkWidgetItemPropertyEditor::showProblem);
}

MkWidgetItemPropertyEditor::~MkWidgetItemPropertyEditor()
{
    delete ui;
}

QList<MkAbstractItemPropertyEditor *> MkWidgetItemPropertyEditor::subEditors() const
{
    // The barcode and line pages are not in this list; they get the item in showPage and get the
    // scene and stack separately.
    return {ui->fillWidget,    ui->rectWidget,    ui->textEditor2, ui->twodcodeEditor,
            ui->polygonEditor, ui->rectEditor,    ui->imageEditor};
}

bool MkWidgetItemPropertyEditor::setItem(MkAbstractGraphicsItem *item)
{
    setAccepted(false);
    ui->labelProblem->clear();
    // The base would disable the panel for null; the panel keeps its state then.
    const bool enabled = isEnabled();
    MkAbstractItemPropertyEditor::setItem(item);
    setEnabled(enabled);
    // Null is handed on too, so each sub-editor drops its old item.
    for (MkAbstractItemPropertyEditor *editor : subEditors())
        editor->setItem(item);
    if (!item)
        return false;
    setEnabled(true);
    type = classify(item);
    // A type without a page leaves the panel enabled but not accepted, with the previous page
    // still showing.
    if (type == QLatin1String("none"))
        return false;
    showPage(type);
    setAccepted(true);
    showProblem();
    return true;
}

void MkWidgetItemPropertyEditor::showProblem()
{
    ui->labelProblem->setText(MkItemCheck::currentProblem(item()));
}

QString MkWidgetItemPropertyEditor::problem() const
{
    return ui->labelProblem->text();
}

QString MkWidgetItemPropertyEditor::classify(MkAbstractGraphicsItem *item)
{
    textItem = nullptr;
    rectItem = nullptr;
    ellipseItem = nullptr;
    barcodeItem = nullptr;
    lineItem = nullptr;
    twoDCodeItem = nullptr;
    polygonItem = nullptr;
    vecGraphItem = nullptr;
    // Clearing all nine first leaves only the matching pointer set; the tests run in this order
    // and the first match wins.
    pixmapItem = nullptr;
    // A 2D code is a text item too, but not an MkGraphicsTextItem.
    if (test(item, textItem))
        return QStringLiteral("text");
    if (test(item, rectItem))
        return QStringLiteral("rect");
    if (test(item, ellipseItem))
        return QStringLiteral("Ellipse");
    if (test(item, barcodeItem))
        return QStringLiteral("barcode");
    if (test(item, lineItem))
        return QStringLiteral("line");
    if (test(item, twoDCodeItem))
        return QStringLiteral("2dcode");
    if (test(item, polygonItem))
        return QStringLiteral("polygon");
    if (test(item, vecGraphItem))
        return QStringLiteral("vecgraph");
    if (test(item, pixmapItem))
        return QStringLiteral("pixmap");
    return QStringLiteral("none");
}

void MkWidgetItemPropertyEditor::showPage(const QString &typeName)
{
    if (typeName == QLatin1String("text")) {
        ui->stackedWidget->setCurrentIndex(TextPage);
    } else if (typeName == QLatin1String("rect") || typeName == QLatin1String("Ellipse")) {
        ui->stackedWidget->setCurrentIndex(RectPage);
    } else if (typeName == QLatin1String("barcode")) {
        // The item, stack and scene are handed before updateFromItem, which loads the form from
        // them.
        ui->page_barcode->setItem(item());
        ui->page_barcode->setUndoStack(undoStack());
        ui->page_barcode->setScene(scene());
        ui->stackedWidget->setCurrentIndex(BarcodePage);
        ui->page_barcode->updateFromItem();
    } else if (typeName == QLatin1String("line")) {
        ui->page_line->setItem(item());
        ui->stackedWidget->setCurrentIndex(LinePage);
    } else if (typeName == QLatin1String("2dcode")) {
        ui->stackedWidget->setCurrentIndex(TwoDCodePage);
        // The flag keeps this to a single connection, so a clone request emits twoDCodeCloneText
        // once however often the 2D code page is shown.
        if (!cloneTextConnected) {
            cloneTextConnected = true;
            connect(ui->twodcodeEditor, &MkWidgetItem2DCodeEditor::sigCloneText, this,
                    &MkWidgetItemPropertyEditor::cloneText);
        }
    } else if (typeName == QLatin1String("polygon")) {
        ui->stackedWidget->setCurrentIndex(PolygonPage);
    } else if (typeName == QLatin1String("vecgraph") || typeName == QLatin1String("pixmap")) {
        ui->imageEditor->showTypePage(typeName);
        ui->stackedWidget->setCurrentIndex(ImagePage);
    }
}

QString MkWidgetItemPropertyEditor::typeName() const
{
    return type;
}

void MkWidgetItemPropertyEditor::cloneText()
{
    // This holds only while the panel's current item is that 2D code; once another item is
    // classified, twoDCodeItem is null.
    if (twoDCodeItem && item() == twoDCodeItem.data())
        emit twoDCodeCloneText(twoDCodeItem);
}

void MkWidgetItemPropertyEditor::setScene(QGraphicsScene *scene)
{
    MkAbstractItemPropertyEditor::setScene(scene);
    for (MkAbstractItemPropertyEditor *editor : subEditors())
        editor->setScene(scene);
    ui->page_barcode->setScene(scene);
    ui->page_line->setScene(scene);
}

void MkWidgetItemPropertyEditor::setUndoStack(QUndoStack *stack)
{
    // Undo and redo change the item as much as the pages do.
    if (undoStack() && undoStack() != stack)
        disconnect(undoStack(), nullptr, this, nullptr);
    if (stack)
        connect(stack, &QUndoStack::indexChanged, this, &MkWidgetItemPropertyEditor::showProblem,
                Qt::UniqueConnection);
    MkAbstractItemPropertyEditor::setUndoStack(stack);
    for (MkAbstractItemPropertyEditor *editor : subEditors())
        editor->setUndoStack(stack);
    // The barcode and line pages record their changes too, also for the
    // item they show before the panel is given the stack.
    ui->page_barcode->setUndoStack(stack);
    ui->page_line->setUndoStack(stack);
}

void MkWidgetItemPropertyEditor::on_btnClose_clicked()
{
    hide();
}

void MkWidgetItemPropertyEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    MkAbstractItemPropertyEditor::changeEvent(event);
}
