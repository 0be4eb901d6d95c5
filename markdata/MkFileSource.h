#ifndef MKFILESOURCE_H
#define MKFILESOURCE_H

#include "MkAbstractDataSource.h"

#include <QIODevice>
#include <QVector>

class QFile;

// A source fed from a file: the file's name, the open file and the values
// read ahead from it, value i (from 1) belonging to current = i. Only regular
// files are opened, and only for reading.
class MKMARKDATAMANAGER_EXPORT MkFileSource : public MkAbstractDataSource
{
public:
    MkFileSource();
    MkFileSource(const QString &name, QIODevice::OpenMode mode);
    // Takes the name and the values read so far and opens the file anew.
    MkFileSource(const MkFileSource &other);
    MkFileSource &operator=(const MkFileSource &other) = delete;
    ~MkFileSource() override;

    void save(QDataStream &stream) const override;
    // Reads the record; opening is the derived source's business.
    bool load(QDataStream &stream) override;
    const QString &getRule() override;
    bool isCounting() const override;
    // Also the values read so far and whether the file is open.
    bool takePlace(const MkAbstractDataSource &other) override;

    // Opens name (every "file://" removed) for reading; false when it is not
    // a regular file or cannot be read.
    virtual bool openFile(const QString &name, QIODevice::OpenMode mode);

    // True at once for the name already set; else the kind's own openFile.
    bool setFileName(QString name);
    QString getFileName() const;
    void closeFile();
    bool isOpen() const;
    bool getIsOpen() const;
    quint32 getBufNum() const;
    void setBufNum(quint32 bufNum);
    QVector<QString> getVecVar() const;

    static bool isFileExist(const QString &path);

protected:
    struct FileRecord : Record
    {
        QString fileName;
        bool isOpen = false;
        qint32 bufNum = 256;
        QVector<QString> values;
    };
    static bool readFileRecord(QDataStream &stream, FileRecord &record);
    void applyFileRecord(const FileRecord &record);
    // The buffer size in force: below 1 counts as 256.
    int readAheadCount() const;

    QFile *m_file = nullptr;
    QString m_fileName;
    bool m_isOpen = false;
    qint32 m_bufNum = 256;
    QVector<QString> m_vecVar;
};

#endif // MKFILESOURCE_H
