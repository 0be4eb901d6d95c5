#ifndef STREAMBYTES_H
#define STREAMBYTES_H

// Records to and from the bytes of a data stream, as stored files hold them
// (big-endian, the Qt 5.9 stream format), and fields read at an offset.

#include <QByteArray>
#include <QDataStream>

namespace StreamBytes {

template <typename T>
QByteArray bytesOf(const T &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_9);
    stream << value;
    return bytes;
}

// A record that writes itself (save(QDataStream &)), as a document stores it.
template <typename T>
QByteArray savedBytes(const T &record)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_9);
    record.save(stream);
    return bytes;
}

template <typename T>
T readBack(const QByteArray &bytes, QDataStream::Status *status = nullptr)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_9);
    T value;
    stream >> value;
    if (status)
        *status = stream.status();
    return value;
}

template <typename T>
T valueAt(const QByteArray &bytes, int offset)
{
    return readBack<T>(bytes.mid(offset, int(sizeof(T))));
}

inline qint32 int32At(const QByteArray &bytes, int offset) { return valueAt<qint32>(bytes, offset); }
inline double doubleAt(const QByteArray &bytes, int offset) { return valueAt<double>(bytes, offset); }

inline void putInt32(QByteArray &bytes, int offset, qint32 value)
{
    bytes.replace(offset, 4, bytesOf(value));
}

} // namespace StreamBytes

#endif // STREAMBYTES_H
