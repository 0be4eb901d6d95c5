/*
 * File page for a text or workbook source, where type index 0 is text and 1 is workbook. When
 * nothing of the chosen type is bound, the page creates a source on demand and owns it until it is
 * discarded, forgotten or replaced by a type switch. Binding fills the counters, path and loop
 * state. Choosing a path opens a text file at once, while a workbook is read beside the screen: a
 * timer shows progress, and the sheet and column lists are filled once reading finishes. apply
 * checks the extension, that the file exists and that it is open.
 */
#include "MkWgtVtFile.h"
#include "ui_MkWgtVtFile.h"

#include "MkExcelSource.h"
#include "MkFileDialogs.h"
#include "MkIntValidator.h"
#include "MkLogging.h"
#include "MkTxtSource.h"
#include "MkWorkbookRead.h"

#include <QEvent>
#include <QListView>
#include <QSignalBlocker>
#include <QTimer>

MK_LOGGING_CATEGORY(MkWgtVtFile)

MkWgtVtFile::MkWgtVtFile(QWidget *parent)
    : MkWgtVtEdrAbstract(parent)
    , ui(new Ui::MkWgtVtFile)
{
    ui->setupUi(this);
    ui->comboBox->setView(new QListView(ui->comboBox));
    for (QLineEdit *edit : {ui->lineEdit_3, ui->lineEdit_2}) {
        setIntValidator(edit, 0, 10000, this);
        setDigitsOnly(edit);
    }
    // A click toggles it, so looping can be switched off again.
    ui->IsLoopBtn->setAutoExclusive(false);
    // The sheet and column fields are shown only while the workbook type is chosen; the type
    // combo's slot switches them.
    setSpreadsheetFieldsVisible(false);
    readingTimer = new QTimer(this);
    // The timer polls every 100 ms, but the bar appears only after ReadingShownAfterMs, so a short
    // read shows nothing.
    readingTimer->setInterval(100);
    connect(readingTimer, &QTimer::timeout, this, &MkWgtVtFile::showReading);
    ui->readingBar->setRange(0, 100);
    ui->labelReading->hide();
    ui->readingBar->hide();
}

MkWgtVtFile::~MkWgtVtFile()
{
    // Only sources this page created are deleted; a bound source belongs to its caller.
    discardCreatedSources();
    delete ui;
}

MkTxtSource *MkWgtVtFile::getTxtSource()
{
    // Created lazily with an empty name; ownsTxt marks it for deletion by discardCreatedSources or
    // by the type switch.
    if (!txtSource) {
        txtSource = new MkTxtSource(QString(), QIODevice::ReadOnly);
        ownsTxt = true;
    }
    return txtSource;
}

MkExcelSource *MkWgtVtFile::getExcelSource()
{
    if (!excelSource) {
        excelSource = new MkExcelSource(QString(), QIODevice::ReadOnly);
        ownsExcel = true;
    }
    return excelSource;
}

MkFileSource *MkWgtVtFile::workingSource()
{
    // Any index other than 0 means the workbook, and both getters create a source when none is
    // held, so this never returns null.
    if (ui->comboBox->currentIndex() == 0)
        return getTxtSource();
    return getExcelSource();
}

int MkWgtVtFile::getFileType() const
{
    return ui->comboBox->currentIndex();
}

void MkWgtVtFile::setFileType(int index)
{
    if (index == 0 || index == 1)
        ui->comboBox->setCurrentIndex(index);
}

void MkWgtVtFile::setFileTypeEnabled(bool enabled)
{
    ui->comboBox->setEnabled(enabled);
}

bool MkWgtVtFile::getIsEdit() const
{
    return isEdit;
}

void MkWgtVtFile::setIsEdit(bool edit)
{
    isEdit = edit;
}

void MkWgtVtFile::setDialogParent(QWidget *parent)
{
    dialogParent = parent;
}

void MkWgtVtFile::clearTxtSource()
{
    txtSource = nullptr;
    ownsTxt = false;
}

void MkWgtVtFile::clearExcelSource()
{
    // The wait is ended first, so the timer and the finished connection no longer refer to this
    // source's reader.
    endReading();
    excelSource = nullptr;
    ownsExcel = false;
}

void MkWgtVtFile::discardCreatedSources()
{
    if (ownsTxt) {
        // The base binding is cleared before the delete, so source() never returns the freed
        // pointer.
        MkWgtVtEdrAbstract::forgetSource(txtSource);
        delete txtSource;
        clearTxtSource();
    }
    if (ownsExcel) {
        MkWgtVtEdrAbstract::forgetSource(excelSource);
        delete excelSource;
        clearExcelSource();
    }
}

void MkWgtVtFile::forgetSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::forgetSource(source);
    // A null source clears nothing; a matching source owned by a caller is only dropped here,
    // never deleted.
    if (!source)
        return;
    if (source == txtSource)
        clearTxtSource();
    if (source == excelSource)
        clearExcelSource();
}

void MkWgtVtFile::clearForm()
{
    const QSignalBlocker current(ui->lineEdit_3);
    const QSignalBlocker increment(ui->lineEdit_2);
    ui->lineEdit_3->setText(QStringLiteral("1"));
    ui->lineEdit_2->setText(QStringLiteral("1"));
    ui->lineEdit->clear();
    ui->IsLoopBtn->setChecked(false);
}

void MkWgtVtFile::setSpreadsheetFieldsVisible(bool visible)
{
    ui->label_5->setVisible(visible);
    ui->label_6->setVisible(visible);
    ui->comboBox_sheet->setVisible(visible);
    ui->comboBox_col->setVisible(visible);
}

void MkWgtVtFile::showCounters(MkFileSource *source)
{
    const QSignalBlocker current(ui->lineEdit_3);
    const QSignalBlocker increment(ui->lineEdit_2);
    // Blocked, so showing the source's values does not write them straight back through the
    // text-changed slots.
    ui->lineEdit_3->setText(QString::number(source->getCurrent()));
    ui->lineEdit_2->setText(QString::number(source->getIncrement()));
}

// The stored sheet and column of the spreadsheet source, shown without
// writing them back.
void MkWgtVtFile::showSheets()
{
    const QSignalBlocker sheets(ui->comboBox_sheet);
    const QSignalBlocker columns(ui->comboBox_col);
    ui->comboBox_sheet->clear();
    ui->comboBox_col->clear();
    if (!excelSource)
        return;
    ui->comboBox_sheet->addItems(excelSource->getSheetNameList());
    // findText gives -1 for a missing sheet, and qMax turns that into the first sheet; with an
    // empty list the index stays at -1.
    ui->comboBox_sheet->setCurrentIndex(qMax(0, ui->comboBox_sheet->findText(excelSource->getSheetName())));
    // A sheet gone from the workbook: the source reads its first sheet.
    if (ui->comboBox_sheet->count() > 0 && ui->comboBox_sheet->currentText() != excelSource->getSheetName())
        excelSource->setSheetName(ui->comboBox_sheet->currentText());
    ui->comboBox_col->addItems(excelSource->getColList());
    // The source counts columns from 1 and the combo from 0: column 3 is item 2, and a stored 0
    // gives -1, which means no selection.
    ui->comboBox_col->setCurrentIndex(int(excelSource->getColIndex()) - 1);
}

void MkWgtVtFile::setSource(MkAbstractDataSource *source)
{
    discardCreatedSources();
    MkWgtVtEdrAbstract::setSource(source);
    clearTxtSource();
    clearExcelSource();
    if (auto *txt = dynamic_cast<MkTxtSource *>(source))
        txtSource = txt;
    else if (auto *excel = dynamic_cast<MkExcelSource *>(source))
        excelSource = excel;
    // When the bound source is of neither kind, both pointers stay null and the form keeps what it
    // showed.
    MkFileSource *file = txtSource ? static_cast<MkFileSource *>(txtSource) : excelSource;
    if (file) {
        showCounters(file);
        ui->lineEdit->setText(file->getRule());
        ui->IsLoopBtn->setChecked(file->getIsLoop());
        ui->comboBox->setEnabled(false);
        if (excelSource) {
            showSheets();
            // Read beside the screen since its document opened: its lists
            // come once it is.
            waitForWorkbook(true);
        }
    }
    isEdit = true;
}

bool MkWgtVtFile::openPath(const QString &path)
{
    MkFileSource *file = workingSource();
    if (file == excelSource) {
        // A workbook is read beside the screen; its lists come once it is.
        const bool held = excelSource->getFileName() == path && (excelSource->isOpen() || excelSource->isReading());
        if (!held && !excelSource->openFileBeside(path)) {
            endReading();
            const QSignalBlocker sheets(ui->comboBox_sheet);
            const QSignalBlocker columns(ui->comboBox_col);
            ui->comboBox_sheet->clear();
            ui->comboBox_col->clear();
            return false;
        }
        waitForWorkbook(false);
        return true;
    }
    // A name the source already holds opens nothing by itself: open it anew
    // when the earlier attempt failed.
    const bool opened = file->getFileName() == path ? (file->isOpen() || file->openFile(path, QIODevice::ReadOnly))
                                                    : file->setFileName(path);
    if (opened)
        showCounters(file);
    return opened;
}

void MkWgtVtFile::waitForWorkbook(bool stored)
{
    endReading();
    readingStored = stored;
    MkWorkbookRead *read = excelSource ? excelSource->workbookRead() : nullptr;
    if (!read || !excelSource->isReading()) {
        // No read is running: a new file's lists are filled at once, while a stored source's lists
        // were already shown by showSheets.
        if (!stored)
            showNewSheets();
        return;
    }
    reading = read;
    // UniqueConnection keeps a repeated wait on the same reader from calling workbookDone twice.
    connect(read, &MkWorkbookRead::finished, this, &MkWgtVtFile::workbookDone, Qt::UniqueConnection);
    // Nothing of the workbook can be chosen until it is read.
    const QSignalBlocker sheets(ui->comboBox_sheet);
    const QSignalBlocker columns(ui->comboBox_col);
    if (!stored) {
        ui->comboBox_sheet->clear();
        ui->comboBox_col->clear();
    }
    ui->comboBox_sheet->setEnabled(false);
    ui->comboBox_col->setEnabled(false);
    ui->lineEdit_3->setEnabled(false);
    ui->readingBar->setValue(read->percent());
    readingFor.start();
    readingTimer->start();
}

void MkWgtVtFile::showReading()
{
    if (!reading) {
        endReading();
        return;
    }
    // A read that finishes within ReadingShownAfterMs never shows the bar.
    if (readingFor.elapsed() < ReadingShownAfterMs)
        return;
    ui->readingBar->setValue(reading->percent());
    ui->labelReading->show();
    ui->readingBar->show();
}

void MkWgtVtFile::endReading()
{
    if (reading)
        disconnect(reading, &MkWorkbookRead::finished, this, &MkWgtVtFile::workbookDone);
    reading = nullptr;
    readingTimer->stop();
    ui->labelReading->hide();
    ui->readingBar->hide();
    ui->comboBox_sheet->setEnabled(true);
    ui->comboBox_col->setEnabled(true);
    ui->lineEdit_3->setEnabled(true);
}

void MkWgtVtFile::workbookDone()
{
    // Acts only for the reader being waited for that is still held by the current workbook source.
    // A late signal from a reader left behind by a new path or binding is dropped.
    if (!reading || sender() != reading.data() || !excelSource || excelSource->workbookRead() != reading.data())
        return;
    const bool stored = readingStored;
    endReading();
    // Stored keeps the saved sheet and column; otherwise the new file's sheets are listed starting
    // from the first.
    if (stored)
        showSheets();
    else
        showNewSheets();
}

void MkWgtVtFile::showNewSheets()
{
    if (!excelSource)
        return;
    {
        // The column list is refilled with its signal blocked, so no column index is written from
        // it here.
        const QSignalBlocker columns(ui->comboBox_col);
        ui->comboBox_col->clear();
        ui->comboBox_col->addItems(excelSource->getColList());
    }
    // Filling the sheets chooses the first, which lists its columns.
    ui->comboBox_sheet->clear();
    ui->comboBox_sheet->addItems(excelSource->getSheetNameList());
    if (excelSource->isOpen())
        showCounters(excelSource);
}

bool MkWgtVtFile::isReading() const
{
    return reading != nullptr;
}

bool MkWgtVtFile::apply()
{
    setErrorString(QString());
    const QString path = ui->lineEdit->text();
    // The extension must match the type exactly: because the check is case-sensitive, "data.XLSX"
    // is refused for a workbook.
    const QString ending = ui->comboBox->currentIndex() == 0 ? QStringLiteral(".txt") : QStringLiteral(".xlsx");
    if (!path.endsWith(ending, Qt::CaseSensitive)) {
        setErrorString(tr("Incorrect path"));
        return false;
    }
    if (!MkFileSource::isFileExist(path)) {
        setErrorString(tr("file no exist"));
        return false;
    }
    MkFileSource *file = workingSource();
    // A name counts as held when it is open, or for a workbook while it is still being read; only
    // otherwise is it opened here.
    const bool held = file->getFileName() == path && (file->isOpen() || (file == excelSource && excelSource->isReading()));
    if (!held && !openPath(path)) {
        setErrorString(tr("file open fail"));
        return false;
    }
    // Opening a workbook starts a read beside the screen, so an apply on a new path can stop here
    // and must be repeated once the read is done.
    if (file == excelSource && excelSource->isReading()) {
        setErrorString(tr("The workbook is still being read"));
        return false;
    }
    if (!file->isOpen()) {
        setErrorString(tr("file open fail"));
        return false;
    }
    return true;
}

void MkWgtVtFile::on_pathBtn_clicked()
{
    const QString filter = ui->comboBox->currentIndex() != 0 ? QStringLiteral("*.xlsx") : QStringLiteral("*.txt");
    const QString path = MkFileDialogs::getOpenFileName({filter}, dialogParent);
    if (path.isEmpty())
        return;
    ui->lineEdit->setText(path);
    openPath(path);
}

void MkWgtVtFile::on_IsLoopBtn_clicked()
{
    workingSource()->setIsLoop(ui->IsLoopBtn->isChecked());
}

void MkWgtVtFile::on_lineEdit_2_textChanged(const QString &text)
{
    workingSource()->setIncrement(quint64(qint64(text.toInt())));
}

void MkWgtVtFile::on_comboBox_currentIndexChanged(int index)
{
    ui->lineEdit->clear();
    // The path is cleared in both directions. Choosing the workbook deletes an owned text source,
    // and choosing text deletes an owned workbook source and empties its lists.
    if (index != 0) {
        if (ownsTxt)
            delete txtSource;
        clearTxtSource();
        setSpreadsheetFieldsVisible(true);
    } else {
        // The pointer is taken before clearExcelSource nulls it, and it is deleted only after the
        // wait on its reader has ended.
        MkExcelSource *gone = ownsExcel ? excelSource : nullptr;
        clearExcelSource();
        delete gone;
        const QSignalBlocker sheets(ui->comboBox_sheet);
        const QSignalBlocker columns(ui->comboBox_col);
        ui->comboBox_sheet->clear();
        ui->comboBox_col->clear();
        setSpreadsheetFieldsVisible(false);
    }
}

void MkWgtVtFile::on_lineEdit_3_textChanged(const QString &text)
{
    workingSource()->setCurrent(quint64(qint64(text.toInt())));
}

void MkWgtVtFile::on_comboBox_sheet_currentTextChanged(const QString &name)
{
    // While a workbook is being read, the page itself fills or clears the sheet list, so nothing
    // is written to the source.
    if (!excelSource || isReading())
        return;
    excelSource->setSheetName(name);
    // The list is refilled without blocking: clearing it writes column 0, and the first new item
    // then writes column 1.
    ui->comboBox_col->clear();
    ui->comboBox_col->addItems(excelSource->getColList());
}

void MkWgtVtFile::on_comboBox_col_currentIndexChanged(int index)
{
    // Combo index plus one: item 0 is column 1, and the -1 of a cleared list gives 0.
    if (excelSource)
        excelSource->setColIndex(quint32(index + 1));
}

void MkWgtVtFile::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Blocked, so retranslating the type items cannot run the slot that clears the path and
        // deletes sources.
        const QSignalBlocker kind(ui->comboBox);
        ui->retranslateUi(this);
        return;
    }
    MkWgtVtEdrAbstract::changeEvent(event);
}
