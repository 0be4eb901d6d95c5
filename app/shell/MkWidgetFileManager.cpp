/*
 * Runs a full-screen file dialog that picks a mark file to open or save, lets an operator with the
 * file-manager right create, rename, delete, copy and move entries, and imports font files. The
 * static entry points build a fresh dialog, set its rights, filters and mode, and run it modally;
 * apart from the font import they return selectedPath, which is empty when the dialog is rejected.
 * The list's root index is the shown folder, shownPath mirrors it, and lostFolder marks a save
 * target whose folder or drive has vanished. While a paste runs or another modal box is up,
 * drive-list changes and the dialog's own closing are held back, then retried by the relist timer
 * or applied from pendingResult.
 */
#include "MkWidgetFileManager.h"
#include "ui_MkWidgetFileManager.h"

#include "MkDocumentFile.h"
#include "MkFactoryDefaults.h"
#include "MkFileCopyEngine.h"
#include "MkLogging.h"
#include "MkPanelScreen.h"
#include "MkPermissionTable.h"
#include "MkProgramFolder.h"
#include "MkRemovableDrives.h"
#include "MkRights.h"
#include "MkShxFontManager.h"
#include "MkShxParser.h"
#include "MkTrueTypeFonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

MK_LOGGING_CATEGORY(MkWidgetFileManager)

namespace {
// The filter every mode uses except getOpenFileName, which takes the caller's filters.
const QStringList markFilters{QStringLiteral("*.sld")};

// Pairs a dialog mode with its title and action-button text. QT_TRANSLATE_NOOP only marks the
// strings; retranslate passes them through tr() when a mode is set and again on a language change.
struct ModeTexts
{
    int mode;
    const char *title;
    const char *action;
};

// setMode scans this table; a mode missing from it leaves the current texts unchanged.
const ModeTexts modeTexts[] = {
    {MkWidgetFileManager::OpenMode, QT_TRANSLATE_NOOP("MkWidgetFileManager", "Open File"),
     QT_TRANSLATE_NOOP("MkWidgetFileManager", "Open")},
    {MkWidgetFileManager::SaveMode, QT_TRANSLATE_NOOP("MkWidgetFileManager", "Save File"),
     QT_TRANSLATE_NOOP("MkWidgetFileManager", "Save File")},
    {MkWidgetFileManager::SaveAsMode, QT_TRANSLATE_NOOP("MkWidgetFileManager", "As Save File"),
     QT_TRANSLATE_NOOP("MkWidgetFileManager", "As Save File")},
    {MkWidgetFileManager::ManagerMode, QT_TRANSLATE_NOOP("MkWidgetFileManager", "File Manager"),
     QT_TRANSLATE_NOOP("MkWidgetFileManager", "Open")},
};
} // namespace

MkWidgetFileManager::MkWidgetFileManager(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MkWidgetFileManager)
    , model(new QFileSystemModel(this))
    , engine(new MkFileCopyEngine(this))
    , removable(MkRemovableDrives::shared())
{
    // The engine gets this member's address, and setFontMode later assigns a new value to that
    // same member.
    engine->setAreas(&areas);
    ui->setupUi(this);
    // The rename row stays hidden until on_btnRename_clicked shows it.
    ui->stackedTop->hide();
    // The rename row and the copy progress take the room of the page showing only.
    MkPanelScreen::sizeToCurrentPage(ui->stackedTop);
    MkPanelScreen::sizeToCurrentPage(ui->stackedBottom);
    // Qt::Window makes it a top-level window even when the entry points give it a parent.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Return in a field clicks its own button only.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    // If the folder cannot be made, the failure is only logged, and the list is then rooted at a
    // path that may not exist.
    const QString markFolder = MkProgramFolder::filePath(QStringLiteral("markfile"));
    if (!QDir().mkpath(markFolder))
        qCWarning(lcMk) << "cannot make" << markFolder;
    model->setRootPath(markFolder);
    // The dialog's own selection model, so that selectionChanged can be connected before the view
    // takes the model.
    selection = new QItemSelectionModel(model, this);
    connect(selection, &QItemSelectionModel::selectionChanged, this, &MkWidgetFileManager::slot_fileSelectChanged);
    ui->filesList->setModel(model);
    ui->filesList->setSelectionModel(selection);
    ui->filesList->setRootIndex(model->index(markFolder));
    // Read back from the model rather than copied from markFolder, so shownPath has the model's
    // form of the path.
    shownPath = shownFolder();
    ui->editPosition->setText(shownPath);
    // QFileSystemModel fills folders in the background, so rows are hidden again each time rows
    // arrive or a folder finishes loading.
    connect(model, &QFileSystemModel::rowsInserted, this, &MkWidgetFileManager::hideProtectedEntries);
    connect(model, &QFileSystemModel::directoryLoaded, this, &MkWidgetFileManager::hideProtectedEntries);
    // On Unix QDir::drives() gives only "/", which driveClicked maps to the home folder.
    for (const QFileInfo &drive : QDir::drives())
        fixedDrives.append(drive.absoluteFilePath());
    // The drives known before: a listing that hangs or fails keeps them.
    removableDrives = removable->drives();
    fillDriveList();
    connect(removable, &MkRemovableDrives::changeSuspected, this, &MkWidgetFileManager::refreshDrives);
    connect(removable, &MkRemovableDrives::listed, this, &MkWidgetFileManager::drivesListed);
    // One pending retry for a refresh or a listing that was held back; start() restarts it, so
    // repeated holds still end in a single retry.
    relist = new QTimer(this);
    relist->setSingleShot(true);
    relist->setInterval(MkRemovableDrives::pollMs);
    connect(relist, &QTimer::timeout, this, &MkWidgetFileManager::refreshDrives);

    connect(ui->driveList, &QListWidget::itemClicked, this, &MkWidgetFileManager::driveClicked);
    connect(ui->filesList, &QListView::doubleClicked, this, &MkWidgetFileManager::fileDoubleClicked);
    connect(ui->filesList, &QListView::clicked, this, &MkWidgetFileManager::fileClicked);
    connect(engine, &MkFileCopyEngine::progressChanged, ui->progressBar, &QProgressBar::setValue);
    connect(engine, &MkFileCopyEngine::currentFileChanged, ui->currentFileLabel, &QLabel::setText);
}

MkWidgetFileManager::~MkWidgetFileManager()
{
    delete ui;
}

QString MkWidgetFileManager::getOpenFileName(const QStringList &nameFilters, QWidget *parent)
{
    return execFileDialog(OpenMode, nameFilters, parent);
}

QString MkWidgetFileManager::getOpenMarkFileName(QWidget *parent)
{
    return execFileDialog(OpenMode, markFilters, parent);
}

QString MkWidgetFileManager::getSaveFileName(QWidget *parent)
{
    return execFileDialog(SaveMode, markFilters, parent);
}

QString MkWidgetFileManager::getSaveAsFileName(QWidget *parent, const QString &documentFile)
{
    return execFileDialog(SaveAsMode, markFilters, parent, documentFile);
}

QString MkWidgetFileManager::getFileManagerFileName(QWidget *parent)
{
    return execFileDialog(ManagerMode, markFilters, parent);
}

void MkWidgetFileManager::getImportFontFileName(QWidget *parent)
{
    // The QPointer turns null if the dialog is destroyed during exec (for example together with
    // its parent), so the delete afterwards is then a no-op.
    QPointer<MkWidgetFileManager> dialog = new MkWidgetFileManager;
    dialog->setFontMode();
    // setParent(parent) on its own would drop the Qt::Window type and turn the dialog into a child
    // widget; passing its current flags keeps it a window.
    if (parent)
        dialog->setParent(parent, dialog->windowFlags());
    // The screen it opens on, also without a window manager.
    MkPanelScreen::fill(dialog, MkPanelScreen::screenOf(parent));
    dialog->setNameFilters({QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.shx")});
    dialog->exec();
    delete dialog;
}

QString MkWidgetFileManager::execFileDialog(int mode, const QStringList &nameFilters, QWidget *parent,
                                            const QString &documentFile)
{
    QPointer<MkWidgetFileManager> dialog = new MkWidgetFileManager;
    // The six file-operation buttons appear only for a user whose rights allow the file manager.
    dialog->setFileOperations(MkRights::allows(QLatin1String(MkPermissionTable::FileManager)));
    dialog->setDocumentFile(documentFile);
    // Given a parent, it stays a window of its own.
    if (parent)
        dialog->setParent(parent, dialog->windowFlags());
    MkPanelScreen::fill(dialog, MkPanelScreen::screenOf(parent));
    dialog->setNameFilters(nameFilters);
    dialog->setMode(mode);
    dialog->setWindowState(dialog->windowState() | Qt::WindowFullScreen);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    QString path;
    // The dialog is checked because it may have been destroyed while exec ran.
    if (dialog && accepted)
        path = dialog->selectedPath();
    delete dialog;
    return path;
}

void MkWidgetFileManager::setMode(int mode)
{
    // operationValue later switches to a pending copy or cut and back to NoOperation, while
    // dialogMode keeps the mode the dialog was opened in, which is what mayReplace checks.
    operationValue = mode;
    dialogMode = mode;
    for (const ModeTexts &texts : modeTexts) {
        if (texts.mode != mode)
            continue;
        titleText = texts.title;
        actionText = texts.action;
        retranslate();
        ui->editFileName->setFocus();
    }
}

int MkWidgetFileManager::operation() const
{
    return operationValue;
}

void MkWidgetFileManager::setFileOperations(bool allowed)
{
    fileOperations = allowed;
    // Hiding the buttons is not the only guard: each of their slots also returns early when
    // fileOperations is false.
    const QList<QPushButton *> operations{ui->btnCreateFolder, ui->btnRename, ui->btnCopy1,
                                          ui->btnCut,          ui->btnPaste,  ui->btnDelete1};
    for (QPushButton *button : operations)
        button->setVisible(allowed);
}

void MkWidgetFileManager::setDocumentFile(const QString &path)
{
    documentFile = path;
}

// Asks only in the save modes, and only when the suffixed file already exists. Saving over the
// document's own file asks nothing; canonical paths make a symlink or a "dir/../" form of that
// file count as the same file.
bool MkWidgetFileManager::mayReplace(const QString &path)
{
    if (dialogMode != SaveMode && dialogMode != SaveAsMode)
        return true;
    // The file a save writes: the editor adds the mark files' suffix.
    const QFileInfo written(MkDocumentFile::withSuffix(path));
    if (!written.isFile())
        return true;
    if (!documentFile.isEmpty() && written.canonicalFilePath() == QFileInfo(documentFile).canonicalFilePath())
        return true;
    QMessageBox box(QMessageBox::Warning, ui->labelTitle->text(), tr("%1 exists. Replace it?").arg(written.fileName()),
                    QMessageBox::NoButton);
    QPushButton *replace = box.addButton(tr("Replace"), QMessageBox::YesRole);
    box.setEscapeButton(box.addButton(tr("Cancel"), QMessageBox::RejectRole));
    box.exec();
    // Cancel, Escape or closing the box all leave clickedButton different from Replace, so the
    // save is refused.
    if (box.clickedButton() != replace)
        return false;
    qCInfo(lcMk) << "replacing" << written.filePath() << "as asked";
    return true;
}

void MkWidgetFileManager::setNameFilters(const QStringList &filters)
{
    // Files that do not match the filters are hidden rather than shown greyed out.
    model->setNameFilterDisables(false);
    model->setNameFilters(filters);
}

// Roots the list at path and also offers that path in the drive list, so the operator can come
// back to it.
void MkWidgetFileManager::setRootPath(const QString &path)
{
    model->setRootPath(path);
    const QModelIndex root = model->index(path);
    selection->clear();
    ui->filesList->setRootIndex(root);
    hideProtectedEntries();
    shownPath = model->filePath(root);
    ui->editPosition->setText(shownPath);
    if (!fixedDrives.contains(path))
        fixedDrives.append(path);
    fillDriveList();
    refreshDrives();
}

void MkWidgetFileManager::refreshDrives()
{
    // Not during a paste nor under a question of its own: a later trigger lists them.
    if (!mayChangeDrives()) {
        relist->start();
        return;
    }
    removable->refresh();
}

// False while a paste runs, or while another modal widget is active: with the replace question up,
// activeModalWidget is that message box, not this dialog.
bool MkWidgetFileManager::mayChangeDrives() const
{
    QWidget *modal = QApplication::activeModalWidget();
    return !pasting && !(modal && modal != this);
}

// A list equal to the known one changes nothing. Otherwise the drives that have disappeared are
// worked out before the known list is replaced, so that whatever pointed onto them can be dropped.
void MkWidgetFileManager::drivesListed(const QStringList &now)
{
    if (now == removableDrives)
        return;
    // What a question or a paste was shown on stays until they end.
    if (!mayChangeDrives()) {
        relist->start();
        return;
    }
    QStringList pulled;
    for (const QString &drive : qAsConst(removableDrives)) {
        if (!now.contains(drive))
            pulled.append(drive);
    }
    qCInfo(lcMk) << "removable drives" << now;
    removableDrives = now;
    fillDriveList();
    if (!pulled.isEmpty())
        leavePulledDrives(pulled);
}

void MkWidgetFileManager::fillDriveList()
{
    // The list is rebuilt from scratch, so the current entry is remembered by its text and
    // selected again if it is still listed.
    const QListWidgetItem *current = ui->driveList->currentItem();
    const QString currentText = current ? current->text() : QString();
    ui->driveList->clear();
    for (const QString &drive : fixedDrives + removableDrives) {
        // A path that is both fixed and removable, or added twice, is listed once.
        if (ui->driveList->findItems(drive, Qt::MatchExactly).isEmpty())
            ui->driveList->addItem(drive);
    }
    const QList<QListWidgetItem *> again = ui->driveList->findItems(currentText, Qt::MatchExactly);
    if (!currentText.isEmpty() && !again.isEmpty())
        ui->driveList->setCurrentItem(again.first());
}

void MkWidgetFileManager::leavePulledDrives(const QStringList &pulled)
{
    // Empty paths never count as on a pulled drive; the others are cleaned before the containment
    // check.
    const auto onPulled = [&pulled](const QString &path) {
        for (const QString &drive : pulled) {
            if (!path.isEmpty() && MkFileAreas::isInside(QDir::cleanPath(path), drive))
                return true;
        }
        return false;
    };
    if (onPulled(selected))
        selected.clear();
    if (onPulled(ui->editFileName->text()))
        ui->editFileName->clear();
    if (!onPulled(shownPath))
        return;
    qCInfo(lcMk) << "the drive of" << shownPath << "is gone; back to" << homeFolder();
    // The entry being renamed was on the pulled drive, so the rename row is closed.
    if (ui->stackedTop->isVisible())
        on_btnRenameCancel_clicked();
    // A save waits until the operator chooses another folder.
    if (isSaving())
        loseFolder(shownPath, true);
    showFolder(homeFolder());
}

bool MkWidgetFileManager::isSaving() const
{
    return operationValue == SaveMode || operationValue == SaveAsMode;
}

// The folder is kept in native form for the notice text, which retranslate writes; the notice
// stays up until chooseFolder succeeds.
void MkWidgetFileManager::loseFolder(const QString &folder, bool drivePulled)
{
    lostFolder = QDir::toNativeSeparators(folder);
    lostWithItsDrive = drivePulled;
    retranslate();
    ui->labelNotice->show();
}

// Only a successful folder change clears the lost-folder notice; a refused or failed one keeps it,
// and saving stays blocked.
bool MkWidgetFileManager::chooseFolder(const QString &path, bool updatePosition)
{
    if (!showFolder(path, updatePosition))
        return false;
    if (!lostFolder.isEmpty()) {
        lostFolder.clear();
        ui->labelNotice->hide();
    }
    return true;
}

void MkWidgetFileManager::setFontMode()
{
    fontMode = true;
    // From here on, write and paste checks allow the font folder only.
    areas = MkFileAreas(MkFileAreas::Fonts);
    ui->btnCreateFolder->hide();
    ui->btnRename->hide();
    ui->btnCancelOperate->hide();
    titleText = QT_TR_NOOP("import font");
    retranslate();
}

QString MkWidgetFileManager::shownFolder() const
{
    return model->filePath(ui->filesList->rootIndex());
}

QString MkWidgetFileManager::selectedPath() const
{
    return selected;
}

// The first free name among name, name1, name2, and so on: with "NewFolder" and "NewFolder1"
// taken, it gives "NewFolder2". A dangling symlink counts as taken, because exists() follows the
// link and returns false for it.
QString MkWidgetFileManager::uniqueName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)) && !QFileInfo(dir.filePath(name)).isSymLink())
        return name;
    for (qint64 n = 1;; ++n) {
        const QString candidate = name + QString::number(n);
        if (!QFileInfo::exists(dir.filePath(candidate)) && !QFileInfo(dir.filePath(candidate)).isSymLink())
            return candidate;
    }
}

// Rejects names that would leave the folder or cannot be a single entry: "", ".", "..", any slash
// or backslash, or a control character; "a.b" and "..a" pass.
bool MkWidgetFileManager::isValidName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

int MkWidgetFileManager::pasteItems(const QString &destinationFolder, const QString &sourceFolder,
                                    const QStringList &names, int operation)
{
    return engine->pasteItems(destinationFolder, sourceFolder, names, operation);
}

void MkWidgetFileManager::done(int result)
{
    // accept or reject during a paste is only remembered; on_btnPaste_clicked applies it once the
    // paste has ended.
    if (pasting) {
        pendingResult = result;
        return;
    }
    QDialog::done(result);
}

void MkWidgetFileManager::closeEvent(QCloseEvent *event)
{
    // Closing during a paste is refused for now and remembered as a reject.
    if (pasting) {
        pendingResult = Rejected;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void MkWidgetFileManager::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    removable->setWatching(this, true);
    // The known list is applied at once, and a fresh listing is asked for once control returns to
    // the event loop, so the window is shown first.
    drivesListed(removable->drives());
    QTimer::singleShot(0, this, &MkWidgetFileManager::refreshDrives);
}

void MkWidgetFileManager::hideEvent(QHideEvent *event)
{
    // Watching is switched off when the dialog hides, and on again when it shows.
    removable->setWatching(this, false);
    QDialog::hideEvent(event);
}

void MkWidgetFileManager::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
    }
    QDialog::changeEvent(event);
}

void MkWidgetFileManager::retranslate()
{
    // The texts stay null until setMode or setFontMode sets them; until then the form's own
    // strings remain.
    if (titleText)
        ui->labelTitle->setText(tr(titleText));
    if (actionText)
        ui->btnOperate->setText(tr(actionText));
    if (pasting && pasteText)
        ui->fileOperateTitle->setText(tr(pasteText));
    if (!lostFolder.isEmpty())
        ui->labelNotice->setText(
            lostWithItsDrive ? tr("The drive of %1 is gone: nothing is saved until you choose a folder.").arg(lostFolder)
                             : tr("The folder %1 is gone: nothing is saved until you choose a folder.").arg(lostFolder));
}

// Folders of the system partition need its code. Both the cleaned path and the canonical one are
// checked, so a symlink pointing into the partition is guarded too; a path that does not exist has
// an empty canonical form and is checked only as written. Once the code matches, the partition
// stays open for the rest of this dialog's life.
bool MkWidgetFileManager::mayEnter(const QString &path)
{
    if (partitionOpened)
        return true;
    const QString partition = QDir::cleanPath(MkFactoryDefaults::systemPartition());
    const QString canonicalPartition = QFileInfo(partition).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!MkFileAreas::isInside(QDir::cleanPath(path), partition)
        && !(!canonical.isEmpty() && MkFileAreas::isInside(canonical, canonicalPartition)))
        return true;
    bool confirmed = false;
    const QString code = QInputDialog::getText(nullptr, tr("please enter password"), tr("password:"),
                                               QLineEdit::Password, QString(), &confirmed);
    if (!confirmed || !MkFactoryDefaults::codeMatches(code, MkFactoryDefaults::systemPartitionCode()))
        return false;
    partitionOpened = true;
    return true;
}

bool MkWidgetFileManager::showFolder(const QString &path, bool updatePosition)
{
    // Folders that do not exist, and guarded folders whose code was not given, leave the shown
    // folder unchanged.
    if (!QFileInfo(path).isDir() || !mayEnter(path))
        return false;
    const QModelIndex index = model->index(QDir::cleanPath(path));
    if (!index.isValid())
        return false;
    // Starts loading the folder's entries if the model has not fetched them yet.
    if (model->canFetchMore(index))
        model->fetchMore(index);
    selection->clear();
    ui->filesList->setRootIndex(index);
    shownPath = model->filePath(index);
    hideProtectedEntries();
    if (updatePosition)
        ui->editPosition->setText(model->filePath(index));
    return true;
}

// A typed relative path is resolved against the shown folder; an absolute one is kept. With "/a/b"
// shown, "../c" gives "/a/c".
QString MkWidgetFileManager::absolutePath(const QString &typed) const
{
    return QDir::cleanPath(QDir(shownFolder()).absoluteFilePath(typed));
}

void MkWidgetFileManager::setPanelsEnabled(bool enabled)
{
    ui->fileDisplayWidget->setEnabled(enabled);
    ui->rightBtnWidget->setEnabled(enabled);
}

void MkWidgetFileManager::refuseName(const QString &title)
{
    QMessageBox box(QMessageBox::Warning, title,
                    tr("A name may not be empty, \".\" or \"..\", nor hold \"/\", \"\\\" or control characters."),
                    QMessageBox::Ok);
    box.exec();
}

bool MkWidgetFileManager::mayWriteIn(const QString &folder, const QString &title)
{
    if (areas.mayWriteIn(folder))
        return true;
    qCWarning(lcMk) << "refused to write in" << folder;
    // The text depends on the mode, because in font mode the areas allow the font folder only.
    const QString text = fontMode
        ? tr("Fonts are imported into the font folder only.")
        : tr("Nothing can be changed here: files are written only in the mark-file folder, the font folder "
             "and on removable drives.");
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok);
    box.exec();
    return false;
}

void MkWidgetFileManager::driveClicked(QListWidgetItem *item)
{
    QString path = item->text();
    // "/" from QDir::drives() stands for the whole file system, and clicking it goes to the home
    // folder instead.
    if (path == QLatin1String("/"))
        path = homeFolder();
    chooseFolder(path);
}

QString MkWidgetFileManager::homeFolder() const
{
    return fontMode ? MkFactoryDefaults::fontFolder() : MkProgramFolder::path();
}

void MkWidgetFileManager::fileClicked(const QModelIndex &index)
{
    // In the opening modes a click puts the file's full path in the name field.
    if (operationValue == OpenMode || operationValue == ManagerMode)
        ui->editFileName->setText(model->filePath(index));
}

void MkWidgetFileManager::fileDoubleClicked(const QModelIndex &index)
{
    // Double-clicking a folder enters it; double-clicking a file picks it, after the replace
    // question in the save modes.
    if (model->isDir(index)) {
        chooseFolder(model->filePath(index));
        return;
    }
    const QString path = model->filePath(index);
    if (!mayReplace(path))
        return;
    selected = path;
    accept();
}

// Only the first selected index counts. Selecting a folder clears the name field but leaves
// selected as it was.
void MkWidgetFileManager::slot_fileSelectChanged(const QItemSelection &selectedItems, const QItemSelection &)
{
    const QModelIndexList indexes = selectedItems.indexes();
    if (indexes.isEmpty())
        return;
    const QModelIndex index = indexes.first();
    if (model->isDir(index)) {
        ui->editFileName->clear();
        return;
    }
    ui->editFileName->setText(model->fileName(index));
    selected = model->filePath(index);
}

void MkWidgetFileManager::on_btnOperate_clicked()
{
    const QString typed = ui->editFileName->text();
    const bool opening = operationValue == OpenMode || operationValue == ManagerMode;
    const bool saving = operationValue == SaveMode || operationValue == SaveAsMode;
    // An empty name is refused with a message when saving; in the opening modes it is ignored
    // without one.
    if (typed.isEmpty()) {
        if (saving)
            refuseName(ui->labelTitle->text());
        return;
    }
    if (opening) {
        const QString path = absolutePath(typed);
        const QFileInfo info(path);
        if (info.isDir()) {
            showFolder(path);
            return;
        }
        if (info.isFile()) {
            // A file inside the guarded partition needs its code before it can be picked.
            if (!mayEnter(path))
                return;
            selected = path;
            accept();
            return;
        }
    } else if (!isValidName(typed)) {
        refuseName(ui->labelTitle->text());
        return;
    }
    // Saved only into the folder shown, and only while it is there.
    if (saving && (!lostFolder.isEmpty() || !QFileInfo(shownPath).isDir())) {
        if (lostFolder.isEmpty()) {
            bool onDrive = false;
            for (const QString &drive : qAsConst(removableDrives))
                onDrive = onDrive || MkFileAreas::isInside(QDir::cleanPath(shownPath), drive);
            loseFolder(shownPath, onDrive);
        }
        qCWarning(lcMk) << "not saved: the folder" << lostFolder << "is gone";
        refreshDrives();
        return;
    }
    // Joining onto "/" gives "//job"; the collapse turns this into "/job".
    QString path = shownPath + QLatin1Char('/') + typed;
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    if (!mayReplace(path))
        return;
    selected = path;
    accept();
}

void MkWidgetFileManager::on_btnUpLevel_clicked()
{
    QDir folder(shownFolder());
    // cdUp fails at the root and leaves the folder as it is, so choosing it again changes nothing.
    folder.cdUp();
    qCDebug(lcMk) << "up to" << folder.absolutePath();
    chooseFolder(folder.absolutePath());
}

void MkWidgetFileManager::on_btnGoTo_clicked()
{
    const QString path = absolutePath(ui->editPosition->text());
    if (QFileInfo(path).isDir())
        chooseFolder(path, false);
}

void MkWidgetFileManager::on_btnCreateFolder_clicked()
{
    if (!fileOperations)
        return;
    const QString folder = shownFolder();
    if (!mayWriteIn(folder, tr("Create Folder")))
        return;
    // The name comes translated and made unique; the new folder becomes the current entry if it
    // was made.
    const QModelIndex made = model->mkdir(ui->filesList->rootIndex(), uniqueName(folder, tr("NewFolder")));
    if (made.isValid())
        ui->filesList->setCurrentIndex(made);
}

void MkWidgetFileManager::on_btnDelete1_clicked()
{
    if (!fileOperations)
        return;
    const QModelIndex current = ui->filesList->currentIndex();
    // The current index may belong to a folder shown earlier, so only an entry of the shown folder
    // is acted on.
    if (!current.isValid() || current.parent() != ui->filesList->rootIndex())
        return;
    if (!mayWriteIn(shownFolder(), tr("Delete File")))
        return;
    QMessageBox box(QMessageBox::Warning, tr("Delete File"),
                    tr("Are you sure you want to delete this file completely?"),
                    QMessageBox::Yes | QMessageBox::Cancel);
    if (box.exec() == QMessageBox::Cancel)
        return;
    if (!model->remove(current))
        qCWarning(lcMk) << "cannot delete" << model->filePath(current);
    // A deleted file may have been a font, so both font lists are rescanned.
    fontsMayHaveChanged();
}

void MkWidgetFileManager::on_btnRename_clicked()
{
    if (!fileOperations)
        return;
    const QModelIndex current = ui->filesList->currentIndex();
    if (!current.isValid() || current.parent() != ui->filesList->rootIndex())
        return;
    if (!mayWriteIn(shownFolder(), tr("Rename")))
        return;
    // The panels stay disabled until the rename is confirmed or cancelled.
    setPanelsEnabled(false);
    ui->editRename->setText(model->fileName(current));
    ui->stackedTop->setCurrentIndex(0);
    ui->stackedTop->show();
    ui->editRename->setFocus();
}

void MkWidgetFileManager::on_btnRenameConfirm_clicked()
{
    if (!fileOperations)
        return;
    const QString name = ui->editRename->text();
    // An invalid name leaves the rename row open for another try.
    if (!isValidName(name)) {
        refuseName(tr("Rename"));
        ui->editRename->setFocus();
        return;
    }
    setPanelsEnabled(true);
    ui->stackedTop->hide();
    const QModelIndex current = ui->filesList->currentIndex();
    const QString oldName = model->fileName(current);
    if (!current.isValid() || name == oldName)
        return;
    QDir folder(shownFolder());
    // A file keeps its suffix and takes a free name as a pasted copy would,
    // so it stays in the lists it was in; a folder takes a numbered name.
    const bool isFile = !model->isDir(current);
    const QString wanted = isFile ? MkFileCopyEngine::keptSuffixName(oldName, name) : name;
    const QString newName = isFile ? QFileInfo(MkFileCopyEngine::freeFileName(folder.filePath(wanted))).fileName()
                                   : uniqueName(folder.path(), wanted);
    // freeFileName or uniqueName may lead back to the old name, in which case nothing is renamed.
    if (newName == oldName)
        return;
    if (!folder.rename(oldName, newName)) {
        qCWarning(lcMk) << "cannot rename" << oldName << "to" << newName;
        QMessageBox box(QMessageBox::Warning, tr("Rename"), tr("%1 cannot be renamed.").arg(oldName), QMessageBox::Ok);
        box.exec();
    } else if (newName != wanted) {
        QMessageBox box(QMessageBox::Information, tr("Rename"),
                        tr("%1 is already there: %2 is renamed to %3.").arg(wanted, oldName, newName), QMessageBox::Ok);
        box.exec();
    }
    fontsMayHaveChanged();
}

void MkWidgetFileManager::on_btnRenameCancel_clicked()
{
    setPanelsEnabled(true);
    ui->stackedTop->hide();
}

void MkWidgetFileManager::hideProtectedEntries()
{
    const QModelIndex root = ui->filesList->rootIndex();
    // rowCount covers only the rows loaded so far, which is why the model's load signals call this
    // again.
    for (int row = 0; row < model->rowCount(root); ++row)
        ui->filesList->setRowHidden(row, MkFileAreas::isProtected(model->filePath(model->index(row, 0, root))));
}

void MkWidgetFileManager::recordSource(int pendingOperation)
{
    if (!fileOperations)
        return;
    const QModelIndex current = ui->filesList->currentIndex();
    if (!current.isValid() || current.parent() != ui->filesList->rootIndex())
        return;
    // Protected files are never recorded as a source, so they cannot be pasted elsewhere.
    if (MkFileAreas::isProtected(model->filePath(current))) {
        QMessageBox box(QMessageBox::Warning, pendingOperation == CutPending ? tr("Cut") : tr("Copy"),
                        tr("This file holds the program's accounts, rights or settings: it is not copied or moved."),
                        QMessageBox::Ok);
        box.exec();
        return;
    }
    sourceName = model->fileName(current);
    sourceFolder = shownFolder();
    // The pending copy or cut replaces the mode in operationValue; dialogMode still holds the
    // dialog's mode.
    operationValue = pendingOperation;
    ui->btnPaste->setEnabled(true);
}

void MkWidgetFileManager::on_btnCopy1_clicked()
{
    recordSource(CopyPending);
}

void MkWidgetFileManager::on_btnCut_clicked()
{
    recordSource(CutPending);
}

void MkWidgetFileManager::on_btnPaste_clicked()
{
    if (!fileOperations || pasting || (operationValue != CopyPending && operationValue != CutPending))
        return;
    if (!mayWriteIn(shownFolder(), tr("Paste"))
        || (operationValue == CutPending && !mayWriteIn(sourceFolder, tr("Cut"))))
        return;
    const QString source = sourceFolder + QLatin1Char('/') + sourceName;
    if (!areas.mayPaste(source)) {
        QMessageBox box(QMessageBox::Warning, tr("Paste"), tr("Only font files (.ttf, .ttc, .shx) are imported."),
                        QMessageBox::Ok);
        box.exec();
        return;
    }
    // Until pasting is cleared below, done() and closeEvent defer, drive updates wait, and a
    // second paste returns early.
    pasting = true;
    setPanelsEnabled(false);
    pasteText = operationValue == CutPending ? QT_TR_NOOP("Cut") : QT_TR_NOOP("Copy");
    ui->fileOperateTitle->setText(tr(pasteText));
    ui->currentFileLabel->clear();
    ui->progressBar->setValue(0);
    ui->stackedBottom->setCurrentIndex(0);

    // The paste runs here to its end and returns the number of items that failed.
    const int failed = pasteItems(shownFolder(), sourceFolder, {sourceName}, operationValue);
    fontsMayHaveChanged();
    // Only a font-mode paste that fully succeeded is checked as an import.
    const QString imported = fontMode && failed == 0 ? engine->lastDestination() : QString();

    operationValue = NoOperation;
    sourceName.clear();
    sourceFolder.clear();
    ui->btnPaste->setEnabled(false);
    setPanelsEnabled(true);
    pasting = false;
    // The progress page stays up for one second; the context object drops the call if the dialog
    // is gone by then.
    QTimer::singleShot(1000, this, [this] { ui->stackedBottom->setCurrentIndex(1); });
    if (failed > 0) {
        QMessageBox box(QMessageBox::Warning, tr("Paste"), pasteFailureText(failed), QMessageBox::Ok);
        box.exec();
    }
    if (!imported.isEmpty())
        reportImport(imported);
    // An accept or reject that arrived during the paste is carried out now, after the failure and
    // import messages.
    if (pendingResult >= 0) {
        const int result = pendingResult;
        pendingResult = -1;
        QDialog::done(result);
    }
}

// Called after any change that may add, remove or rename a font file, so both the SHX and the
// TrueType lists match the disk.
void MkWidgetFileManager::fontsMayHaveChanged()
{
    MkShxFontManager::rescan();
    MkTrueTypeFonts::refresh();
}

QString MkWidgetFileManager::pasteFailureText(int failed) const
{
    QStringList lines{tr("%1 file(s) or folder(s) could not be pasted; their sources are kept.").arg(failed)};
    const QList<MkFileCopyEngine::Failure> failures = engine->failures();
    // A few reasons are enough to act on; the log holds every one.
    const int shown = 3;
    // With five failures the text holds the count line, three reasons and "and 2 more (see the
    // log)".
    for (int i = 0; i < failures.size() && i < shown; ++i)
        lines.append(tr("%1: %2").arg(QFileInfo(failures.at(i).path).fileName(), failures.at(i).reason));
    if (failures.size() > shown)
        lines.append(tr("and %1 more (see the log)").arg(failures.size() - shown));
    return lines.join(QLatin1Char('\n'));
}

void MkWidgetFileManager::reportImport(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QString problem;
    QString text;
    if (MkTrueTypeFonts::isTrueTypeFile(path)) {
        const QStringList families = MkTrueTypeFonts::familiesOf(path);
        // A TrueType file with no families gets the font library's reason for it, or, if there is
        // none, the note that it is not in a font folder.
        problem = families.isEmpty() ? MkTrueTypeFonts::problemOf(path) : QString();
        if (families.isEmpty() && problem.isEmpty())
            problem = tr("it is not in a font folder");
        text = tr("%1 is imported: the text editor offers %2.")
                   .arg(name, QLatin1Char('"') + families.join(QStringLiteral("\", \"")) + QLatin1Char('"'));
    } else {
        MkShxParser font;
        // An SHX file counts as imported only if the parser accepts it.
        if (!font.init(QFile::encodeName(path).constData())) {
            qCWarning(lcMk) << path << "is no SHX font:" << font.getErrorString().c_str();
            problem = tr("it is not an SHX font, or it is damaged");
        }
        text = tr("%1 is imported.").arg(name);
    }
    if (!problem.isEmpty()) {
        // What cannot be drawn with does not stay in the font folder.
        if (!QFile::remove(path))
            qCWarning(lcMk) << "cannot remove" << path;
        fontsMayHaveChanged();
        qCWarning(lcMk).noquote() << "not imported:" << path << "-" << problem;
        text = tr("%1 is not imported: %2.").arg(name, problem);
    }
    QMessageBox box(problem.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, tr("import font"), text,
                    QMessageBox::Ok);
    box.exec();
}
