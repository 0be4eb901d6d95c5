#ifndef MKDATASTREAMUTIL_H
#define MKDATASTREAMUTIL_H

#include "MkMarkDataManagerGlobal.h"

#include <QByteArray>
#include <QDataStream>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// Readers of Qt's container formats that refuse a count the stream cannot
// hold (negative, or more elements than bytes left) with ReadCorruptData
// instead of reserving memory for it, and a string whose length is more than
// the bytes left with ReadPastEnd before Qt allocates its first megabyte.
// Each leaves its output untouched unless the whole container was read.
class MKMARKDATAMANAGER_EXPORT MkDataStreamUtil
{
public:
    // Reads a 32-bit count of elements of at least minElementBytes each.
    static bool readCount(QDataStream &stream, int minElementBytes, int &count);

    static bool readString(QDataStream &stream, QString &string);
    // Steps over count strings as readString would read them, making none
    // (fast on a buffer); false, with the stream's status set, at one that
    // is damaged or runs past the end.
    static bool skipStrings(QDataStream &stream, int count);
    // What the next string takes in the stream (its length and its bytes);
    // -1 when the stream cannot tell without reading it.
    static qint64 peekStringBytes(QDataStream &stream);
    static bool readStringList(QDataStream &stream, QStringList &list);
    static bool readStringVector(QDataStream &stream, QVector<QString> &vector);
    static bool readIntVector(QDataStream &stream, QVector<int> &vector);
    static bool readStringMap(QDataStream &stream, QMap<QString, QString> &map);

    // The stream version every record and template file is written with.
    static void setStreamVersion(QDataStream &stream);
    // The bytes object.save(stream) writes, in that version.
    template <class T>
    static QByteArray record(const T &object)
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        setStreamVersion(stream);
        object.save(stream);
        return bytes;
    }

private:
    MkDataStreamUtil() = delete;
};

#endif // MKDATASTREAMUTIL_H
