#include "MkDataStreamUtil.h"

#include "MkLogging.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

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

bool MkDataStreamUtil::readCount(QDataStream &stream, int minElementBytes, int &count)
{
    if (stream.status() != QDataStream::Ok)
        return false;
    qint32 n = 0;
    stream >> n;
    if (stream.status() != QDataStream::Ok)
        return false;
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
    stream.setVersion(QDataStream::Qt_5_9);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}
