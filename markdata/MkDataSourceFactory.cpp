#include "MkDataSourceFactory.h"

#include "MkDateSource.h"
#include "MkInputSource.h"
#include "MkLineSource.h"
#include "MkSerialNumberSource.h"
#include "MkShiftsSource.h"
#include "MkStringSource.h"
#include "MkTimeSource.h"

MkAbstractDataSource *MkDataSourceFactory::create(const QString &typeName)
{
    if (typeName == QLatin1String("Line"))
        return new MkLineSource;
    if (typeName == QLatin1String("Text"))
        return new MkStringSource;
    if (typeName == QLatin1String("SerialNumber"))
        return new MkSerialNumberSource;
    if (typeName == QLatin1String("Input"))
        return new MkInputSource;
    if (typeName == QLatin1String("Date"))
        return new MkDateSource;
    if (typeName == QLatin1String("Time"))
        return new MkTimeSource;
    if (typeName == QLatin1String("Shifts"))
        return new MkShiftsSource;
    // "Excel", "Txt", "SerialPort", "TcpServer", "TcpClient", "Udp": not built yet.
    return nullptr;
}

QStringList MkDataSourceFactory::typeNames()
{
    return {QStringLiteral("Line"), QStringLiteral("Text"), QStringLiteral("SerialNumber"),
            QStringLiteral("Input"), QStringLiteral("Date"), QStringLiteral("Time"),
            QStringLiteral("Shifts"), QStringLiteral("Excel"), QStringLiteral("Txt"),
            QStringLiteral("SerialPort"), QStringLiteral("TcpServer"), QStringLiteral("TcpClient"),
            QStringLiteral("Udp")};
}
