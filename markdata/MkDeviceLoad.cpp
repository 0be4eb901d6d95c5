/*
 * Collects the device sources made while a document is read. attachAll groups them by sourceName,
 * rebuilds shared frames from their stored queues, replays the journal's frames for each device
 * after those, and attaches every source. Active swaps a file-level current pointer and restores
 * the previous one when destroyed, so scopes nest. Each source links back to at most one load
 * through m_load; add, forget and the destructor keep that link in step with the sources list.
 */
#include "MkDeviceLoad.h"

#include "MkIOSource.h"
#include "MkLogging.h"

#include <QMap>
#include <QSet>

#include <memory>

MK_LOGGING_CATEGORY(MkDeviceLoad)

namespace {
MkDeviceLoad *s_current = nullptr;
} // namespace

MkDeviceLoad::MkDeviceLoad(const QList<MkValueJournal::Frame> &replay)
    : frames(replay)
{
}

MkDeviceLoad::~MkDeviceLoad()
{
    for (MkIOSource *source : qAsConst(sources))
        source->m_load = nullptr;
    if (s_current == this)
        s_current = nullptr;
}

MkDeviceLoad::Active::Active(MkDeviceLoad *load)
    : previous(s_current)
{
    s_current = load;
}

MkDeviceLoad::Active::~Active()
{
    s_current = previous;
}

MkDeviceLoad *MkDeviceLoad::current()
{
    return s_current;
}

void MkDeviceLoad::add(MkIOSource *source)
{
    if (source->m_load == this)
        return;
    // A source taken over from another load is removed there first, so it sits in only one list.
    if (source->m_load)
        source->m_load->forget(source);
    source->m_load = this;
    sources.append(source);
}

void MkDeviceLoad::forget(MkIOSource *source)
{
    sources.removeAll(source);
    if (source->m_load == this)
        source->m_load = nullptr;
}

int MkDeviceLoad::attachAll()
{
    // The list is copied and cleared, and every link is dropped before attaching, so the load
    // holds nothing afterwards; taken restarts on each call.
    const QList<MkIOSource *> loaded = sources;
    sources.clear();
    taken.clear();
    QMap<QString, QList<MkIOSource *>> devices;
    for (MkIOSource *source : loaded) {
        source->m_load = nullptr;
        devices[source->sourceName()].append(source);
    }
    int replayed = 0;
    for (auto it = devices.cbegin(); it != devices.cend(); ++it) {
        const QList<MkIOSource *> &group = it.value();
        // The stored queues end with the device's newest frame; each frame
        // knows the fields its sources stored.
        int frameCount = 0;
        int fieldCount = 0;
        for (const MkIOSource *source : group) {
            // One frame per entry of the longest queue, with one slot per field number up to the
            // highest m_homologNo.
            frameCount = qMax(frameCount, source->m_queue.size());
            fieldCount = qMax(fieldCount, source->m_homologNo);
        }
        QVector<std::shared_ptr<MkIOSource::Frame>> stored(frameCount);
        for (int i = 0; i < frameCount; ++i) {
            stored[i] = std::make_shared<MkIOSource::Frame>();
            stored[i]->fields = QVector<QString>(fieldCount);
        }
        QVector<qint64> seqs(frameCount);
        for (qint64 &seq : seqs)
            seq = MkValueJournal::newSeq();
        for (MkIOSource *source : group) {
            // Queues line up at their newest end. For example, with queue lengths 3 and 1,
            // frameCount is 3 and the short queue's value goes into frame 2, since its offset is
            // 2.
            const int offset = frameCount - source->m_queue.size();
            for (int i = 0; i < source->m_queue.size(); ++i) {
                // Field numbers start at 1; any number below 1 uses slot 0.
                stored[offset + i]->fields[qMax(1, source->m_homologNo) - 1] = source->m_queue.at(i);
                source->m_frames[i] = {seqs.at(offset + i), stored.at(offset + i)};
            }
        }
        // What the journal kept for the file, behind.
        for (const MkValueJournal::Frame &kept : frames) {
            if (kept.device != it.key())
                continue;
            ++replayed;
            taken.append(kept);
            const qint64 seq = MkValueJournal::newSeq();
            // A kept clear empties every queue in the group and marks all values up to its seq as
            // spent; it still counts as read back.
            if (kept.clear) {
                for (MkIOSource *source : group) {
                    source->m_queue.clear();
                    source->m_frames.clear();
                    source->m_queuedBytes = 0;
                    source->m_spentThrough = seq;
                }
                continue;
            }
            auto frame = std::make_shared<MkIOSource::Frame>();
            frame->fields = kept.fields;
            frame->complete = true;
            for (MkIOSource *source : group)
                source->appendValue(source->fieldOf(*frame), {seq, frame});
        }
    }
    QSet<QString> named;
    for (const MkValueJournal::Frame &kept : frames) {
        // Each device without sources is warned about once, however many frames it left.
        if (!devices.contains(kept.device) && !named.contains(kept.device)) {
            named.insert(kept.device);
            qCWarning(lcMk).noquote() << QStringLiteral("the job holds no text fed by %1: the values it sent, kept "
                                                        "for the job, are not taken")
                                             .arg(kept.device);
        }
    }
    if (replayed > 0)
        qCInfo(lcMk) << replayed << "device frames kept for the job were read back into its texts";
    // Devices are attached only after every group's frames are in place.
    for (MkIOSource *source : loaded)
        source->attachDevice();
    return replayed;
}
