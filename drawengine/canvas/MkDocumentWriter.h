#ifndef MKDOCUMENTWRITER_H
#define MKDOCUMENTWRITER_H

#include "MkDrawEngineLibGlobal.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QVector>

class MkAbstractGraphicsItem;
class MkShapeManager;

// Writes a document stream into memory in steps that each end by a
// deadline, so that a large document is written while the event loop runs:
// the document's head (variable-text table, id counter, item count), then
// each item's record. What is written opens again: a variable text showing
// a value the reader would refuse (too long to be laid out) is written
// showing its fixed text, or none, its sources whole; any other item the
// reader would refuse fails the whole, and so does an item gone between
// steps.
//     MkDocumentWriter writer(manager, manager.storedItems());
//     while (writer.step(QDeadlineTimer(40)))
//         ...;                          // the event loop runs between steps
//     if (!writer.failed())
//         use(writer.bytes(), writer.offsets());
class MKDRAWENGINELIB_EXPORT MkDocumentWriter
{
    Q_DECLARE_TR_FUNCTIONS(MkDocumentWriter)

public:
    // The head of manager with items as its items (in storedItems order).
    MkDocumentWriter(MkShapeManager &manager, const QList<MkAbstractGraphicsItem *> &items);
    MkDocumentWriter(const MkDocumentWriter &) = delete;
    MkDocumentWriter &operator=(const MkDocumentWriter &) = delete;

    // Works until the deadline has passed; true while work remains.
    bool step(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool failed() const;
    // Why it failed, for the operator; empty otherwise.
    QString problem() const;
    // 0 to 100.
    int progress() const;

    // The stream written.
    const QByteArray &bytes() const;
    // Where each item's record begins in it.
    const QVector<qint64> &offsets() const;

private:
    bool writeItem(int index);
    void fail(const QString &problem);

    MkShapeManager &manager;
    QList<QPointer<MkAbstractGraphicsItem>> items;
    QByteArray written;
    QBuffer buffer;
    QDataStream stream;
    QVector<qint64> itemOffsets;
    int next = -1;
    QString why;
};

#endif // MKDOCUMENTWRITER_H
