/*
 * Runs a mark editor page. It wires the graphics document, the shape picker, the property panel
 * and the file and picture loaders together, opens and saves document files, imports pictures and
 * drawings, and turns button clicks into undo commands on the document's stack. Opening reads
 * small files at once and large ones through a loader, then passes the bytes to a builder. The
 * builder either finishes at once or builds in slices under a window-modal progress dialog, and
 * only that dialog's bar takes the values. Unsaved state is the undo stack's clean flag plus
 * changedBesideStack, which records pen choices and cleared histories that the stack does not
 * hold. Many queries and saves first call finishEditing, so the sliced undo helper is finished
 * before the scene is read.
 */
#include "MkWidgetEditor.h"

#include <QSignalBlocker>
#include "ui_MkWidgetEditor.h"

#include "MkCoord.h"
#include "MkDeviceTextFollower.h"
#include "MkDocumentBuilder.h"
#include "MkDocumentFile.h"
#include "MkDocumentLoader.h"
#include "MkFileDialogs.h"
#include "MkGraphics2DCodeItem.h"
#include "MkGraphicsDocument.h"
#include "MkItemHandOver.h"
#include "MkGraphicsResizeHandle.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkGraphicsView.h"
#include "MkItemPropertyEditorManager.h"
#include "MkLogging.h"
#include "MkPixmapFactory.h"
#include "MkPermissionTable.h"
#include "MkPixmapLoader.h"
#include "MkRights.h"
#include "MkSaveQuestion.h"
#include "MkSceneRestack.h"
#include "MkSettingsManager.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkSlicedUndo.h"
#include "MkTextShapeBase.h"
#include "MkVariantText.h"
#include "MkVecGraph.h"
#include "MkVecGraphItemFactory.h"
#include "MkWidgetGeometricItem.h"
#include "MkWidgetItemPropertyEditor.h"
#include "MkWidgetMatrix.h"
#include "undocommand/MkAddCommand.h"
#include "undocommand/MkCopyCommand.h"
#include "undocommand/MkDeleteCommand.h"
#include "undocommand/MkFillCommand.h"
#include "undocommand/MkMatrixCommand.h"
#include "undocommand/MkMirrorCommand.h"
#include "undocommand/MkRotateCommand.h"
#include "undocommand/MkRoundCommand.h"
#include "undocommand/MkUndoMacro.h"

#include <QButtonGroup>
#include <QDataStream>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsSceneMouseEvent>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainterPath>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <QUndoStack>

MK_LOGGING_CATEGORY(MkWidgetEditor)

namespace {
// Indices of ui->stackedWidget's pages, used with setCurrentIndex, so they must follow the page
// order of the form.
enum RightPage { ToolsPage = 0, ObjectListPage = 1, PensPage = 2 };

// A mark file larger than this is read beside the page.
const qint64 readBesideThePage = 4 * 1024 * 1024;
// A document of more items than this, or read beside the page, is built in
// slices while its progress shows.
const qint64 buildAtOnce = 2000;

// A progress dialog's bar. Values go to the bar: the window-modal dialog's
// own setValue runs the event loop, and with it whatever may close it.
QProgressBar *barOf(QProgressDialog *dialog)
{
    // findChild returns the bar that readingProgress installs with setBar. A null dialog gives a
    // null bar, which showBuilding tests for.
    return dialog ? dialog->findChild<QProgressBar *>() : nullptr;
}

// The pen lists hold "1" to "16"; other pens show at the nearest end.
int penIndex(int pen)
{
    // Worked values: pen 0 gives index 0 (shown as "1"), pen 5 gives index 4, and pen 20 gives
    // index 15 (shown as "16").
    return qBound(1, pen, 16) - 1;
}
} // namespace

MkWidgetEditor::MkWidgetEditor(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetEditor)
{
    // Must run first, because every later step reaches ui->doc, the pen lists or the right-hand
    // widget that setupUi creates.
    ui->setupUi(this);
    ui->labelpen->hide();
    ui->cbbPens->hide();
    // Runs after setupUi, because it walks the children of ui->rightWidget.
    setButtonStyle();

    MkGraphicsDocument *doc = ui->doc;
    // The picker has no parent and is deleted by the destructor. Its buttons pass a shape type id
    // to the document, which creates that shape.
    picker = new MkWidgetGeometricItem;
    connect(picker, &MkWidgetGeometricItem::sigButtonClick, doc,
            static_cast<void (MkGraphicsDocument::*)(int)>(&MkGraphicsDocument::slotCreateShape));

    // The panel is parentless too, and the destructor deletes it. A 2D code's request to clone its
    // text becomes a new text item through cloneText.
    panel = new MkWidgetItemPropertyEditor;
    connect(panel, &MkWidgetItemPropertyEditor::twoDCodeCloneText, this, &MkWidgetEditor::cloneText);

    doc->setObjectTree(ui->treeView);
    job.setObjectList(doc->itemMag()->itemModel());
    // A large document paints in bands, whatever brought its items.
    QAbstractItemModel *rows = doc->itemMag()->itemModel();
    // Recomputes band painting from the model's row count after every insert, removal or reset,
    // such as after takeAll, a delete or a clear.
    const auto bands = [rows, doc] { doc->view()->setPaintBandsFor(rows->rowCount()); };
    connect(rows, &QAbstractItemModel::rowsInserted, this, bands);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, bands);
    connect(rows, &QAbstractItemModel::modelReset, this, bands);
    // When the document reports deleted items, the property editor is left with no item.
    connect(doc, &MkGraphicsDocument::sigDeleteItems, this, [this] { editorManager->setEditorItem(nullptr); });

    connect(doc->scene(), &QGraphicsScene::selectionChanged, this, &MkWidgetEditor::sceneSelectChange);
    // Texts fed by devices show what their next mark takes as values come.
    new MkDeviceTextFollower(doc->scene(), this);
    // Lets eventFilter below swallow scene events while the Transform right is missing.
    doc->scene()->installEventFilter(this);
    connect(doc->view(), &MkGraphicsView::sigOnItemDouble, this, &MkWidgetEditor::showItemPen);
    // Each shape the manager adds gets an MkAddCommand through addedShape, so it becomes one undo
    // step.
    connect(doc->itemMag(), &MkShapeManager::sigAddedShape, this, &MkWidgetEditor::addedShape);
    // Pictures and drawings reach the same creation slot, carrying the shape type as the int.
    connect(this, &MkWidgetEditor::sigCreatePixmap, doc,
            static_cast<void (MkGraphicsDocument::*)(int)>(&MkGraphicsDocument::slotCreateShape));

    // Wraps the document's undo stack. Undo, redo, deletion and finishEditing all go through it,
    // and the destructor deletes it first.
    sliced = new MkSlicedUndo(doc->undoStack(), this, this);

    editorManager = new MkItemPropertyEditorManager(this);
    editorManager->addEditor(panel);

    pictureLoader = new MkPixmapLoader(this);
    connect(pictureLoader, &MkPixmapLoader::loaded, this, &MkWidgetEditor::pictureLoaded);
    documentLoader = new MkDocumentLoader(this);
    connect(documentLoader, &MkDocumentLoader::loaded, this, &MkWidgetEditor::documentRead);
    documentBuilder = new MkDocumentBuilder(this);
    connect(documentBuilder, &MkDocumentBuilder::progress, this, &MkWidgetEditor::showBuilding);
    connect(documentBuilder, &MkDocumentBuilder::ready, this, &MkWidgetEditor::documentReady);
    connect(documentBuilder, &MkDocumentBuilder::built, this, &MkWidgetEditor::documentBuilt);
    // A failed build closes its progress dialog before the warning box shows, so the box does not
    // sit under a progress dialog that is still live.
    connect(documentBuilder, &MkDocumentBuilder::failed, this, [this](const QString &, const QString &error) {
        closeDocumentProgress();
        notOpened(error);
    });

    // Each button's id is its shape type, and buttonClicked(int) passes that id straight to
    // slotCreateShape. This is why on_btnBarCode_clicked needs no body.
    shapeButtons = new QButtonGroup;
    shapeButtons->addButton(ui->btnText, int(ShapeType::Text));
    shapeButtons->addButton(ui->btnQRCode, int(ShapeType::QRCode));
    shapeButtons->addButton(ui->btnBarCode, int(ShapeType::BarCode));
    connect(shapeButtons, static_cast<void (QButtonGroup::*)(int)>(&QButtonGroup::buttonClicked), doc,
            static_cast<void (MkGraphicsDocument::*)(int)>(&MkGraphicsDocument::slotCreateShape));

    // Both lists hold pens 1 to 16 in order, so index i always means pen i + 1. penIndex, showPen
    // and the pen slots rely on this.
    for (int pen = 1; pen <= 16; ++pen) {
        ui->cbbPens->addItem(QString::number(pen));
        ui->cbbPens2->addItem(QString::number(pen));
    }
    qCDebug(lcMk) << "Scene size" << doc->scene()->sceneRect();
}

MkWidgetEditor::~MkWidgetEditor()
{
    // A picture still being read is waited for; its item is not made. So
    // is a document, and a deletion.
    delete sliced;
    delete pictureLoader;
    delete documentLoader;
    delete documentBuilder;
    // The document and its scene are child widgets and outlive this body. Disconnecting here stops
    // sceneSelectChange from reaching editorManager and panel once they are deleted below.
    disconnect(ui->doc->scene(), &QGraphicsScene::selectionChanged, this, &MkWidgetEditor::sceneSelectChange);
    // eventFilter reads ui, which is deleted two lines below, so the filter must go first.
    ui->doc->scene()->removeEventFilter(this);
    delete shapeButtons;
    delete ui;
    // picker and panel have no parent, so nothing else deletes them.
    delete picker;
    delete panel;
    delete editorManager;
}

void MkWidgetEditor::setMainWindow(QWidget *value)
{
    // Used as the parent of the file dialogs.
    window = value;
}

QWidget *MkWidgetEditor::mainWindow() const
{
    return window;
}

MkGraphicsDocument *MkWidgetEditor::document() const
{
    return ui->doc;
}

MkWidgetItemPropertyEditor *MkWidgetEditor::propertyEditor() const
{
    return panel;
}

MkWidgetGeometricItem *MkWidgetEditor::shapePicker() const
{
    return picker;
}

QString MkWidgetEditor::currentFilePath() const
{
    return currentPath;
}

MkJobFile &MkWidgetEditor::jobFile()
{
    return job;
}

void MkWidgetEditor::setButtonStyle()
{
    // $name$ becomes the button's object name, with every "btn" removed and the rest lowercased.
    // Example: btnUndo becomes "undo", which gives :/image/undo.png, undo_3 on hover, undo_4 when
    // pressed and undo_2 when disabled.
    const QString style = QStringLiteral(
        "QPushButton{border-image: url(:/image/$name$.png);}QPushButton::hover{border-image: "
        "url(:/image/$name$_3.png);}QPushButton:pressed{border-image: url(:/image/$name$_4.png);}"
        "QPushButton::disabled{border-image: url(:/image/$name$_2.png);}");
    // children() lists only direct children, so buttons nested in inner layouts' widgets keep
    // their own style.
    const QObjectList children = ui->rightWidget->children();
    for (QObject *child : children) {
        if (auto *button = qobject_cast<QPushButton *>(child)) {
            QString name = button->objectName();
            name.remove(QStringLiteral("btn"), Qt::CaseSensitive);
            button->setStyleSheet(QString(style).replace(QStringLiteral("$name$"), name.toLower()));
        } else if (auto *combo = qobject_cast<QComboBox *>(child)) {
            // Each combo box gets a QListView owned by the combo as its popup view.
            combo->setView(new QListView(combo));
        }
    }
}

bool MkWidgetEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Without "Transform" the selection is neither dragged, resized nor
    // aligned on the canvas.
    if (watched == ui->doc->scene() && !MkRights::allows(QLatin1String(MkPermissionTable::Transform))) {
        // The canvas context menu is swallowed entirely.
        if (event->type() == QEvent::GraphicsSceneContextMenu)
            return true;
        if (event->type() == QEvent::GraphicsSceneMousePress) {
            const auto *press = static_cast<QGraphicsSceneMouseEvent *>(event);
            // Takes the topmost item under the press. Only presses on the resize frame or its
            // handles are swallowed, so plain selecting by click still works.
            const QGraphicsItem *item = ui->doc->scene()->itemAt(press->scenePos(), ui->doc->view()->transform());
            if (item && (item->type() == MkGraphicsResizeItem::Type || item->type() == MkGraphicsResizeHandle::Type))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void MkWidgetEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Returns without calling the base class, because the retranslation is all this event
        // needs.
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}

// Files -----------------------------------------------------------------

void MkWidgetEditor::setCurrentPath(const QString &path)
{
    // An empty path, meaning no file, also makes the job file forget what it holds.
    if (path.isEmpty())
        job.forget();
    currentPath = path;
    // Emitted on every call, even when the path is unchanged.
    emit sigFilePathChanged(path);
}

void MkWidgetEditor::markSaved()
{
    ui->doc->undoStack()->setClean();
    changedBesideStack = false;
}

void MkWidgetEditor::markChanged()
{
    changedBesideStack = true;
}

bool MkWidgetEditor::hasUnsavedChanges() const
{
    finishEditing();
    // Three cases count as unsaved: changes outside the stack, a stack that is not clean, or a
    // document with no file that holds items. Example: a new page with one item and a clean stack
    // still asks before it is replaced. isEmpty, which walks every item, runs only when the path
    // is empty.
    return changedBesideStack || !ui->doc->undoStack()->isClean() || (currentPath.isEmpty() && !isEmpty());
}

void MkWidgetEditor::clearDocument()
{
    // Finishes pending sliced work, then drops the selection and the editor's item, before the
    // items themselves go.
    finishEditing();
    ui->doc->scene()->clearSelection();
    editorManager->setEditorItem(nullptr);
    ui->doc->clear();
    changedBesideStack = false;
    ui->doc->update();
}

bool MkWidgetEditor::mayReplaceDocument(const QString &question)
{
    // A saved document goes at once; one with changes only when the
    // operator says so, or once they are saved (by a login that may save).
    if (!hasUnsavedChanges())
        return true;
    // Without the SaveFile right, the Save choice is given empty text.
    const QString save = MkRights::allows(QLatin1String(MkPermissionTable::SaveFile)) ? tr("Save") : QString();
    switch (MkSaveQuestion::ask(question, save, tr("Don't save"), tr("Cancel"))) {
    case MkSaveQuestion::Save:
        // The result is whether the save succeeded. Cancelling the save dialog gives false, so the
        // current document stays.
        return saveDocument();
    case MkSaveQuestion::Discard:
        return true;
    case MkSaveQuestion::Cancel:
        break;
    }
    return false;
}

void MkWidgetEditor::on_btnNewFile_clicked()
{
    if (!mayReplaceDocument(tr("Save the changes to this document before starting a new one?")))
        return;
    // The path is cleared before the items, so the job file forgets its file first.
    setCurrentPath(QString());
    clearDocument();
}

void MkWidgetEditor::on_btnOpenFile_clicked()
{
    openInstead(MkFileDialogs::getOpenMarkFileName(window));
}

void MkWidgetEditor::on_btnFileManager_clicked()
{
    openInstead(MkFileDialogs::getFileManagerFileName(window));
}

void MkWidgetEditor::openInstead(const QString &path)
{
    // An empty path, from a cancelled dialog, asks no question.
    if (path.isEmpty() || !mayReplaceDocument(tr("Save the changes to this document before opening another one?")))
        return;
    open(path);
}

void MkWidgetEditor::open(const QString &path)
{
    // A second open while a read or build is running is ignored.
    if (path.isEmpty() || documentLoader->isBusy() || documentBuilder->isBusy())
        return;
    qint64 size = 0;
    QString error;
    if (!MkDocumentFile::measure(path, &size, &error)) {
        notOpened(error);
        return;
    }
    // Files up to 4 MiB are read here synchronously and built at once.
    if (size <= readBesideThePage) {
        QByteArray bytes;
        if (!MkDocumentFile::readAll(path, &bytes, &error))
            notOpened(error);
        else
            build(path, bytes);
        return;
    }
    // Larger files are read by the loader. The size shown is rounded up to whole MB: 4,194,305
    // bytes shows as 5 MB.
    documentLoader->start(path);
    const qint64 megabyte = 1024 * 1024;
    documentProgress = readingProgress(tr("Open File"),
                                       tr("Reading %1 (%2 MB)...")
                                           .arg(QFileInfo(path).fileName())
                                           .arg((size + megabyte - 1) / megabyte),
                                       100);
    // Progress goes to the bar and not to the dialog, because the dialog's own setValue would run
    // the event loop.
    connect(documentLoader, &MkDocumentLoader::progress, barOf(documentProgress), &QProgressBar::setValue);
    // Cancel stops the loader, and readingProgress also has the dialog delete itself later.
    connect(documentProgress, &QProgressDialog::canceled, documentLoader, &MkDocumentLoader::cancel);
}

void MkWidgetEditor::build(const QString &path, const QByteArray &bytes)
{
    // The job file sees the bytes first, and the builder then takes the device frames the job file
    // offers to read back.
    job.reading(path, bytes);
    documentBuilder->setDeviceFrames(job.framesToReadBack());
    QString error;
    // A build that cannot start is reported, and the current document stays untouched.
    if (!documentBuilder->start(path, bytes, &error)) {
        notOpened(error);
        return;
    }
    // Both limits must hold. For example, 1500 items in 3 MB builds at once, while 2500 items, or
    // any file over 4 MiB, builds in slices. An unknown count is negative and passes the first
    // test, so then only the byte size decides.
    if (documentBuilder->itemCount() <= buildAtOnce && bytes.size() <= readBesideThePage) {
        takeAtOnce(*documentBuilder, path);
        return;
    }
    // The count is known once the head is read, which long stored queues delay.
    const QString name = QFileInfo(path).fileName();
    documentProgress = readingProgress(tr("Open File"),
                                       documentBuilder->itemCount() < 0
                                           ? tr("Building %1...").arg(name)
                                           : tr("Building %1 (%2 items)...").arg(name).arg(documentBuilder->itemCount()),
                                       100);
    connect(documentProgress, &QProgressDialog::canceled, documentBuilder, &MkDocumentBuilder::cancel);
    // From here, the builder's progress, ready, built and failed signals drive the rest.
    documentBuilder->buildInSlices();
}

QProgressDialog *MkWidgetEditor::readingProgress(const QString &title, const QString &text, int maximum)
{
    // Shown only when the reading takes a while; the page stays live.
    auto *progress = new QProgressDialog(text, tr("Cancel"), 0, maximum, this);
    // The installed bar is the one barOf later finds.
    progress->setBar(new QProgressBar);
    progress->setRange(0, maximum);
    progress->setWindowTitle(title);
    progress->setWindowModality(Qt::WindowModal);
    // Reaching the maximum neither hides nor resets the dialog. Only closeDocumentProgress and
    // pictureLoaded end it.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // Its bar takes the values, so the dialog shows itself by time; the
    // timer is its child, so that closing it stops the showing too.
    progress->setMinimumDuration(300);
    // Single-shot, it shows the dialog after 300 ms if the dialog still exists by then.
    auto *showing = new QTimer(progress);
    showing->setSingleShot(true);
    connect(showing, &QTimer::timeout, progress, &QWidget::show);
    showing->start(300);
    connect(progress, &QProgressDialog::canceled, progress, &QObject::deleteLater);
    return progress;
}

void MkWidgetEditor::documentReady(const QString &)
{
    // Read and drawn whole: the open document goes, and until every item
    // of the new one is in, the page holds no file that a save could write
    // over. Both in slices.
    finishEditing();
    // From here the old document is being replaced, so Cancel is no longer offered.
    if (documentProgress)
        documentProgress->setCancelButton(nullptr);
    ui->doc->scene()->clearSelection();
    editorManager->setEditorItem(nullptr);
    // The old document's undo history goes with it, so the new document starts unchanged.
    ui->doc->undoStack()->clear();
    changedBesideStack = false;
    setCurrentPath(QString());
    // Neither the canvas nor the list paints a document half in.
    ui->doc->view()->viewport()->setUpdatesEnabled(false);
    ui->treeView->setUpdatesEnabled(false);
    // The manager's items are swapped in slices. The updates switched off above come back in
    // documentBuilt.
    documentBuilder->replaceInSlices(ui->doc->itemMag());
}

void MkWidgetEditor::showBuilding(int percent)
{
    // A percent that arrives with no dialog open is dropped.
    if (QProgressBar *bar = barOf(documentProgress))
        bar->setValue(percent);
}

void MkWidgetEditor::closeDocumentProgress()
{
    // Later: this may run inside one of the dialog's own slots. Until then
    // nothing shows it again: a refusal that comes before it showed is
    // then alone on the screen, its box's own event loop running.
    if (documentProgress) {
        // Stopping the show timer keeps a pending 300 ms show from bringing the hidden dialog
        // back.
        for (QTimer *timer : documentProgress->findChildren<QTimer *>())
            timer->stop();
        documentProgress->hide();
        documentProgress->deleteLater();
    }
    // Cleared in every case, so later progress finds no bar and a later build makes its own
    // dialog.
    documentProgress = nullptr;
}

void MkWidgetEditor::documentBuilt(const QString &path)
{
    closeDocumentProgress();
    // Painting resumes only once every item is in, with one full update.
    ui->doc->view()->viewport()->setUpdatesEnabled(true);
    ui->treeView->setUpdatesEnabled(true);
    ui->doc->update();
    // The job file learns the built items, the builder's records and the frames it read back,
    // before the path is set.
    job.opened(path, ui->doc->itemMag()->storedItems(), documentBuilder->records(),
               documentBuilder->framesReadBack());
    setCurrentPath(path);
}

void MkWidgetEditor::documentRead(const QString &path, const QByteArray &bytes, const QString &error)
{
    closeDocumentProgress();
    QString reason;
    // A loader error is reported through cannotRead, which adds the file to the reason.
    if (!error.isEmpty())
        notOpened(MkDocumentFile::cannotRead(path, error));
    else if (bytes.size() > MkDocumentFile::MaxBytes && !MkDocumentFile::measure(path, nullptr, &reason))
        notOpened(reason);
    else
        build(path, bytes);
}

void MkWidgetEditor::notOpened(const QString &error)
{
    qCWarning(lcMk) << "not opened:" << error;
    // The box has no parent, so it does not depend on the editor's window.
    QMessageBox::warning(nullptr, tr("Open File"), tr("The file was not opened: %1.").arg(error));
}

// A synchronous open with a local builder: no size limit, no progress and no question about
// unsaved changes. It returns whether the document was replaced.
bool MkWidgetEditor::loadFile(const QString &path)
{
    QByteArray bytes;
    QString error;
    MkDocumentBuilder builder;
    if (!MkDocumentFile::readAll(path, &bytes, &error)) {
        notOpened(error);
        return false;
    }
    job.reading(path, bytes);
    builder.setDeviceFrames(job.framesToReadBack());
    if (!builder.start(path, bytes, &error)) {
        notOpened(error);
        return false;
    }
    return takeAtOnce(builder, path);
}

bool MkWidgetEditor::takeAtOnce(MkDocumentBuilder &builder, const QString &path)
{
    QString error;
    // The build finishes before anything is cleared, so a file that fails leaves the current
    // document in place.
    if (!builder.finish(&error)) {
        notOpened(error);
        return false;
    }
    clearDocument();
    // The manager takes every built item. The model signals then reset band painting.
    builder.takeAll(ui->doc->itemMag());
    job.opened(path, ui->doc->itemMag()->storedItems(), builder.records(), builder.framesReadBack());
    setCurrentPath(path);
    return true;
}

void MkWidgetEditor::on_btnSaveFile_clicked()
{
    saveDocument();
}

bool MkWidgetEditor::saveDocument()
{
    const QString target = saveTarget();
    // An empty target, from a cancelled dialog, returns false without saving.
    return !target.isEmpty() && saveTo(target);
}

QString MkWidgetEditor::saveTarget()
{
    const QString target = currentPath.isEmpty() ? MkFileDialogs::getSaveFileName(window) : currentPath;
    // A chosen name, or the current path, always gets the document suffix.
    return target.isEmpty() ? QString() : MkDocumentFile::withSuffix(target);
}

void MkWidgetEditor::on_btnAsSaveFile_clicked()
{
    // Its own file is no other file: choosing it asks nothing.
    const QString answer = MkFileDialogs::getSaveAsFileName(window, currentPath);
    if (!answer.isEmpty())
        saveTo(MkDocumentFile::withSuffix(answer));
}

MkJobFile::Problem MkWidgetEditor::savefile()
{
    finishEditing();
    // Writes to the job's own file and returns a Problem that tests true when the save failed.
    const MkJobFile::Problem problem = job.saveInPlace(*ui->doc->itemMag(), ui->doc->itemMag()->storedItems());
    if (problem)
        qCWarning(lcMk) << "not saved:" << problem.text();
    else if (!currentPath.isEmpty())
        markSaved();
    return problem;
}

bool MkWidgetEditor::saveTo(const QString &target)
{
    finishEditing();
    QString error;
    // A failed save is reported and leaves the saved state as it was.
    if (!job.save(*ui->doc->itemMag(), ui->doc->itemMag()->storedItems(), target, &error)) {
        tellNotSaved(error);
        return false;
    }
    // Marks the stack clean and adopts the target as the current file.
    savedTo(target);
    return true;
}

void MkWidgetEditor::savedTo(const QString &path)
{
    markSaved();
    setCurrentPath(path);
}

void MkWidgetEditor::tellNotSaved(const QString &reason)
{
    qCWarning(lcMk) << "not saved:" << reason;
    QMessageBox::warning(nullptr, tr("Save"), tr("The file was not saved: %1.").arg(reason));
}

void MkWidgetEditor::on_btnImage_clicked()
{
    // Pictures go to importPicture, and .plt files go to importDrawing.
    static const QStringList filters = {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.bmp"),
                                        QStringLiteral("*.jpeg"), QStringLiteral("*.gif"), QStringLiteral("*.pbm"),
                                        QStringLiteral("*.plt")};
    const QString path = MkFileDialogs::getOpenFileName(filters, window);
    if (path.isEmpty())
        return;
    // The comparison is case-sensitive, so a file ending in ".PLT" goes to importPicture.
    if (QFileInfo(path).suffix() == QLatin1String("plt"))
        importDrawing(path);
    else
        importPicture(path);
}

void MkWidgetEditor::importDrawing(const QString &path)
{
    // A drawing that yields nothing would only show "null"; one refused
    // says why.
    QPainterPath drawing;
    QString error;
    if (!MkVecGraph::loadPlt(drawing, path, &error)) {
        QMessageBox::warning(nullptr, tr("Picture"),
                             tr("The drawing %1 cannot be used.").arg(QDir::toNativeSeparators(path))
                                     + QStringLiteral("\n") + error);
        return;
    }
    // The drawing joins the document, which stays the same file.
    MkVecGraphItemFactory::getInstance()->setPath(path);
    emit sigCreatePixmap(int(ShapeType::VecGraph));
}

void MkWidgetEditor::importPicture(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    MkPixmapReader::Header header;
    // A second picture while one is being read is ignored without a message.
    if (pictureLoader->isBusy())
        return;
    // start fills the header. An unreadable header says the file cannot be read, and a readable
    // one means the picture is too large once decoded. Decoded bytes round up to whole MB:
    // 10,485,761 bytes shows as 11.
    if (!pictureLoader->start(path, &header)) {
        if (!header.readable) {
            qCWarning(lcMk) << path << "not read:" << header.error;
            QMessageBox::warning(nullptr, tr("Picture"), tr("The picture %1 cannot be read.").arg(path));
        } else {
            qCWarning(lcMk) << path << "refused:" << header.size << "pixels," << header.decodedBytes << "bytes decoded";
            const qint64 megabyte = 1024 * 1024;
            QMessageBox::warning(nullptr, tr("Picture"),
                                 tr("The picture %1 is %2 x %3 pixels: it would take %4 MB once read, "
                                    "more than the %5 MB a picture may take.")
                                         .arg(name)
                                         .arg(header.size.width())
                                         .arg(header.size.height())
                                         .arg((header.decodedBytes + megabyte - 1) / megabyte)
                                         .arg(MkPixmapReader::MaxDecodedBytes / megabyte));
        }
        return;
    }
    // A range of 0 to 0 makes the bar a busy indicator, because picture reading reports no
    // progress.
    pictureProgress = readingProgress(tr("Picture"),
                                      tr("Reading the picture %1 (%2 x %3 pixels)...")
                                          .arg(name)
                                          .arg(header.size.width())
                                          .arg(header.size.height()),
                                      0);
    connect(pictureProgress, &QProgressDialog::canceled, pictureLoader, &MkPixmapLoader::cancel);
}

void MkWidgetEditor::pictureLoaded(const QString &path, const MkPixmapPicture &picture, const QString &error)
{
    // The progress dialog goes whether or not the read succeeded.
    delete pictureProgress;
    if (picture.isNull()) {
        qCWarning(lcMk) << path << "not read:" << error;
        QMessageBox::warning(nullptr, tr("Picture"), tr("The picture %1 cannot be read.").arg(path));
        return;
    }
    // The factory holds the picture for the shape that sigCreatePixmap asks the document to
    // create.
    MkPixmapFactory::getInstance()->setPicture(picture);
    emit sigCreatePixmap(int(ShapeType::Pixmap));
}

// Items and selection ---------------------------------------------------

QList<MkAbstractGraphicsItem *> MkWidgetEditor::selectedItems() const
{
    // Only MkAbstractGraphicsItem instances count. Other selected graphics items are left out, so
    // the result can be shorter than selectedCount.
    QList<MkAbstractGraphicsItem *> items;
    const QList<QGraphicsItem *> selected = ui->doc->scene()->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
            items.append(graphicsItem);
    }
    return items;
}

void MkWidgetEditor::sceneSelectChange()
{
    MkGraphicsDocument *doc = ui->doc;
    // The frame's list, read once for every listener.
    const QList<QGraphicsItem *> selected = doc->scene()->selection();
    editorManager->setItems(selected);
    // The panel is given the stack and scene on each change.
    panel->setUndoStack(doc->undoStack());
    panel->setScene(doc->scene());
    if (selected.size() == 1) {
        if (auto *item = dynamic_cast<MkAbstractGraphicsItem *>(selected.first())) {
            // Showing a pen writes nothing: a pen outside the lists stays as it is.
            const int index = penIndex(item->getPenId());
            // Without these blockers, setting the index would fire the currentTextChanged slots
            // and write the pen back to the selection.
            const QSignalBlocker blockPens(ui->cbbPens);
            const QSignalBlocker blockPens2(ui->cbbPens2);
            ui->cbbPens->setCurrentIndex(index);
            ui->cbbPens2->setCurrentIndex(index);
        }
    }
    // True only when exactly one item is selected.
    emit sigSelectItem(selected.size() == 1);
    // Any selection change leaves the pens page, because it showed the previous item's pen.
    if (ui->stackedWidget->currentIndex() == PensPage)
        ui->stackedWidget->setCurrentIndex(ToolsPage);
}

void MkWidgetEditor::addedShape(MkAbstractGraphicsItem *item)
{
    if (!item)
        return;
    MkGraphicsDocument *doc = ui->doc;
    // An item without a shape base gets id -1.
    const int id = item->getShapeBase() ? item->getShapeBase()->getId() : -1;
    QAbstractItemModel *model = doc->itemMag()->itemModel();
    // The command gets the model's last row. Example: with 5 rows, it gets row 4.
    doc->undoStack()->push(new MkAddCommand(item, doc->scene(), model, id, model->rowCount() - 1));
}

void MkWidgetEditor::cloneText(MkGraphics2DCodeItem *code)
{
    if (!code)
        return;
    // The new text starts as a 10 by 10 box at the scene origin.
    MkAbstractGraphicsItem *text = ui->doc->itemMag()->addShape(ShapeType::Text, QRectF(0, 0, 10, 10));
    auto *target = text ? dynamic_cast<MkTextShapeBase *>(text->getShapeBase()) : nullptr;
    auto *source = dynamic_cast<MkTextShapeBase *>(code->getShapeBase());
    if (!target || !source)
        return;
    target->setFixedText(source->getFixedText());
    // Through the item, so that its extent and the object list follow.
    text->setText(source->text());
    // Variant text is copied only when the source has it enabled.
    target->setEnableVariantText(source->isEnableVariantText());
    if (target->isEnableVariantText())
        target->cloneVariantText(source->getVarTxt());
    text->update();
    // One undo step, as a text made by the Text button.
    addedShape(text);
}

void MkWidgetEditor::restoreItems(const QList<MkAbstractGraphicsItem *> &items, MkItemHandOver::Order order)
{
    // All at once, so that the page shows the job whole; the scene takes
    // them unindexed and builds its index once, when first asked for, and
    // the view paints a large job in bands.
    finishEditing();
    MkItemHandOver::moveAtOnce(items, ui->doc->scene(), order);
}

void MkWidgetEditor::finishEditing() const
{
    // sliced is null until the constructor creates it.
    if (sliced)
        sliced->finish();
}

QList<MkAbstractGraphicsItem *> MkWidgetEditor::itemList() const
{
    finishEditing();
    QList<MkAbstractGraphicsItem *> items;
    // Stacked as they are also while the scene has no index.
    const QList<QGraphicsItem *> all = MkSceneRestack::stack(ui->doc->scene());
    items.reserve(all.size());
    // Walks from the stack's end back to its start, so the list runs in reverse of
    // MkSceneRestack::stack's order.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(*it))
            items.append(graphicsItem);
    }
    return items;
}

bool MkWidgetEditor::isEmpty() const
{
    return itemList().isEmpty();
}

int MkWidgetEditor::selectedCount() const
{
    return ui->doc->scene()->selectedItems().size();
}

void MkWidgetEditor::editItem()
{
    const QList<MkAbstractGraphicsItem *> items = selectedItems();
    // Both counts must be 1, so a single selection that is not an MkAbstractGraphicsItem opens
    // nothing.
    if (items.size() != 1 || selectedCount() != 1)
        return;
    // The panel shows only when it accepts the item.
    if (panel->setItem(items.first()))
        panel->show();
}

void MkWidgetEditor::clearUndoStack()
{
    finishEditing();
    // Clearing leaves a QUndoStack clean. Recording the changes first keeps them from looking
    // saved.
    if (!ui->doc->undoStack()->isClean())
        markChanged();
    ui->doc->undoStack()->clear();
}

void MkWidgetEditor::workSizeChange()
{
    const int size = MkSettingsManager::getInstance()->getGalvoParam()->getWorkSize();
    // The work area is centred on the origin. A size of 100 gives (-50, -50, 100, 100). A size of
    // 101 also starts at -50, so its odd unit falls right and below.
    ui->doc->view()->setWorkArea(QRect(-(size / 2), -(size / 2), size, size));
    MkCoord::getInstance()->setDistance(size * 1000.0);
}

// Right-hand panel ------------------------------------------------------

void MkWidgetEditor::displayObjectItem(bool isDisplay)
{
    // Switches between the object list and the tools page.
    ui->stackedWidget->setCurrentIndex(isDisplay ? ObjectListPage : ToolsPage);
}

void MkWidgetEditor::displayPropertyItem(bool show)
{
    if (!show) {
        ui->stackedWidget->setCurrentIndex(ToolsPage);
        return;
    }
    const QList<MkAbstractGraphicsItem *> items = selectedItems();
    // Needs exactly one selected item, by both counts, to open the pens page.
    if (items.size() != 1 || selectedCount() != 1)
        return;
    ui->stackedWidget->setCurrentIndex(PensPage);
    const int index = penIndex(items.first()->getPenId());
    {
        // Blocked so that showing the pen does not write it to the item.
        const QSignalBlocker blockPens2(ui->cbbPens2);
        ui->cbbPens2->setCurrentIndex(index);
    }
    // Loads the parameters of the shown pen, which is clamped to the lists.
    showPen(index + 1);
}

void MkWidgetEditor::showItemPen(MkAbstractGraphicsItem *item)
{
    if (!item)
        return;
    ui->stackedWidget->setCurrentIndex(PensPage);
    const int index = penIndex(item->getPenId());
    {
        const QSignalBlocker blockPens2(ui->cbbPens2);
        ui->cbbPens2->setCurrentIndex(index);
    }
    showPen(index + 1);
    // The parameter widget also goes back to its first tab.
    ui->penParamWidget->resetTab();
}

void MkWidgetEditor::showPen(int pen)
{
    // A pen outside 1 to 16 loads the nearest end.
    ui->penParamWidget->loadPen(qBound(1, pen, 16));
}

// Edit actions ----------------------------------------------------------

void MkWidgetEditor::moveSelection(double dx, double dy)
{
    MkGraphicsResizeItem *frame = ui->doc->scene()->getGraphicsResizeItem();
    if (!frame)
        return;
    // Moves the resize frame that carries the selection. No undo command is pushed for this move.
    frame->setPos(frame->pos() + QPointF(dx, dy));
    // The frame's signal is emitted by hand so that its listeners learn of the new position.
    emit frame->sigPosChanged();
}

void MkWidgetEditor::on_btnUp_clicked()
{
    // The step is in mm, and pix2mm(1.0) is mm per scene unit. Example: 2 mm at 0.5 mm per unit
    // moves 4 units. A negative y moves up, because scene y grows downward.
    moveSelection(0, -ui->spinBoxMove->value() / MkCoord::getInstance()->pix2mm(1.0));
}

void MkWidgetEditor::on_btnDown_clicked()
{
    moveSelection(0, ui->spinBoxMove->value() / MkCoord::getInstance()->pix2mm(1.0));
}

void MkWidgetEditor::on_btnLeft_clicked()
{
    moveSelection(-ui->spinBoxMove->value() / MkCoord::getInstance()->pix2mm(1.0), 0);
}

void MkWidgetEditor::on_btnRight_clicked()
{
    moveSelection(ui->spinBoxMove->value() / MkCoord::getInstance()->pix2mm(1.0), 0);
}

void MkWidgetEditor::on_btnOrigin_clicked()
{
    MkGraphicsResizeItem *frame = ui->doc->scene()->getGraphicsResizeItem();
    if (!frame)
        return;
    // The frame's rect centre, in its own coordinates. Setting the position to its negative puts
    // that centre on the scene origin. Example: rect (10, 20, 40, 60) has centre (30, 50) and gets
    // position (-30, -50).
    const QPointF centre = frame->rect().center();
    frame->setPos(-centre);
    emit frame->sigPosChanged();
}

void MkWidgetEditor::rotateSelection(double undoAngle, double redoAngle)
{
    MkGraphicsDocument *doc = ui->doc;
    // With no resize frame, meaning nothing is selected, no command is pushed.
    if (MkGraphicsResizeItem *frame = doc->scene()->getGraphicsResizeItem())
        doc->undoStack()->push(new MkRotateCommand(frame, doc->scene(), undoAngle, redoAngle));
}

void MkWidgetEditor::on_btnRotateLeft_clicked()
{
    const double angle = ui->spinBoxAngle->value();
    // Left redoes -angle and undoes +angle. Right does the reverse.
    rotateSelection(angle, -angle);
}

void MkWidgetEditor::on_btnRotateRight_clicked()
{
    const double angle = ui->spinBoxAngle->value();
    rotateSelection(-angle, angle);
}

void MkWidgetEditor::on_btnMirror_clicked()
{
    QMenu menu(ui->rightWidget);
    QAction *vertical = menu.addAction(tr("Vertical"));
    QAction *horizontal = menu.addAction(tr("Horizontal"));
    // The menu opens under the button's bottom-left corner. Escape or a click outside returns
    // null, and then nothing is pushed.
    const QAction *chosen = menu.exec(ui->btnMirror->mapToGlobal(ui->btnMirror->rect().bottomLeft()));
    if (chosen != vertical && chosen != horizontal)
        return;
    MkGraphicsDocument *doc = ui->doc;
    // Vertical passes 2 to the command, and horizontal passes 1.
    doc->undoStack()->push(new MkMirrorCommand(doc->scene(), chosen == vertical ? 2 : 1));
}

void MkWidgetEditor::on_btnRounding_clicked()
{
    MkGraphicsDocument *doc = ui->doc;
    // The macro object lives for the whole loop, around every push below.
    MkUndoMacro macro(doc->undoStack(), QStringLiteral("Rounding"));
    const QList<MkAbstractGraphicsItem *> items = selectedItems();
    for (MkAbstractGraphicsItem *item : items) {
        auto *text = dynamic_cast<MkGraphicsTextItem *>(item);
        if (!text)
            continue;
        // Items that are not text are skipped. Each text is given a default rounding with only
        // isEnableRounding set, and the old value is kept for undo.
        const MkRoundingParam old = text->getRoundingParam();
        MkRoundingParam arc;
        arc.isEnableRounding = true;
        text->setRoundingParam(arc);
        doc->undoStack()->push(new MkRoundCommand(text, doc->scene(), old, arc));
    }
}

void MkWidgetEditor::on_btnCopy_clicked()
{
    MkGraphicsDocument *doc = ui->doc;
    const QList<MkAbstractGraphicsItem *> items = selectedItems();
    for (MkAbstractGraphicsItem *item : items) {
        // Read for each item, so every copy gets the row after the current last one.
        const int row = doc->itemMag()->itemModel()->rowCount();
        doc->undoStack()->push(new MkCopyCommand(item, doc->scene(), doc->itemMag(), row));
    }
}

void MkWidgetEditor::on_btnMatrix_clicked()
{
    MkWidgetMatrix dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    MkGraphicsDocument *doc = ui->doc;
    const QList<MkAbstractGraphicsItem *> copies =
        doc->itemMag()->addMatrix(dialog.getVN(), dialog.getHN(), dialog.getHS(), dialog.getVS());
    // All copies of the matrix go into one command.
    doc->undoStack()->push(new MkMatrixCommand(copies, doc->scene(), doc->itemMag()->itemModel()));
}

void MkWidgetEditor::on_btnDelete_clicked()
{
    MkGraphicsDocument *doc = ui->doc;
    QList<MkAbstractGraphicsItem *> items;
    const QList<QGraphicsItem *> &selected = doc->scene()->selection();
    // An empty selection pushes no command.
    if (selected.isEmpty())
        return;
    items.reserve(selected.size());
    for (QGraphicsItem *item : selected) {
        if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
            items.append(graphicsItem);
    }
    // One step, however many items; many in pieces.
    sliced->push(new MkDeleteCommand(items, doc->scene(), doc->itemMag()->itemModel()));
}

void MkWidgetEditor::on_btnFill_clicked()
{
    MkGraphicsDocument *doc = ui->doc;
    const QList<MkAbstractGraphicsItem *> items = selectedItems();
    for (MkAbstractGraphicsItem *item : items) {
        const MkFillParam old = item->getFillParam();
        MkFillParam fill;
        // Toggles the fill: None becomes Line, and any other fill is replaced by a
        // default-constructed MkFillParam.
        if (old.fillType == int(FillType::None))
            fill.fillType = int(FillType::Line);
        item->setFillParam(fill);
        // The new value is read back from the item after it is set, so the command records what
        // the item actually holds.
        doc->undoStack()->push(new MkFillCommand(item, doc->scene(), old, item->getFillParam()));
    }
}

void MkWidgetEditor::on_btnUndo_clicked()
{
    // Goes through sliced, so a deletion pushed in pieces undoes as one step.
    sliced->undo();
}

void MkWidgetEditor::on_btnRedo_clicked()
{
    sliced->redo();
}

void MkWidgetEditor::on_btnView_clicked()
{
    // Scale 1 with the scene origin at the centre of the view.
    ui->doc->view()->setScale(1);
    ui->doc->view()->centerOn(0, 0);
}

void MkWidgetEditor::on_btnBarCode_clicked()
{
    // The shape buttons' group creates the barcode.
}

void MkWidgetEditor::on_btnGeometric_clicked()
{
    // The picker has no parent, so it is its own window. It opens at the button's top-right corner
    // in screen coordinates.
    const QPoint corner = ui->btnGeometric->mapToGlobal(QPoint(ui->btnGeometric->width(), 0));
    picker->move(corner);
    picker->show();
    picker->raise();
    picker->activateWindow();
}

// Pens ------------------------------------------------------------------

void MkWidgetEditor::on_cbbPens2_currentTextChanged(const QString &text)
{
    // While firstPenChange is set, one change is ignored and the flag cleared. setupUi connects
    // this slot by name, so the constructor's first addItem already emits such a change.
    if (firstPenChange) {
        firstPenChange = false;
        return;
    }
    bool ok = false;
    const int pen = text.toInt(&ok);
    if (!ok)
        return;
    const QList<MkAbstractGraphicsItem *> items = selectedItems();
    for (MkAbstractGraphicsItem *item : items) {
        // Each selected item takes the pen. Setting cbbPens is not blocked, so its own slot runs
        // and writes the pen again.
        item->setPenId(pen);
        ui->cbbPens->setCurrentIndex(pen - 1);
        // Pen ids go onto the items without an undo command, so the change is recorded beside the
        // stack.
        markChanged();
    }
    // The pen's parameters are shown even when nothing is selected.
    showPen(pen);
}

void MkWidgetEditor::on_cbbPens_currentTextChanged(const QString &text)
{
    bool ok = false;
    const int pen = text.toInt(&ok);
    if (!ok)
        return;
    const QList<MkAbstractGraphicsItem *> items = selectedItems();
    for (MkAbstractGraphicsItem *item : items) {
        // Like cbbPens2, this writes the pen to each selected item without an undo command.
        item->setPenId(pen);
        markChanged();
    }
}

void MkWidgetEditor::LoadPenParam()
{
    // The list's index plus one is the pen shown.
    showPen(ui->cbbPens2->currentIndex() + 1);
}

void MkWidgetEditor::SavePenParam()
{
    // Saves the settings manager as a whole on each change of any pen.
    MkSettingsManager::getInstance()->save();
}

void MkWidgetEditor::connectPenSignals()
{
    MkPenMap *pens = MkSettingsManager::getInstance()->getPens();
    // Qt::UniqueConnection lets this run more than once without connecting a pen twice.
    for (auto &entry : *pens)
        connect(&entry.second, &MkPenParam::sigPenChanged, this, &MkWidgetEditor::SavePenParam,
                Qt::UniqueConnection);
}
