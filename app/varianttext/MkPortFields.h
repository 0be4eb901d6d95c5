#ifndef MKPORTFIELDS_H
#define MKPORTFIELDS_H

#include <QStringList>

// The checks of the network fields shared by the TCP and UDP pages: four
// IPv4 parts, a port and a field index, each read as a decimal number
// (empty or not a number counts as 0).
class MkPortFields
{
public:
    enum Fault {
        None,
        Ip,    // first part outside 1..255 or another outside 0..255
        Port,  // outside 1024..65535
        Index  // not above 0
    };

    // The first rule that fails, in the order IP, port, index.
    static Fault check(const QStringList &ipParts, const QString &port, const QString &index);
    // The host built from the checked values: "010" is 10 and an empty part 0.
    static QString host(const QStringList &ipParts);

private:
    MkPortFields() = delete;
};

#endif // MKPORTFIELDS_H
