#ifndef MKVARIANTTEXTMANAGER_H
#define MKVARIANTTEXTMANAGER_H

#include "MkDrawEngineLibGlobal.h"
#include "MkSingletonTemplate.h"

#include <QList>

class MkTextShapeBase;
class MkVariantText;
class QDataStream;

// Process-wide table of variable texts by id, each shared by a list of text
// shapes. Its stream stands at the head of every document.
class MKDRAWENGINELIB_EXPORT MkVariantTextManager : public MkSingletonTemplate<MkVariantTextManager>
{
    friend class MkSingletonTemplate<MkVariantTextManager>;

public:
    struct Entry
    {
        qint32 id = 0;
        MkVariantText *variantText = nullptr; // owned by the table
        QList<MkTextShapeBase *> shapes;      // not owned
    };

    // A new entry for the shape with a fresh id; 0 (nothing added) for null.
    int newItem(MkTextShapeBase *shape);
    void appendItem(int id, MkTextShapeBase *shape);
    bool hasId(int id) const;
    MkVariantText *getVariantText(MkTextShapeBase *shape) const;
    // Drops the shape; the first entry left without shapes goes with its text.
    void deleteItem(MkTextShapeBase *shape);
    void deleteAll();
    // Drops every reference to a shape that is going away; its entries stay.
    void forgetShape(MkTextShapeBase *shape);
    // Advances each entry once per shape and hands each shape its value.
    void flush();

    int getLastId() const;
    int count() const;

    void save(QDataStream &stream) const;
    // Appends the stored entries and takes the stored last id. A damaged table
    // changes nothing and gives false.
    bool load(QDataStream &stream);

    // The two halves of load, for readers that must not change anything until
    // the rest of their stream has been read too.
    static bool read(QDataStream &stream, qint32 &lastId, QList<Entry> &entries);
    void append(qint32 lastId, const QList<Entry> &entries);
    static void deleteEntries(QList<Entry> &entries);

private:
    MkVariantTextManager();
    ~MkVariantTextManager();

    QList<Entry> entries;
    qint32 lastId = 0;
};

#endif // MKVARIANTTEXTMANAGER_H
