/*
 * Turns path records into packets, one per next call. The object count comes first, then for each
 * record its point-count header (unless it continues an object) and the point packets of each
 * polyline. Built over a whole list, it precomputes the record total, frame count and points. The
 * second constructor serves a job whose records arrive later through append: it takes the given
 * totals and stays incomplete until setComplete. Sent records are replaced by empty ones, which
 * frees their points while indices stay stable.
 */
#include "MkSendJob.h"

#include "MkLogging.h"
#include "MkSendObjectNumber.h"
#include "MkSendObjectPointNumber.h"

#include <limits>

MK_LOGGING_CATEGORY(MkSendJob)

MkSendJob::MkSendJob(const MkPathRecordList &records, bool inPreview, const std::function<float(int)> &stepFor)
    : list(records)
    , preview(inPreview)
    , stepOf(stepFor)
    , recordTotal(0)
    , complete(true)
    , countSent(false)
    , recordIndex(0)
    , headerSent(false)
    , lineIndex(0)
    , frames(1)
    , points(0)
    , sent(0)
{
    // steps runs parallel to records, looked up once per record so that next needs no callback.
    steps.reserve(list.records.size());
    for (const MkPathRecord &record : qAsConst(list.records)) {
        steps.append(stepFor(record.pen));
        // A continued part adds neither an object nor a header frame; frames starts at 1 for the
        // count frame.
        if (!record.continued) {
            ++recordTotal;
            ++frames;
        }
        for (int i = 0; i < lineCount(record); ++i) {
            const int size = line(record, i).size();
            // Rounds up: a polyline of MaxPointsPerPacket + 1 points takes two frames.
            frames += (size + MkSendPenPointPack::MaxPointsPerPacket - 1) / MkSendPenPointPack::MaxPointsPerPacket;
        }
        points += record.pointCount(preview);
    }
    // The device refuses such a job before it is made: a last guard.
    if (recordTotal > MkSendObjectNumber::MaxCount)
        qCWarning(lcMk) << recordTotal << "objects in one mark, more than the controller counts";
}

MkSendJob::MkSendJob(const MkPathRecordList &records, bool inPreview, const std::function<float(int)> &stepFor,
                     int recordCount, quint64 pointCount, quint64 packets)
    : MkSendJob(records, inPreview, stepFor)
{
    // Overrides the totals of the delegated constructor, which saw only the records available so
    // far.
    recordTotal = recordCount;
    complete = false;
    // One count frame, one header per object, plus the packets, clamped to int's maximum.
    frames = int(qMin<quint64>(quint64(1) + quint64(recordCount) + packets, std::numeric_limits<int>::max()));
    points = pointCount;
}

void MkSendJob::append(const QVector<MkPathRecord> &records)
{
    for (const MkPathRecord &record : records) {
        list.records.append(record);
        steps.append(stepOf(record.pen));
    }
}

void MkSendJob::setComplete()
{
    complete = true;
}

bool MkSendJob::isComplete() const
{
    return complete;
}

QByteArray MkSendJob::next()
{
    if (!countSent) {
        countSent = true;
        const int records = recordTotal;
        // Sent once, before anything else, with the count capped at MaxCount.
        return MkSendObjectNumber(quint16(qMin(records, MkSendObjectNumber::MaxCount))).getPackage();
    }
    while (recordIndex < list.records.size()) {
        const MkPathRecord &record = list.records.at(recordIndex);
        if (!headerSent) {
            headerSent = true;
            lineIndex = 0;
            // The step factor is set before any packet of this record, so the pack scales its
            // points with the record's pen step.
            pack.setStepFactor(steps.at(recordIndex));
            // A part that continues an object has no header of its own.
            if (!record.continued) {
                // A first part announces the whole object's points, not just its own.
                const quint64 count = record.wholePoints > 0 ? record.wholePoints : record.pointCount(preview);
                return MkSendObjectPointNumber(quint32(qMin<quint64>(count, std::numeric_limits<quint32>::max())),
                                               quint16(record.pen))
                        .getPackage();
            }
        }
        // Drains the packer before feeding it the next line; an empty packet falls through.
        if (!pack.isEmpty()) {
            const QByteArray packet = pack.getPackage();
            if (!packet.isEmpty())
                return packet;
        }
        if (lineIndex < lineCount(record)) {
            pack.setPoints(line(record, lineIndex++));
            // Loops back to take packets of the line just fed.
            continue;
        }
        // The record is done: its points count as sent, its data is released, and the next record
        // gets its header.
        sent += record.pointCount(preview);
        list.records[recordIndex++] = MkPathRecord();
        headerSent = false;
    }
    // Nothing ready: either all was sent, or an incomplete job waits for appended records; atEnd
    // tells the two apart.
    return QByteArray();
}

bool MkSendJob::atEnd() const
{
    // Requiring complete keeps a streamed job from ending while parts may still arrive.
    return countSent && complete && recordIndex >= list.records.size();
}

int MkSendJob::frameCount() const
{
    return frames;
}

quint64 MkSendJob::pointCount() const
{
    return points;
}

quint64 MkSendJob::sentPoints() const
{
    return sent;
}

int MkSendJob::lineCount(const MkPathRecord &record) const
{
    return preview ? record.previewLines.size() : record.outlineLines.size() + record.fillLines.size();
}

const MkPolyline &MkSendJob::line(const MkPathRecord &record, int index) const
{
    if (preview)
        return record.previewLines.at(index);
    return index < record.outlineLines.size() ? record.outlineLines.at(index)
                                              : record.fillLines.at(index - record.outlineLines.size());
}
