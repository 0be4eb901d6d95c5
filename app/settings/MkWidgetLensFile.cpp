/*
 * A dialog with two file lists, one rooted at the program folder and one at the home folder, each
 * showing folders and .ctf files. The caller sets the direction with setCopyMode. Pressing the
 * copy button takes the selection on the source side as the file and its name, and the selection
 * on the other side as the target folder, then copies the file there. An import is first read as a
 * correction table on a scratch copy and is refused with a message if that fails. A double-click
 * enters a folder, and the back buttons go up one level.
 */
#include "MkWidgetLensFile.h"
#include "ui_MkWidgetLensFile.h"

#include "MkLensCorrection.h"
#include "MkLogging.h"
#include "MkProgramFolder.h"
#include "MkSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>

MK_LOGGING_CATEGORY(MkWidgetLensFile)

namespace {
QFileSystemModel *lensFileModel(const QString &root)
{
    // The model is created without a parent, so the destructor deletes both models.
    auto *model = new QFileSystemModel;
    model->setNameFilters({QStringLiteral("*.ctf")});
    // Other files are hidden, not greyed; folders always show.
    model->setNameFilterDisables(false);
    model->setRootPath(root);
    return model;
}
} // namespace

MkWidgetLensFile::MkWidgetLensFile(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MkWidgetLensFile)
    , computerModel(lensFileModel(MkProgramFolder::path()))
    , diskModel(lensFileModel(QDir::homePath()))
    , copyMode(Export)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowTitleHint);
    ui->ComputerView->setModel(computerModel);
    // Each view starts at its model's root folder rather than at the top of the file system.
    ui->ComputerView->setRootIndex(computerModel->index(computerModel->rootPath()));
    ui->DiskDriveView->setModel(diskModel);
    ui->DiskDriveView->setRootIndex(diskModel->index(diskModel->rootPath()));
    // Double-clicks are wired by hand; the buttons reach their slots through setupUi's connection
    // by name.
    connect(ui->ComputerView, &QListView::doubleClicked, this, &MkWidgetLensFile::on_itemClicked1);
    connect(ui->DiskDriveView, &QListView::doubleClicked, this, &MkWidgetLensFile::on_itemClicked2);
}

MkWidgetLensFile::~MkWidgetLensFile()
{
    delete ui;
    delete computerModel;
    delete diskModel;
}

void MkWidgetLensFile::setCopyMode(const QString &buttonText, int mode)
{
    ui->BtnName->setText(buttonText);
    copyMode = mode;
}

QString MkWidgetLensFile::selectedPath(const QListView *view, const QFileSystemModel *model, int sourceMode)
{
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || !selected.first().isValid())
        return QString();
    const QFileInfo info = model->fileInfo(selected.first());
    // fileName changes only when a file is selected on the source side, so a folder selected there
    // leaves the previous name in place.
    if (copyMode == sourceMode && info.isFile())
        fileName = info.fileName();
    // cleanPath removes repeated separators and dot segments.
    return QDir::cleanPath(info.filePath());
}

QString MkWidgetLensFile::selectedComputerPath()
{
    return selectedPath(ui->ComputerView, computerModel, Export);
}

QString MkWidgetLensFile::selectedDiskPath()
{
    return selectedPath(ui->DiskDriveView, diskModel, Import);
}

void MkWidgetLensFile::on_BtnName_clicked()
{
    // The source side first, so that fileName is current.
    QString source;
    QString folder;
    // For example, in export mode the computer side selects a .ctf file, which sets fileName to
    // its name, and the disk side selects a folder; the copy goes to that folder, then '/', then
    // the name.
    if (copyMode == Export) {
        source = selectedComputerPath();
        folder = selectedDiskPath();
    } else {
        source = selectedDiskPath();
        folder = selectedComputerPath();
    }
    // With nothing selected on the destination side, nothing happens and no message is shown.
    if (folder.isEmpty())
        return;
    // A table that does not read never reaches the program folder: the
    // table in use and lens.ctf stay as they are.
    QString reason;
    if (copyMode == Import && QFileInfo(source).isFile() && !isLensTable(source, &reason)) {
        qCWarning(lcMk) << "import refused:" << reason;
        QMessageBox::information(nullptr, tr("Import failed"), tr("Import failed: %1").arg(reason), QMessageBox::Ok);
        return;
    }
    copyFile(folder + QLatin1Char('/') + fileName, source);
}

bool MkWidgetLensFile::isLensTable(const QString &path, QString *reason)
{
    // Read into a copy: the object in use keeps its table and its state.
    MkLensCorrection scratch(*MkLensCorrection::instance());
    // readFile runs on the copy, so the shared instance stays as it was; on failure, the copy's
    // error string becomes the reason.
    if (scratch.readFile(path))
        return true;
    *reason = scratch.getErrorString();
    return false;
}

void MkWidgetLensFile::copyFile(const QString &destination, const QString &source)
{
    if (destination.isEmpty() || source.isEmpty())
        return;

    bool copied = false;
    if (QFileInfo(source).isFile()) {
        QFile in(source);
        if (in.open(QIODevice::ReadOnly)) {
            const QByteArray content = in.readAll();
            // A read error after opening also counts as a failure, and the content is written only
            // through MkSafeFile::write.
            copied = in.error() == QFile::NoError && MkSafeFile::write(destination, content);
            if (!copied)
                qCWarning(lcMk) << "cannot copy" << source << "to" << destination;
        } else {
            qCWarning(lcMk) << "cannot read" << source << in.errorString();
        }
    } else {
        qCWarning(lcMk) << "not a file:" << source;
    }

    // One message, starting with the copy button's text, serves as both the title and the text and
    // gives the outcome.
    const QString message = ui->BtnName->text() + (copied ? tr(" success ! ") : tr(" failure !"));
    QMessageBox::information(nullptr, message, message, QMessageBox::Ok);
}

void MkWidgetLensFile::showParentFolder(QListView *view, const QFileSystemModel *model)
{
    const QModelIndex root = view->rootIndex();
    // An invalid root index means the view already shows the model's top, so there is no parent to
    // go to.
    if (!root.isValid())
        return;
    // The new root is the parent path taken from the current root's file info.
    view->setRootIndex(model->index(model->fileInfo(root).path()));
}

void MkWidgetLensFile::enterFolder(QListView *view, const QFileSystemModel *model, const QModelIndex &index)
{
    // Files are ignored; only a folder becomes the new root.
    if (model->fileInfo(index).isDir())
        view->setRootIndex(index);
}

void MkWidgetLensFile::on_CancelBtn_clicked()
{
    close();
}

void MkWidgetLensFile::on_BackBtn1_clicked()
{
    showParentFolder(ui->ComputerView, computerModel);
}

void MkWidgetLensFile::on_BackBtn2_clicked()
{
    showParentFolder(ui->DiskDriveView, diskModel);
}

void MkWidgetLensFile::on_itemClicked1(const QModelIndex &index)
{
    enterFolder(ui->ComputerView, computerModel, index);
}

void MkWidgetLensFile::on_itemClicked2(const QModelIndex &index)
{
    enterFolder(ui->DiskDriveView, diskModel, index);
}

void MkWidgetLensFile::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::LanguageChange) {
        QDialog::changeEvent(event);
        return;
    }
    // The copy button's text comes from the page.
    const QString buttonText = ui->BtnName->text();
    // retranslateUi would otherwise reset the button to the text stored in the form.
    ui->retranslateUi(this);
    ui->BtnName->setText(buttonText);
}
