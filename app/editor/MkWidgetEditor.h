#ifndef MKWIDGETEDITOR_H
#define MKWIDGETEDITOR_H

#include "MkItemHandOver.h"
#include "MkJobFile.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class MkAbstractGraphicsItem;
class MkDocumentBuilder;
class MkDocumentLoader;
class MkGraphics2DCodeItem;
class MkGraphicsDocument;
class MkItemPropertyEditorManager;
class MkPixmapLoader;
class MkPixmapPicture;
class MkSlicedUndo;
class MkWidgetGeometricItem;
class MkWidgetItemPropertyEditor;
class QButtonGroup;
class QGraphicsItem;
class QProgressDialog;

namespace Ui {
class MkWidgetEditor;
}

// The editor page: one document between a bar of file and creation buttons
// and a right-hand panel of tools, the object list and the pens. Every edit
// goes on the document's undo stack; the main window moves the items to the
// mark page and back (closing and marking save them where they are,
// MkJobStore):
//     markPage->setItems(editor->itemList());
//     editor->restoreItems(markPage->takeItems(), MkItemHandOver::Order::OfTheList);
class MkWidgetEditor : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetEditor(QWidget *parent = nullptr);
    ~MkWidgetEditor() override;

    // The parent of the file dialogs; set by the main window.
    void setMainWindow(QWidget *window);
    QWidget *mainWindow() const;

    MkGraphicsDocument *document() const;
    MkWidgetItemPropertyEditor *propertyEditor() const;
    MkWidgetGeometricItem *shapePicker() const;
    // The file the document was last opened from or saved to; empty when untitled.
    QString currentFilePath() const;
    // That file as the program last read or wrote it.
    MkJobFile &jobFile();

    // Takes the items back from the mark page, variable texts showing
    // their next value, stacked as the scene they leave stacks them, or as
    // the list gives them (MkItemHandOver::Order::OfTheList: bottom first,
    // as the mark page lists them; nothing is sorted).
    void restoreItems(const QList<MkAbstractGraphicsItem *> &items,
                      MkItemHandOver::Order order = MkItemHandOver::Order::OfTheirScene);
    // The document's items, topmost first.
    QList<MkAbstractGraphicsItem *> itemList() const;
    // A large deletion, or its undo or redo, still running a piece a turn
    // ends now: whatever reads or replaces the document calls it first.
    void finishEditing() const;
    bool isEmpty() const;
    int selectedCount() const;
    // A clear undo stack still remembers unsaved changes.
    void clearUndoStack();
    // The document holds what its file does not: edits since the last save
    // or open, or items of an untitled document.
    bool hasUnsavedChanges() const;
    // The document holds what its file does not, though no edit shows it
    // (a pen set, the undo history cleared): New and Open ask about it.
    void markChanged();
    // The file holds the document as it stands (the save a mark made).
    void markSaved();
    // The document was saved whole to path, which is now its file.
    void savedTo(const QString &path);
    // Saves to the current path without asking, into the file only as the
    // program last read or wrote it (MkJobFile::saveInPlace); nothing when
    // untitled. The problem when it was not written (the old file stays).
    MkJobFile::Problem savefile();
    // Where Save writes: the document's file, or a name the operator
    // chooses (".sld" added); empty when none was chosen.
    QString saveTarget();
    // Tells the operator that a save failed, and why.
    void tellNotSaved(const QString &reason);
    // Every pen of the settings store saves the store when it changes; a
    // second call adds nothing.
    void connectPenSignals();
    // Reads a mark file into a cleared document. A file that cannot be read
    // or is refused leaves document, path and undo stack as they were and
    // tells the operator; false then.
    bool loadFile(const QString &path);

public slots:
    void editItem();
    void displayObjectItem(bool isDisplay = true);
    void displayPropertyItem(bool show);
    void LoadPenParam();
    void SavePenParam();
    void workSizeChange();
    void on_btnSaveFile_clicked();
    // Save: to the current path, or to one the operator chooses. False when
    // nothing was saved (no path chosen, or the save failed; the operator
    // was told).
    bool saveDocument();

signals:
    void sigFilePathChanged(QString filePath);
    void sigCreatePixmap(int type);
    void sigSelectItem(bool is_select);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_btnNewFile_clicked();
    void on_btnOpenFile_clicked();
    void on_btnFileManager_clicked();
    void on_btnAsSaveFile_clicked();
    void on_btnBarCode_clicked();
    void on_btnImage_clicked();
    void on_btnGeometric_clicked();
    void on_btnFill_clicked();
    void on_btnDelete_clicked();
    void on_btnUndo_clicked();
    void on_btnRedo_clicked();
    void on_btnUp_clicked();
    void on_btnDown_clicked();
    void on_btnLeft_clicked();
    void on_btnRight_clicked();
    void on_btnOrigin_clicked();
    void on_btnRotateLeft_clicked();
    void on_btnRotateRight_clicked();
    void on_btnMirror_clicked();
    void on_btnRounding_clicked();
    void on_btnCopy_clicked();
    void on_btnMatrix_clicked();
    void on_btnView_clicked();
    void on_cbbPens2_currentTextChanged(const QString &text);
    void on_cbbPens_currentTextChanged(const QString &text);

    void sceneSelectChange();
    void addedShape(MkAbstractGraphicsItem *item);
    void cloneText(MkGraphics2DCodeItem *code);
    void showItemPen(MkAbstractGraphicsItem *item);

private:
    void setButtonStyle();
    void setCurrentPath(const QString &path);
    // Empties the document; no editor keeps an item of it.
    void clearDocument();
    // Whether the document may give way to another: asks with question
    // when it has unsaved changes (Save, Don't save, Cancel; no Save for a
    // login that may not save). False on Cancel or a save that did not happen.
    bool mayReplaceDocument(const QString &question);
    // The open actions: a path chosen replaces the document once it may.
    void openInstead(const QString &path);
    // Opens a mark file: a small one at once, a large one read beside the
    // page and built in slices, which shows its progress and stays live.
    void open(const QString &path);
    void documentRead(const QString &path, const QByteArray &bytes, const QString &error);
    // Builds the document read from path: at once when small, else in
    // slices; a refused one leaves the open document as it is.
    void build(const QString &path, const QByteArray &bytes);
    // Reads and draws the rest of a started document at once, and it
    // becomes the document; false, with the reason shown, when it is refused.
    bool takeAtOnce(MkDocumentBuilder &builder, const QString &path);
    void showBuilding(int percent);
    void documentReady(const QString &path);
    void documentBuilt(const QString &path);
    void closeDocumentProgress();
    void notOpened(const QString &error);
    // Writes the document to target, which becomes its file; a failure is
    // told to the operator.
    bool saveTo(const QString &target);
    void moveSelection(double dx, double dy);
    void rotateSelection(double undoAngle, double redoAngle);
    // The selected document items, in selection order.
    QList<MkAbstractGraphicsItem *> selectedItems() const;
    void showPen(int pen);
    // A .plt drawing becomes an item when it yields a drawing.
    void importDrawing(const QString &path);
    // A picture is measured, then decoded off the GUI thread while a
    // progress dialog shows; pictureLoaded makes the item.
    void importPicture(const QString &path);
    void pictureLoaded(const QString &path, const MkPixmapPicture &picture, const QString &error);
    // The progress of a file read beside the page (maximum 0: no measure);
    // it goes when cancelled.
    QProgressDialog *readingProgress(const QString &title, const QString &text, int maximum);

    Ui::MkWidgetEditor *ui;
    QString currentPath;
    QButtonGroup *shapeButtons = nullptr;
    MkItemPropertyEditorManager *editorManager = nullptr;
    MkWidgetGeometricItem *picker = nullptr;
    MkWidgetItemPropertyEditor *panel = nullptr;
    QWidget *window = nullptr;
    MkPixmapLoader *pictureLoader = nullptr;
    QPointer<QProgressDialog> pictureProgress;
    MkDocumentLoader *documentLoader = nullptr;
    QPointer<QProgressDialog> documentProgress;
    MkDocumentBuilder *documentBuilder = nullptr;
    // Deletion, undo and redo; a large deletion in pieces.
    MkSlicedUndo *sliced = nullptr;
    MkJobFile job;
    // Filling the pen lists at construction changes cbbPens2 once; that
    // change sets no pen.
    bool firstPenChange = true;
    // Changes the undo stack does not show (it was cleared, or the edit
    // pushed no command).
    bool changedBesideStack = false;
};

#endif // MKWIDGETEDITOR_H
