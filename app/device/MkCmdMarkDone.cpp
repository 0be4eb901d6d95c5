#include "MkCmdMarkDone.h"

#include "MkAbstractMarkDevice.h"
#include "MkLogging.h"
#include "MkMarkDeviceMap.h"

#include <QtEndian>

#include <limits>

MK_LOGGING_CATEGORY(MkCmdMarkDone)

bool MkCmdMarkDone::handle(QByteArray &data)
{
    if (data.size() < DataLength + ChecksumLength) {
        qCWarning(lcMk) << "mark-done reply too short, dropped:" << data.toHex(' ');
        return false;
    }
    if (!checksumMatches(data)) {
        qCWarning(lcMk) << "mark-done reply with a wrong checksum, dropped:" << data.toHex(' ');
        return false;
    }
    const quint32 duration = qFromLittleEndian<quint32>(data.constData());
    MkAbstractMarkDevice *device = findMarkDevice("device_z540");
    if (!device)
        return false;
    const int milliseconds = int(qMin<quint32>(duration, std::numeric_limits<int>::max()));
    // A test figure's time is no job's mark time, nor is a reply nothing waits for.
    if (device->awaitsMarkDone() && !device->isFigureMarking())
        emit device->sigMarkDurationTime(milliseconds);
    emit device->sigMarkState(MarkDone);
    return false;
}

bool MkCmdMarkDone::accepts(const QByteArray &data) const
{
    return data.size() >= DataLength + ChecksumLength && checksumMatches(data);
}

bool MkCmdMarkDone::checksumMatches(const QByteArray &data)
{
    if (data.isEmpty())
        return false;
    // The reply's length field counts the command byte and the data before
    // the checksum; the sum runs over the length, the command and the data.
    const int length = data.size();
    quint8 sum = quint8(length & 0xFF) + quint8(length >> 8) + quint8(Command);
    for (int i = 0; i < data.size() - ChecksumLength; ++i)
        sum += quint8(data.at(i));
    return sum == quint8(data.at(data.size() - 1));
}
