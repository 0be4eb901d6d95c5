#ifndef MKEXCELSOURCE_H
#define MKEXCELSOURCE_H

#include "MkFileSource.h"

#include <QStringList>

#include <memory>

class MkWorkbookRead;
class MkXlsxDocument;
class MkXlsxWorksheet;

// One cell of a chosen column of an .xlsx worksheet per mark, row 1 (the
// headings) first, as a spreadsheet shows it. A workbook without the chosen
// sheet falls back to its first sheet. A workbook is read once per file
// while sources hold it: copies, and sources opening the unchanged file,
// share it (MkWorkbookRead). A source loaded from a document, copied, or
// opened with openFileBeside reads its workbook beside the screen: until
// the read is done it gives the values it holds read ahead, and isWaiting
// tells when the next update needs a row it does not hold yet.
class MKMARKDATAMANAGER_EXPORT MkExcelSource : public MkFileSource
{
public:
    MkExcelSource();
    MkExcelSource(const QString &name, QIODevice::OpenMode mode);
    MkExcelSource(const MkExcelSource &other);
    MkExcelSource &operator=(const MkExcelSource &other) = delete;
    ~MkExcelSource() override;

    MkAbstractDataSource *clone() override;
    void save(QDataStream &stream) const override;
    // Reopens the stored workbook and selects the stored sheet.
    bool load(QDataStream &stream) override;
    const QString &update() override;
    const QString &getNext() override;
    QString getType() const override;
    // Ignored beyond the sheet's last row.
    void setCurrent(const quint64 &current) override;
    void setIsLoop(bool isLoop) override;
    // Accepts names ending in "xlsx" (any case) that hold a readable
    // workbook, read before it returns.
    bool openFile(const QString &name, QIODevice::OpenMode mode) override;
    bool isWaiting() override;

    // Opens the file and reads its workbook beside the screen, starting at
    // row 1; false, with nothing changed, for a name openFile refuses at
    // once (its ending, not a readable file). workbookRead tells when the
    // read is done; isOpen is false then when the file was no workbook.
    bool openFileBeside(const QString &name);
    // Whether the workbook is still being read.
    bool isReading();
    // The read of the source's workbook; null without one.
    MkWorkbookRead *workbookRead() const;

    void closeExcel();
    QStringList getSheetNameList() const;
    QString getSheetName() const;
    void setSheetName(const QString &name);
    quint32 getColIndex() const;
    void setColIndex(quint32 column);
    // The texts of row 1, the column headings.
    QStringList getColList() const;
    int getRowCount() const;
    int getColCount() const;
    QString getValue(const int &row, const int &column) const;

private:
    // Opens the file and reads its workbook, beside the screen or at once.
    bool openWorkbook(const QString &name, bool beside);
    // Takes in what a read that ended brought; a workbook that could not
    // be read closes the file. Nothing else a caller sees changes, so the
    // const getters call it too.
    void settle();
    void initWorkSheet();
    void readAhead();

    std::shared_ptr<MkWorkbookRead> m_read;
    // Set once the read is done and taken in.
    bool m_settled = true;
    // A loop to apply once the rows are known.
    bool m_loopPending = false;
    // A document's source warns when its workbook does not read.
    bool m_warnIfUnread = false;
    std::shared_ptr<const MkXlsxDocument> m_workbook;
    const MkXlsxWorksheet *m_worksheet = nullptr;
    int m_rowCount = 0;
    int m_colCount = 0;
    QString m_sheetName;
    quint32 m_column = 1;
};

#endif // MKEXCELSOURCE_H
