#ifndef MKDOCUMENTBUILDER_H
#define MKDOCUMENTBUILDER_H

#include "MkCountingPlaces.h"
#include "MkValueJournal.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class MkDeviceLoad;
class MkDocumentReader;
class MkShapeManager;

// Builds the items of one mark file's bytes for the editor. The header is
// weighed at once: a document of too many items, or too large for the
// machine's memory, is refused before any item is made. Then the items are
// read, checked and drawn, and at last handed to the document, each item
// made once; in slices with the event loop running between them, or at once
// for a small document. The document is not touched until every item is
// read and drawn (ready):
//     builder.start(path, bytes, &error);
//     builder.buildInSlices();          // ... ready(path)
//     builder.replaceInSlices(manager); // ... built(path)
class MkDocumentBuilder : public QObject
{
    Q_OBJECT

public:
    // The longest slice of work between two returns to the event loop.
    static constexpr int SliceMs = 40;

    explicit MkDocumentBuilder(QObject *parent = nullptr);
    ~MkDocumentBuilder() override;

    // The device frames kept for the file that its texts take behind what
    // it stores (MkJobFile::framesToReadBack); set before start.
    void setDeviceFrames(const QList<MkValueJournal::Frame> &frames);
    // Those the document's texts took, once its items were handed over.
    QList<MkValueJournal::Frame> framesReadBack() const;

    // Starts on the bytes read from path and reads the header, as far as its
    // stored queues let one step go (itemCount stays -1 until the slices read
    // the rest); false, with the operator's reason, when the document is
    // refused there.
    bool start(const QString &path, const QByteArray &bytes, QString *error = nullptr);
    // The stored item count of the document started; -1 before.
    qint64 itemCount() const;
    bool isBusy() const;
    // Whether the items are being handed to a document.
    bool isTaking() const;

    // Reads and draws the rest at once; false, with the reason, when it failed.
    bool finish(QString *error = nullptr);
    // Hands every item to manager at once, once ready; false before.
    bool takeAll(MkShapeManager *manager);

    // The same in slices: ready or failed follows buildInSlices. Then
    // replaceInSlices empties manager and hands it every item; built follows.
    void buildInSlices();
    void replaceInSlices(MkShapeManager *manager);
    // Drops the document being built; no signal follows. Items already
    // being handed to a document all go in: cancel does nothing then.
    void cancel();
    // Where the records of the items last handed to a document stand in
    // the bytes they were read from, in the order read.
    QVector<MkCountingPlaces::Record> records() const;

signals:
    // 0 to 100, in order, over reading, drawing and handing over.
    void progress(int percent);
    void ready(const QString &path);
    void built(const QString &path);
    void failed(const QString &path, const QString &error);

private:
    void slice();
    QString reason() const;

    // The reader is done: the records' places are kept before it goes.
    void keepRecords();

    // The document's device sources attach once it is whole.
    void attachDevices();

    std::unique_ptr<MkDocumentReader> reader;
    std::unique_ptr<MkDeviceLoad> devices;
    QList<MkValueJournal::Frame> deviceFrames;
    QList<MkValueJournal::Frame> readBack;
    QVector<MkCountingPlaces::Record> itemRecords;
    QPointer<MkShapeManager> target;
    bool emptying = false;
    QString path;
    QTimer slices;
};

#endif // MKDOCUMENTBUILDER_H
