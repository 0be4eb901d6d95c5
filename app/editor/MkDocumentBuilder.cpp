/*
 * Drives an MkDocumentReader over one file's bytes, then an MkShapeManager taking its items. This
 * runs either at once (start, finish, takeAll) or through a zero-interval single-shot timer whose
 * slots each work for at most SliceMs. A non-null reader marks a build in progress, and a non-null
 * target marks the hand-over. Both are dropped when the work ends, after the item records are
 * copied out of the reader and the device loader attaches its sources. Every reading or taking
 * step runs under an MkDeviceLoad::Active guard for the loader made at start. start must come
 * first; buildInSlices or finish then lead to replaceInSlices or takeAll.
 */
#include "MkDocumentBuilder.h"

#include "MkDeviceLoad.h"
#include "MkDocumentFile.h"
#include "MkDocumentReader.h"
#include "MkShapeManager.h"

MkDocumentBuilder::MkDocumentBuilder(QObject *parent)
    : QObject(parent)
{
    // Single-shot with no interval: each slice re-arms the timer itself only when work remains, so
    // one slice runs per event-loop pass and stop needs no other state.
    slices.setSingleShot(true);
    slices.setInterval(0);
    connect(&slices, &QTimer::timeout, this, &MkDocumentBuilder::slice);
}

MkDocumentBuilder::~MkDocumentBuilder() = default;

QVector<MkCountingPlaces::Record> MkDocumentBuilder::records() const
{
    return itemRecords;
}

void MkDocumentBuilder::keepRecords()
{
    itemRecords = MkCountingPlaces::recordsAt(reader->recordStarts(), reader->itemsEnd());
}

void MkDocumentBuilder::setDeviceFrames(const QList<MkValueJournal::Frame> &frames)
{
    deviceFrames = frames;
}

QList<MkValueJournal::Frame> MkDocumentBuilder::framesReadBack() const
{
    return readBack;
}

void MkDocumentBuilder::attachDevices()
{
    if (!devices)
        return;
    devices->attachAll();
    readBack = devices->readBack();
    devices.reset();
}

bool MkDocumentBuilder::start(const QString &file, const QByteArray &bytes, QString *error)
{
    slices.stop();
    itemRecords.clear();
    target = nullptr;
    path = file;
    readBack.clear();
    // The frames set beforehand go to this document's loader only; clearing them means a later
    // start without setDeviceFrames gets none.
    devices = std::make_unique<MkDeviceLoad>(deviceFrames);
    deviceFrames.clear();
    reader = std::make_unique<MkDocumentReader>(bytes);
    const MkDeviceLoad::Active loading(devices.get());
    // An expired deadline: the header only.
    reader->step(QDeadlineTimer(0));
    // Only Refused and Damaged fail here; any other state, including a header still being read,
    // lets the slices or finish carry on.
    const MkDocumentReader::State state = reader->state();
    if (state == MkDocumentReader::State::Refused || state == MkDocumentReader::State::Damaged) {
        if (error)
            *error = reason();
        reader.reset();
        return false;
    }
    return true;
}

qint64 MkDocumentBuilder::itemCount() const
{
    return reader ? reader->itemCount() : -1;
}

bool MkDocumentBuilder::isBusy() const
{
    return reader != nullptr;
}

bool MkDocumentBuilder::isTaking() const
{
    return reader && target;
}

void MkDocumentBuilder::cancel()
{
    // Once items are being handed over, the manager may be half emptied or half filled, so the
    // slices are left to end the work.
    if (isTaking())
        return;
    slices.stop();
    reader.reset();
    devices.reset();
}

QString MkDocumentBuilder::reason() const
{
    return MkDocumentFile::refusal(path, *reader);
}

bool MkDocumentBuilder::finish(QString *error)
{
    if (!reader || target)
        return false;
    slices.stop();
    {
        const MkDeviceLoad::Active loading(devices.get());
        // The step is given no deadline, so the rest of the reading and drawing happens inside
        // this call while the timer is stopped.
        reader->step();
    }
    if (reader->state() != MkDocumentReader::State::Ready) {
        if (error)
            *error = reason();
        reader.reset();
        return false;
    }
    return true;
}

bool MkDocumentBuilder::takeAll(MkShapeManager *manager)
{
    if (!reader || !manager)
        return false;
    {
        const MkDeviceLoad::Active loading(devices.get());
        // A false take leaves reader and devices in place, so isBusy stays true and the caller may
        // still cancel.
        if (!manager->take(*reader))
            return false;
    }
    keepRecords();
    reader.reset();
    target = nullptr;
    attachDevices();
    return true;
}

void MkDocumentBuilder::buildInSlices()
{
    if (reader && !target)
        slices.start();
}

void MkDocumentBuilder::replaceInSlices(MkShapeManager *manager)
{
    // Only a Ready reader may be handed over; any other call is ignored and no signal follows.
    if (!reader || !manager || reader->state() != MkDocumentReader::State::Ready)
        return;
    target = manager;
    // emptying starts true so the first slices clear the manager before any item is taken.
    emptying = true;
    slices.start();
}

void MkDocumentBuilder::slice()
{
    if (!reader)
        return;
    const QDeadlineTimer deadline(SliceMs);
    const MkDeviceLoad::Active loading(devices.get());
    bool more = false;
    if (target && emptying) {
        // The open document goes first, then the new one comes in.
        emptying = target->clearStep(deadline);
        // more is forced true even when clearing ends in this slice, so the next slice starts
        // taking items.
        more = true;
    } else if (target) {
        more = target->takeStep(*reader, deadline);
    } else if (reader->state() == MkDocumentReader::State::Ready) {
        return;
    } else {
        more = reader->step(deadline);
    }
    const int percent = reader->progress();
    if (more) {
        slices.start();
        // Last: a slot that runs the event loop may run the next slice or
        // a cancel.
        emit progress(percent);
        return;
    }
    // Records are kept and devices attached before built, so a slot of built sees this document's
    // records() and framesReadBack().
    if (target) {
        keepRecords();
        reader.reset();
        target = nullptr;
        attachDevices();
        emit progress(percent);
        emit built(path);
        return;
    }
    // The reader is dropped before failed is emitted, so a slot may start another file at once.
    if (reader->state() != MkDocumentReader::State::Ready) {
        const QString error = reason();
        reader.reset();
        emit failed(path, error);
        return;
    }
    emit progress(percent);
    // A cancel meanwhile leaves nothing to announce.
    if (reader && !target)
        emit ready(path);
}
