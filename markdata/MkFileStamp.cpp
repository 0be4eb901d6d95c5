/*
 * Builds a stamp from stat on the encoded path, filling it only for regular files, so a missing
 * path or a directory gives the invalid default. Equality compares every field, the status-change
 * time included. identity leaves that time out, so two stamps with the same identity may still
 * differ under ==.
 */
#include "MkFileStamp.h"

#include <QDataStream>
#include <QFile>

#include <sys/stat.h>

MkFileStamp MkFileStamp::of(const QString &path)
{
    MkFileStamp stamp;
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return stamp;
    stamp.valid = true;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.bytes = qint64(info.st_size);
    // 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return stamp;
}

bool MkFileStamp::operator==(const MkFileStamp &other) const
{
    return valid == other.valid && device == other.device && inode == other.inode && bytes == other.bytes
           && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
}

QByteArray MkFileStamp::identity() const
{
    if (!valid)
        return QByteArray();
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << device << inode << this->bytes << modifiedNs;
    return bytes;
}
