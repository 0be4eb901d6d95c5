#ifndef MKEXCELSOURCE_H
#define MKEXCELSOURCE_H

#include "MkFileSource.h"

#include <QStringList>

#include <memory>

class MkXlsxDocument;
class MkXlsxWorksheet;

// One cell of a chosen column of an .xlsx worksheet per mark, row 1 (the
// headings) first, as a spreadsheet shows it. A workbook without the chosen
// sheet falls back to its first sheet. A workbook is read once per file
// while sources hold it: copies, and sources opening the unchanged file,
// share it.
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
    // Accepts names ending in "xlsx" (any case) that hold a readable workbook.
    bool openFile(const QString &name, QIODevice::OpenMode mode) override;

    bool initXlsx();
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
    bool openWorkbook(const QString &name);
    void initWorkSheet();
    void readAhead();

    std::shared_ptr<const MkXlsxDocument> m_workbook;
    const MkXlsxWorksheet *m_worksheet = nullptr;
    int m_rowCount = 0;
    int m_colCount = 0;
    QString m_sheetName;
    quint32 m_column = 1;
};

#endif // MKEXCELSOURCE_H
