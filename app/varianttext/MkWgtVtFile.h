#ifndef MKWGTVTFILE_H
#define MKWGTVTFILE_H

#include "MkWgtVtEdrAbstract.h"

#include <QElapsedTimer>
#include <QPointer>

class MkExcelSource;
class MkFileSource;
class MkTxtSource;
class MkWorkbookRead;
class QTimer;

namespace Ui {
class MkWgtVtFile;
}

// The page of the two file-fed sources: a text file, one line per mark, or
// one column of an .xlsx sheet. For a new entry the page makes the source of
// the chosen kind itself and owns it until the dialog takes it on "ok"; for
// an existing entry it edits the bound source in place. Every field writes
// into the source at once; apply checks the path and that the source has
// that file open. A workbook is read beside the screen: meanwhile the page
// answers (another file, another kind, the dialog's cancel stop the read;
// "ok" is refused in words), its sheet and column lists wait, and a read
// that takes longer than ReadingShownAfterMs shows its progress.
class MkWgtVtFile : public MkWgtVtEdrAbstract
{
    Q_OBJECT

public:
    explicit MkWgtVtFile(QWidget *parent = nullptr);
    ~MkWgtVtFile() override;

    void setSource(MkAbstractDataSource *source) override;
    bool apply() override;
    void forgetSource(MkAbstractDataSource *source) override;

    // The page's source of that kind, created (with no file) when it has none.
    MkTxtSource *getTxtSource();
    MkExcelSource *getExcelSource();
    // 0 text file, 1 spreadsheet.
    int getFileType() const;
    void setFileType(int index);
    void setFileTypeEnabled(bool enabled);
    bool getIsEdit() const;
    void setIsEdit(bool edit);
    void setDialogParent(QWidget *parent);
    // Drop the reference without deleting: the dialog has taken the source,
    // or it belongs to the variable text.
    void clearTxtSource();
    void clearExcelSource();
    // Deletes the sources the page made and never handed over.
    void discardCreatedSources();
    // "1" in current and increment, no path, loop unchecked; writes nothing.
    void clearForm();
    // Whether the page waits for the spreadsheet source's workbook.
    bool isReading() const;

    static constexpr int ReadingShownAfterMs = 300;

private slots:
    void on_pathBtn_clicked();
    void on_IsLoopBtn_clicked();
    void on_lineEdit_2_textChanged(const QString &text);
    void on_comboBox_currentIndexChanged(int index);
    void on_lineEdit_3_textChanged(const QString &text);
    void on_comboBox_sheet_currentTextChanged(const QString &name);
    void on_comboBox_col_currentIndexChanged(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The source of the kind chosen in the type combo, created when missing.
    MkFileSource *workingSource();
    // Has the working source open the path; fills the sheet and column lists
    // and the counters from it.
    bool openPath(const QString &path);
    void showCounters(MkFileSource *source);
    void showSheets();
    // The sheets and columns of a workbook just opened, its first sheet chosen.
    void showNewSheets();
    void setSpreadsheetFieldsVisible(bool visible);
    // Waits for the spreadsheet source's workbook, if it is being read, and
    // then shows its sheets: the stored ones, or those of a new file.
    void waitForWorkbook(bool stored);
    void workbookDone();
    void showReading();
    void endReading();

    Ui::MkWgtVtFile *ui;
    MkTxtSource *txtSource = nullptr;
    MkExcelSource *excelSource = nullptr;
    bool isEdit = false;
    QWidget *dialogParent = nullptr;
    // Made by the page and not yet handed to the dialog.
    bool ownsTxt = false;
    bool ownsExcel = false;
    // The read waited for, and whether the source's stored sheet is shown then.
    QPointer<MkWorkbookRead> reading;
    bool readingStored = false;
    QTimer *readingTimer = nullptr;
    QElapsedTimer readingFor;
};

#endif // MKWGTVTFILE_H
