#include "MkDataStreamUtil.h"

#include "MkLogging.h"

#include <QDataStream>
#include <QIODevice>

MK_LOGGING_CATEGORY(MkDataStreamUtil)

namespace {
// A QString costs at least its 32-bit length.
const int kMinStringBytes = 4;

template <typename Container, typename Element>
bool readElements(QDataStream &stream, int minElementBytes, Container &out)
{
    int count = 0;
    if (!MkDataStreamUtil::readCount(stream, minElementBytes, count))
        return false;
    Container read;
    for (int i = 0; i < count; ++i) {
        Element element;
        stream >> element;
        if (stream.status() != QDataStream::Ok)
            return false;
        read.append(element);
    }
    out = read;
    return true;
}
} // namespace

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
        stream >> key >> value;
        if (stream.status() != QDataStream::Ok)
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
