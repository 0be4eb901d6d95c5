/*
 * Reads strings, counts and containers from a QDataStream with guards against corrupt lengths.
 * Before anything is built, a length or count prefix is checked against the bytes a random-access
 * device still holds, so a damaged stream fails with a status instead of a huge allocation. Each
 * reader fills a local value and assigns the output only after a complete read. readCount serves
 * the list, vector and map readers, and readString serves their string elements.
 */
#include "MkDataStreamUtil.h"

#include "MkLogging.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <limits>

MK_LOGGING_CATEGORY(MkDataStreamUtil)

namespace {
// A QString costs at least its 32-bit length.
const int kMinStringBytes = 4;

void readElement(QDataStream &stream, QString &element)
{
    MkDataStreamUtil::readString(stream, element);
}

void readElement(QDataStream &stream, qint32 &element)
{
    stream >> element;
}

template <typename Container, typename Element>
bool readElements(QDataStream &stream, int minElementBytes, Container &out)
{
    int count = 0;
    if (!MkDataStreamUtil::readCount(stream, minElementBytes, count))
        return false;
    Container read;
    for (int i = 0; i < count; ++i) {
        Element element;
        readElement(stream, element);
        if (stream.status() != QDataStream::Ok)
            return false;
        read.append(element);
    }
    out = read;
    return true;
}
} // namespace

bool MkDataStreamUtil::readString(QDataStream &stream, QString &string)
{
    if (stream.status() != QDataStream::Ok)
        return false;
    QIODevice *device = stream.device();
    if (device && !device->isSequential()) {
        // The length in bytes, 0xffffffff for a null string.
        const QByteArray head = device->peek(4);
        if (head.size() == 4) {
            const quint32 length = stream.byteOrder() == QDataStream::BigEndian
                                       ? qFromBigEndian<quint32>(head.constData())
                                       : qFromLittleEndian<quint32>(head.constData());
            // peek left the position alone, so the stream reads the length again below. A length
            // of 10 bytes needs 14 bytes left, so with 12 the read fails as ReadPastEnd and the
            // string is untouched. A null string has no body to check.
            if (length != 0xffffffffu && qint64(length) > device->bytesAvailable() - 4) {
                stream.setStatus(QDataStream::ReadPastEnd);
                return false;
            }
        }
    }
    QString read;
    stream >> read;
    if (stream.status() != QDataStream::Ok)
        return false;
    string = read;
    return true;
}

namespace {
// The length field of a stored string: its bytes, 0xffffffff for a null one.
quint32 stringLength(const QDataStream &stream, const char *at)
{
    return stream.byteOrder() == QDataStream::BigEndian ? qFromBigEndian<quint32>(at) : qFromLittleEndian<quint32>(at);
}

const quint32 nullString = 0xffffffffu;
} // namespace

// A QBuffer is walked over its raw bytes and repositioned with seek; other devices read each
// length and skip the body. For the big-endian bytes 00 00 00 04, four body bytes, then ff ff ff
// ff, the walk advances 8 and then 4.
bool MkDataStreamUtil::skipStrings(QDataStream &stream, int count)
{
    if (stream.status() != QDataStream::Ok)
        return false;
    QIODevice *device = stream.device();
    if (auto *buffer = qobject_cast<QBuffer *>(device)) {
        // Straight through the bytes: no string is made.
        const QByteArray &data = buffer->data();
        const char *bytes = data.constData();
        const qint64 size = data.size();
        qint64 at = buffer->pos();
        QDataStream::Status status = QDataStream::Ok;
        for (int i = 0; i < count; ++i) {
            if (size - at < 4) {
                status = QDataStream::ReadPastEnd;
                break;
            }
            const quint32 length = stringLength(stream, bytes + at);
            at += 4;
            if (length == nullString)
                continue;
            // An odd byte count cannot hold whole UTF-16 units, so it counts as corrupt.
            if (length & 1) {
                status = QDataStream::ReadCorruptData;
                break;
            }
            if (qint64(length) > size - at) {
                status = QDataStream::ReadPastEnd;
                break;
            }
            at += length;
        }
        // On failure the buffer stops where the walk stopped, at most at its end, and the stream
        // takes the status.
        buffer->seek(qMin(at, size));
        if (status != QDataStream::Ok)
            stream.setStatus(status);
        return status == QDataStream::Ok;
    }
    for (int i = 0; i < count; ++i) {
        quint32 length = 0;
        stream >> length;
        if (stream.status() != QDataStream::Ok)
            return false;
        if (length == nullString)
            continue;
        // Lengths above the int range are refused because skipRawData takes an int.
        if ((length & 1) || length > quint32(std::numeric_limits<int>::max())) {
            stream.setStatus(QDataStream::ReadCorruptData);
            return false;
        }
        if ((device && !device->isSequential() && qint64(length) > device->bytesAvailable())
            || stream.skipRawData(int(length)) != int(length)) {
            stream.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
    }
    return true;
}

// Returns the whole stored size with its 4-byte prefix, without consuming it: length 6 gives 10, a
// null string gives 4, and -1 means it cannot be told. Whether the body is present is not checked.
qint64 MkDataStreamUtil::peekStringBytes(QDataStream &stream)
{
    QIODevice *device = stream.device();
    if (stream.status() != QDataStream::Ok || !device || device->isSequential())
        return -1;
    const QByteArray head = device->peek(4);
    if (head.size() != 4)
        return -1;
    const quint32 length = stringLength(stream, head.constData());
    return length == nullString ? 4 : 4 + qint64(length);
}

bool MkDataStreamUtil::readCount(QDataStream &stream, int minElementBytes, int &count)
{
    if (stream.status() != QDataStream::Ok)
        return false;
    qint32 n = 0;
    stream >> n;
    if (stream.status() != QDataStream::Ok)
        return false;
    // A negative count is corrupt. The product is taken in 64 bits, so 1000 strings need at least
    // 4000 bytes left, and a minimum of 0 skips that test. The count is consumed even when
    // refused.
    bool possible = n >= 0;
    const QIODevice *device = stream.device();
    if (possible && device && !device->isSequential() && minElementBytes > 0)
        possible = qint64(n) * minElementBytes <= device->bytesAvailable();
    if (!possible) {
        qCWarning(lcMk) << "impossible element count" << n << "in stream";
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    count = n;
    return true;
}

bool MkDataStreamUtil::readStringList(QDataStream &stream, QStringList &list)
{
    return readElements<QStringList, QString>(stream, kMinStringBytes, list);
}

bool MkDataStreamUtil::readStringVector(QDataStream &stream, QVector<QString> &vector)
{
    return readElements<QVector<QString>, QString>(stream, kMinStringBytes, vector);
}

bool MkDataStreamUtil::readIntVector(QDataStream &stream, QVector<int> &vector)
{
    return readElements<QVector<int>, qint32>(stream, 4, vector);
}

bool MkDataStreamUtil::readStringMap(QDataStream &stream, QMap<QString, QString> &map)
{
    int count = 0;
    // Each entry costs at least two string lengths; a repeated key keeps the later value, since
    // insert replaces it.
    if (!readCount(stream, 2 * kMinStringBytes, count))
        return false;
    QMap<QString, QString> read;
    for (int i = 0; i < count; ++i) {
        QString key;
        QString value;
        if (!readString(stream, key) || !readString(stream, value))
            return false;
        read.insert(key, value);
    }
    map = read;
    return true;
}

void MkDataStreamUtil::setStreamVersion(QDataStream &stream)
{
    // Fixes the version, big-endian order and 64-bit floats, so the reader and writer of a stream
    // agree when both call this.
    stream.setVersion(QDataStream::Qt_5_9);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}
