#ifndef MKREOPENEDDOCUMENT_H
#define MKREOPENEDDOCUMENT_H

#include "MkGraphicsTextItem.h"
#include "MkRecordsOnlyScope.h"
#include "MkShapeManager.h"

#include <QByteArray>
#include <QDataStream>

// A document's bytes opened again as records only (no device attached, no
// file opened) while it lives: what a file holds, read without disturbing
// the devices and files of the document that wrote it.
//     const MkReopenedDocument stored(bytes);
//     QVERIFY(stored.isOpen());
//     QCOMPARE(stored.text()->text(), QStringLiteral("SN8"));
class MkReopenedDocument
{
    // First: in force from the load until the items are gone.
    const MkRecordsOnlyScope recordsOnly;

public:
    explicit MkReopenedDocument(const QByteArray &bytes)
    {
        QDataStream in(bytes);
        opened = manager.load(in);
    }

    // Whether the bytes are a document the program opens.
    bool isOpen() const { return opened; }
    // The items in the file's order.
    QList<MkAbstractGraphicsItem *> items() const { return manager.storedItems(); }
    // The first text item in the file's order; null when there is none.
    MkGraphicsTextItem *text() const
    {
        for (MkAbstractGraphicsItem *item : items()) {
            if (auto *found = dynamic_cast<MkGraphicsTextItem *>(item))
                return found;
        }
        return nullptr;
    }

    MkShapeManager manager;

private:
    bool opened = false;
};

#endif // MKREOPENEDDOCUMENT_H
