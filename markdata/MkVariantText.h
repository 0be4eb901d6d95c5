#ifndef MKVARIANTTEXT_H
#define MKVARIANTTEXT_H

#include "MkMarkDataManagerGlobal.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class MkAbstractDataSource;
class QDataStream;

// The variable text of one text item: an ordered list of sources that it owns.
// Its value is the concatenation of the sources' values. Copies clone every
// source.
class MKMARKDATAMANAGER_EXPORT MkVariantText
{
public:
    MkVariantText();
    MkVariantText(const MkVariantText &other);
    MkVariantText &operator=(const MkVariantText &other);
    virtual ~MkVariantText();

    virtual void save(QDataStream &stream) const;
    // Appends the stream's sources and takes its text and display names. On a
    // damaged record (short stream, unknown type, impossible count) nothing
    // changes, the stream is left failed and false is returned.
    virtual bool load(QDataStream &stream);

    // Takes ownership; null is ignored.
    void addSource(MkAbstractDataSource *source);
    // Null when there is no source at index; the variable text keeps ownership.
    MkAbstractDataSource *getSource(int index) const;
    int count() const;
    void upMove(int index);
    void downMove(int index);
    void removeSource(int index);
    // Puts source at index in place of the one there, which is returned to
    // the caller to delete; null (and nothing done) without one there.
    MkAbstractDataSource *replaceSource(int index, MkAbstractDataSource *source);

    // One source as an entry of the stream holds it (its type name and
    // record), and a new source made from such an entry; null when the
    // entry does not load.
    static QByteArray saveEntry(const MkAbstractDataSource &source);
    static MkAbstractDataSource *loadEntry(const QByteArray &entry);
    // The text as its item's record holds it.
    QByteArray record() const;

    // Rebuilds the display names: type, ":" and rule of each source.
    void updateSrcList();
    const QStringList &getSourceNameList() const;

    QString getText() const;
    // Produces the value for a mark and advances every source.
    void update();
    // Every source gives back what the last update took (a mark that was
    // never sent); the text stays, as the next update produces it again.
    void giveBack();
    // Every source keeps what the last update took (a mark that went out).
    void keep();
    // What each source gave the last update, in source order; none once
    // given back.
    QStringList takenValues() const;
    // Previews the value without advancing; also replaces the text.
    QString getNext();

private:
    void clear();
    static void writeEntry(QDataStream &stream, const MkAbstractDataSource &source);
    // The source of the entry at the stream's position; null, with the
    // stream failed, when it is damaged.
    static MkAbstractDataSource *readEntry(QDataStream &stream);

    QMap<int, MkAbstractDataSource *> m_sources;
    QString m_text;
    QStringList m_sourceNames;
    QStringList m_taken;
};

MKMARKDATAMANAGER_EXPORT QDataStream &operator<<(QDataStream &stream, const MkVariantText &text);
MKMARKDATAMANAGER_EXPORT QDataStream &operator>>(QDataStream &stream, MkVariantText &text);

#endif // MKVARIANTTEXT_H
