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
class MkSendJob
{
public:
    // stepOf gives the step factor of a pen.
    MkSendJob(const MkPathRecordList &list, bool preview, const std::function<float(int)> &stepOf);

    // The next payload; empty once the job is all made.
    QByteArray next();
    bool atEnd() const;
    // Payloads and points of the whole job.
    int frameCount() const;
    quint64 pointCount() const;

private:
    int lineCount(const MkPathRecord &record) const;
    const MkPolyline &line(const MkPathRecord &record, int index) const;

    MkPathRecordList list;
    bool preview;
    QVector<float> steps;
    MkSendPenPointPack pack;
    bool countSent;
    int recordIndex;
    bool headerSent;
    int lineIndex;
    int frames;
    quint64 points;
};

#endif // MKSENDJOB_H
