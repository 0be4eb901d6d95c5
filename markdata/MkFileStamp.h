#ifndef MKFILESTAMP_H
#define MKFILESTAMP_H

#include "MkMarkDataManagerGlobal.h"

#include <QByteArray>
#include <QString>

// Tells a file as the program last read or wrote it from one changed since,
// without reading it: which file it is (device and inode), its size, and its
// modification and status-change times to the nanosecond. A write by another
// program, a file put in its place and a time set back each change it (the
// status-change time moves with every write and every time set).
//     const MkFileStamp known = MkFileStamp::of(path);   // after the write
//     if (MkFileStamp::of(path) != known)
//         refuse();
class MKMARKDATAMANAGER_EXPORT MkFileStamp
{
public:
    // The stamp of the file at path; an invalid one when there is none.
    static MkFileStamp of(const QString &path);

    bool isValid() const { return valid; }
    qint64 size() const { return bytes; }
    // Which file and which content: device, inode, size and modification
    // time, which a rename keeps (the status-change time moves with it).
    // Empty for an invalid stamp.
    QByteArray identity() const;

    bool operator==(const MkFileStamp &other) const;
    bool operator!=(const MkFileStamp &other) const { return !(*this == other); }

private:
    bool valid = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 bytes = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
};

#endif // MKFILESTAMP_H
