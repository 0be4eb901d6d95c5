// Qt's readers of a streamed QString and QByteArray reserve room for up to
// 1M characters or bytes before they find that a damaged length runs past
// the input. Under AddressSanitizer each such reservation maps, poisons and
// unmaps a large block, which took most of the document target's time on
// mutated inputs. Linked into a target, these definitions stand before Qt's:
// a length the device cannot hold ends the read as Qt ends it (nothing read,
// ReadPastEnd, the rest of the input consumed) without reserving anything;
// every other read is Qt's own.
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <QtEndian>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {
template <typename T>
using Reader = QDataStream &(*)(QDataStream &, T &);

template <typename T>
Reader<T> qtReader(const char *symbol)
{
    auto reader = reinterpret_cast<Reader<T>>(dlsym(RTLD_NEXT, symbol));
    if (!reader) {
        std::fprintf(stderr, "Qt's reader %s not found\n", symbol);
        std::abort();
    }
    return reader;
}

// True when the length ahead (bytes, or 0xFFFFFFFF for null) runs past the
// device; the stream has then ended as Qt's reader would end it.
bool endedPastInput(QDataStream &in, quint32 unit)
{
    QIODevice *device = in.device();
    if (!device || device->isSequential() || in.version() == 1)
        return false;
    const QByteArray field = device->peek(4);
    if (field.size() != 4)
        return false;
    const quint32 length = in.byteOrder() == QDataStream::BigEndian ? qFromBigEndian<quint32>(field.constData())
                                                                    : qFromLittleEndian<quint32>(field.constData());
    // Qt refuses an odd string length itself, before reserving anything.
    if (length == 0xFFFFFFFFu || length % unit != 0 || qint64(length) <= device->bytesAvailable() - 4)
        return false;
    device->skip(device->bytesAvailable());
    in.setStatus(QDataStream::ReadPastEnd);
    return true;
}
} // namespace

QDataStream &operator>>(QDataStream &in, QString &string)
{
    static const Reader<QString> read = qtReader<QString>("_ZrsR11QDataStreamR7QString");
    if (!endedPastInput(in, 2))
        return read(in, string);
    string.clear();
    return in;
}

QDataStream &operator>>(QDataStream &in, QByteArray &bytes)
{
    static const Reader<QByteArray> read = qtReader<QByteArray>("_ZrsR11QDataStreamR10QByteArray");
    if (!endedPastInput(in, 1))
        return read(in, bytes);
    bytes.clear();
    return in;
}
