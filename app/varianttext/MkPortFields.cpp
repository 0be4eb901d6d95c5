/*
 * Checks the IPv4 parts, port and index typed on a network page and rebuilds the host from them;
 * each text is read with toInt, so empty or non-numeric text counts as 0.
 */
#include "MkPortFields.h"

MkPortFields::Fault MkPortFields::check(const QStringList &ipParts, const QString &port, const QString &index)
{
    if (ipParts.size() != 4)
        return Ip;
    for (int part = 0; part < 4; ++part) {
        const int value = ipParts.at(part).toInt();
        // The first part's floor is 1, so an empty or zero first part fails while a zero in any
        // later part passes.
        if (value < (part == 0 ? 1 : 0) || value > 255)
            return Ip;
    }
    const int portValue = port.toInt();
    if (portValue < 1024 || portValue > 65535)
        return Port;
    if (index.toInt() <= 0)
        return Index;
    return None;
}

QString MkPortFields::host(const QStringList &ipParts)
{
    QStringList numbers;
    for (const QString &part : ipParts)
        numbers.append(QString::number(part.toInt()));
    return numbers.join(QLatin1Char('.'));
}
