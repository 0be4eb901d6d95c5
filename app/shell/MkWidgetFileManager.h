#ifndef MKWIDGETFILEMANAGER_H
#define MKWIDGETFILEMANAGER_H

#include "MkFileAreas.h"

#include <QDialog>
#include <QStringList>

class MkFileCopyEngine;
class MkRemovableDrives;
class QFileSystemModel;
class QItemSelection;
class QItemSelectionModel;
class QListWidgetItem;
class QTimer;

namespace Ui {
class MkWidgetFileManager;
}

// The program's own file dialog for the touch panel: drives on the left, one
// folder on the right, and the operations create folder, rename, copy, cut,
// paste, delete, up one level and go to a typed path. The static functions
// run it modally in one of its modes and return the chosen path. It starts in
// the folder "markfile" of the program folder; the drive "/" stands for the
// program folder (the font folder when importing fonts), and the mounted
// removable drives follow it, the program's drive list (MkRemovableDrives),
// listed beside the screen while the dialog shows and kept when a listing
// fails: a drive pulled out leaves the list, and a dialog showing it goes back
// to "/"; a save dialog then says so and saves nothing until the operator
// chooses a folder (a save goes only into the folder shown). The system
// partition opens only after its access code, asked once per run. It changes
// nothing outside its file areas (MkFileAreas): there it only reads, and an
// operation that would write is refused with a message. Its file operations
// (new folder, rename, copy, cut, paste, delete) are offered only to a login
// with the File Manager right; without it the dialog only chooses a file. A
// save dialog never replaces a file unasked, but for the open document's own.
class MkWidgetFileManager : public QDialog
{
    Q_OBJECT

public:
    // One field holds the mode and a pending copy or cut: after "Copy" or
    // "Cut" the dialog is no longer an open or manager dialog.
    enum Operation {
        CopyPending = 0,
        CutPending = 1,
        OpenMode = 2,
        SaveMode = 3,
        SaveAsMode = 4,
        ManagerMode = 5,
        NoOperation = 6
    };

    explicit MkWidgetFileManager(QWidget *parent = nullptr);
    ~MkWidgetFileManager() override;

    static QString getOpenFileName(const QStringList &nameFilters, QWidget *parent = nullptr);
    static QString getOpenMarkFileName(QWidget *parent = nullptr);
    static QString getSaveFileName(QWidget *parent = nullptr);
    // documentFile, the open document's own file, is replaced unasked.
    static QString getSaveAsFileName(QWidget *parent = nullptr, const QString &documentFile = QString());
    static QString getFileManagerFileName(QWidget *parent = nullptr);
    // Fonts are imported by copying them and pasting them into the font folder.
    static void getImportFontFileName(QWidget *parent = nullptr);
    // Runs a dialog of that mode full screen, with the file operations the
    // login may use; the chosen path, or empty.
    static QString execFileDialog(int mode, const QStringList &nameFilters, QWidget *parent = nullptr,
                                  const QString &documentFile = QString());

    void setMode(int mode);
    int operation() const;
    // Shows or hides, and allows or refuses, the file operations.
    void setFileOperations(bool allowed);
    // The open document's own file: a save dialog replaces it unasked.
    void setDocumentFile(const QString &path);
    // Entries matching none of the filters are hidden.
    void setNameFilters(const QStringList &filters);
    // Roots the dialog at path and lists it among the drives, before the
    // removable drives.
    void setRootPath(const QString &path);

    // The folder shown and the dialog's result.
    QString shownFolder() const;
    QString selectedPath() const;

    // The name itself when nothing of that name is in the folder, else the
    // name followed by the first free number from 1 ("NewFolder1"): a new or
    // renamed folder's name (a renamed file keeps its suffix, see
    // MkFileCopyEngine::keptSuffixName and freeFileName).
    static QString uniqueName(const QString &folder, const QString &name);
    // A name an operator may give a file or folder: not empty, "." or "..",
    // and without separators or control characters.
    static bool isValidName(const QString &name);

    // Pastes the named entries of the source folder into the destination
    // folder (operation 0 copy, 1 move) and tells how many failed.
    int pasteItems(const QString &destinationFolder, const QString &sourceFolder, const QStringList &names,
                   int operation);

    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void on_btnUpLevel_clicked();
    void on_btnCreateFolder_clicked();
    void on_btnDelete1_clicked();
    void on_btnRename_clicked();
    void on_btnCopy1_clicked();
    void on_btnCut_clicked();
    void on_btnPaste_clicked();
    void on_btnRenameConfirm_clicked();
    void on_btnRenameCancel_clicked();
    void on_btnGoTo_clicked();
    void on_btnOperate_clicked();
    void slot_fileSelectChanged(const QItemSelection &selected, const QItemSelection &deselected);

private:
    void retranslate();
    void setFontMode();
    void driveClicked(QListWidgetItem *item);
    // The folder the drive "/" stands for.
    QString homeFolder() const;
    // Lists the removable drives again, beside the screen; drivesListed
    // follows and leaves a drive that was pulled out.
    void refreshDrives();
    void drivesListed(const QStringList &drives);
    // Not during a paste nor under a question of the dialog's own.
    bool mayChangeDrives() const;
    bool isSaving() const;
    // The folder a save was about to go into is gone (with its drive, or
    // by itself): the save waits, saying so, until the operator chooses a
    // folder (chooseFolder).
    void loseFolder(const QString &folder, bool drivePulled);
    // showFolder for a folder the operator chose.
    bool chooseFolder(const QString &path, bool updatePosition = true);
    void fillDriveList();
    void leavePulledDrives(const QStringList &pulled);
    void fileClicked(const QModelIndex &index);
    void fileDoubleClicked(const QModelIndex &index);
    void recordSource(int pendingOperation);
    // The program's account, rights and settings files are not listed.
    void hideProtectedEntries();
    void setPanelsEnabled(bool enabled);
    // Shows the folder when the access code allows it; false when refused.
    bool showFolder(const QString &path, bool updatePosition = true);
    // Asks for the access code on the way into the system partition.
    bool mayEnter(const QString &path);
    QString absolutePath(const QString &typed) const;
    // In a save dialog, asks before the chosen path's file (with the mark
    // files' suffix) replaces another existing file; false on Cancel.
    bool mayReplace(const QString &path);
    void refuseName(const QString &title);
    // True when the folder may be written in; else tells the operator why not.
    bool mayWriteIn(const QString &folder, const QString &title);
    // The font folders' fonts are registered again after a change.
    void fontsMayHaveChanged();
    // How many failed and why, the first few named.
    QString pasteFailureText(int failed) const;
    // Says which families an imported font brought, or why it was not
    // imported (and takes it out of the font folder again).
    void reportImport(const QString &path);

    Ui::MkWidgetFileManager *ui;
    QFileSystemModel *model;
    QItemSelectionModel *selection;
    MkFileCopyEngine *engine;
    // The program's drive list, shared by every dialog.
    MkRemovableDrives *removable;
    MkFileAreas areas;
    // The file-system roots (and a root path set), then the removable drives.
    QStringList fixedDrives;
    QStringList removableDrives;
    // The folder shown, also once it is gone from the model.
    QString shownPath;
    // Lists the drives again after a question or a paste.
    QTimer *relist;
    // The folder of a save whose drive was pulled, until another is chosen.
    QString lostFolder;
    bool lostWithItsDrive = false;
    int operationValue = NoOperation;
    // The mode set, which a pending copy or cut does not overwrite.
    int dialogMode = NoOperation;
    bool fileOperations = true;
    QString documentFile;
    QString sourceFolder;
    QString sourceName;
    QString selected;
    bool fontMode = false;
    bool partitionOpened = false;
    bool pasting = false;
    // A close asked for during a paste, carried out when it ends.
    int pendingResult = -1;
    const char *titleText = nullptr;
    const char *actionText = nullptr;
    const char *pasteText = nullptr;
};

#endif // MKWIDGETFILEMANAGER_H
