#include "MkCmdMarkDone.h"

#include "MkAbstractMarkDevice.h"
#include "MkLogging.h"
#include "MkMarkDeviceMap.h"

#include <QtEndian>

#include <limits>

MK_LOGGING_CATEGORY(MkCmdMarkDone)

bool MkCmdMarkDone::handle(QByteArray &data)
{
    if (!accepts(data)) {
        qCWarning(lcMk) << "mark-done reply too short, dropped:" << data.toHex(' ');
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
    return data.size() >= DataLength + ChecksumLength;
}
