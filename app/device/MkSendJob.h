#ifndef MKSENDJOB_H
#define MKSENDJOB_H

#include "MkPathRecord.h"
#include "MkSendPenPointPack.h"

#include <QByteArray>
#include <QVector>

#include <functional>

// The commands of one mark, made one payload at a time as the controller
// link has room for them, so that a job of millions of points never waits
// whole as frames: command 0x03 with the number of path records, then per
// record 0x02 (its point count and pen) and its 0x01 point packets, outline
// polylines before fill polylines (preview polylines only in preview).
//
// A job may start before all its records are built: it is then given what
// the whole job counts, takes the records as they come (append) and ends
// once it is told that none will follow (setComplete). A record may come in
// parts: the parts that continue it send their polylines only. Each record
// is let go once its last packet is made.
class MkSendJob
{
public:
    // stepOf gives the step factor of a pen.
    MkSendJob(const MkPathRecordList &list, bool preview, const std::function<float(int)> &stepOf);
    // A job whose records are still being built: records, points and point
    // packets of the whole job.
    MkSendJob(const MkPathRecordList &list, bool preview, const std::function<float(int)> &stepOf,
              int records, quint64 points, quint64 packets);

    void append(const QVector<MkPathRecord> &records);
    void setComplete();
    bool isComplete() const;

    // The next payload; empty once the job is all made, or while the next
    // record has not come yet.
    QByteArray next();
    bool atEnd() const;
    // Payloads and points of the whole job.
    int frameCount() const;
    quint64 pointCount() const;
    // Points of the records (or parts) wholly made into payloads.
    quint64 sentPoints() const;

private:
    int lineCount(const MkPathRecord &record) const;
    const MkPolyline &line(const MkPathRecord &record, int index) const;

    MkPathRecordList list;
    bool preview;
    std::function<float(int)> stepOf;
    QVector<float> steps;
    int recordTotal;
    bool complete;
    MkSendPenPointPack pack;
    bool countSent;
    int recordIndex;
    bool headerSent;
    int lineIndex;
    int frames;
    quint64 points;
    quint64 sent;
};

#endif // MKSENDJOB_H
