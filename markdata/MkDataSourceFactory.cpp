/*
 * Turns a stored type name into a new, empty source by exact, case-sensitive comparison. The
 * caller owns what it returns, and every name not matched here goes to MkTcpSource::forStoredType.
 */
#include "MkDataSourceFactory.h"

#include "MkDateSource.h"
#include "MkExcelSource.h"
#include "MkInputSource.h"
#include "MkLineSource.h"
#include "MkSerialNumberSource.h"
#include "MkSerialPortSource.h"
#include "MkShiftsSource.h"
#include "MkStringSource.h"
#include "MkTcpSource.h"
#include "MkTimeSource.h"
#include "MkTxtSource.h"
#include "MkUdpSource.h"

MkAbstractDataSource *MkDataSourceFactory::create(const QString &typeName)
{
    // The names are distinct, so the order of these checks changes only how many comparisons a
    // name costs.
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
    if (typeName == QLatin1String("Excel"))
        return new MkExcelSource;
    if (typeName == QLatin1String("Txt"))
        return new MkTxtSource;
    if (typeName == QLatin1String("SerialPort"))
        return new MkSerialPortSource;
    if (typeName == QLatin1String("Udp"))
        return new MkUdpSource;
    // TCP entries are stored in the facade's form, whatever kind they hold.
    return MkTcpSource::forStoredType(typeName);
}

// create matches none of TcpServer, TcpClient or Tcp itself. These three names reach
// MkTcpSource::forStoredType, which decides what they become.
QStringList MkDataSourceFactory::typeNames()
{
    return {QStringLiteral("Line"), QStringLiteral("Text"), QStringLiteral("SerialNumber"),
            QStringLiteral("Input"), QStringLiteral("Date"), QStringLiteral("Time"),
            QStringLiteral("Shifts"), QStringLiteral("Excel"), QStringLiteral("Txt"),
            QStringLiteral("SerialPort"), QStringLiteral("TcpServer"), QStringLiteral("TcpClient"),
            QStringLiteral("Udp"), QStringLiteral("Tcp")};
}
