#ifndef MKTXTSOURCE_H
#define MKTXTSOURCE_H

#include "MkFileSource.h"
#include "MkTextEncoding.h"

// One line of a text file per mark, trimmed, and cut after maxLineChars
// characters (one log line per file). CR, LF and CR LF end lines; a line
// reads as UTF-8, else as GB18030, and a file with a UTF-16 byte-order mark
// as UTF-16 (MkTextEncoding). Buffered line i is line i of the file; the
// file stands after the buffered lines and is read ahead as values are
// needed.
class MKMARKDATAMANAGER_EXPORT MkTxtSource : public MkFileSource
{
public:
    static constexpr int maxLineChars = 4096;

    MkTxtSource();
    MkTxtSource(const QString &name, QIODevice::OpenMode mode);
    MkTxtSource(const MkTxtSource &other);
    MkTxtSource &operator=(const MkTxtSource &other) = delete;
    ~MkTxtSource() override;

    MkAbstractDataSource *clone() override;
    void save(QDataStream &stream) const override;
    // Reopens the stored file (never creating it) behind the buffered lines.
    // Without a file the values are empty; the buffered lines are kept.
    bool load(QDataStream &stream) override;
    const QString &update() override;
    const QString &getNext() override;
    QString getType() const override;
    // Reads ahead until line v is buffered, when the file has it.
    void setCurrent(const quint64 &current) override;
    // Accepts names ending in "txt" (any case); starts again at line 1.
    bool openFile(const QString &name, QIODevice::OpenMode mode) override;
    // Also where the other stands in its file.
    bool takePlace(const MkAbstractDataSource &other) override;

    bool loadFile();

private:
    void readAhead();
    // The next line of the file, never holding more than maxLineChars of it.
    QString readLine();
    // Reads and drops count lines.
    void move2Line(qint64 count) const;
    void standAfterBuffer(qint64 storedPos);
    // Tells the file's form by its first bytes and stands after its mark.
    void readForm();
    int unitBytes() const;

    qint64 m_pos = 0;
    bool m_lineCutLogged = false;
    bool m_unreadableLogged = false;
    MkTextEncoding::FileForm m_form = MkTextEncoding::FileForm::EightBit;
    int m_markBytes = 0;
};

#endif // MKTXTSOURCE_H
