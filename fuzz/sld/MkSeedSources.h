#ifndef MKSEEDSOURCES_H
#define MKSEEDSOURCES_H

#include "MkDateSource.h"
#include "MkExcelSource.h"
#include "MkInputSource.h"
#include "MkLineSource.h"
#include "MkSerialNumberSource.h"
#include "MkSerialPortSource.h"
#include "MkShiftsSource.h"
#include "MkStringSource.h"
#include "MkTcpClientSource.h"
#include "MkTcpServerSource.h"
#include "MkTcpSource.h"
#include "MkTimeSource.h"
#include "MkTxtSource.h"
#include "MkUdpSource.h"
#include "MkVariantText.h"

#include <QDir>
#include <QFile>

// Adds one source of every kind to a variable text, for the seed writers:
// the device sources hold queued values without a device, the file sources
// values read from a text file written in files and from the spreadsheet
// fixture of the tests.
inline void addEverySourceKind(MkVariantText &variable, const QDir &files)
{
    auto *lot = new MkStringSource();
    lot->setText(QStringLiteral("Lot"));
    variable.addSource(lot);
    variable.addSource(new MkSerialNumberSource());
    variable.addSource(new MkLineSource());
    variable.addSource(new MkInputSource());
    variable.addSource(new MkDateSource());
    variable.addSource(new MkTimeSource());
    variable.addSource(new MkShiftsSource());

    QFile lines(files.filePath(QStringLiteral("lines.txt")));
    if (lines.open(QIODevice::WriteOnly))
        lines.write("one\ntwo\nthree\n");
    lines.close();
    auto *txt = new MkTxtSource(files.filePath(QStringLiteral("lines.txt")), QIODevice::ReadOnly);
    txt->setBufNum(2);
    variable.addSource(txt);
    variable.addSource(new MkExcelSource(QStringLiteral(MK_SOURCE_DIR "/tests/markdata/data/sources.xlsx"),
                                         QIODevice::ReadOnly));

    MkSerialPortSource::Settings settings;
    settings.portName = QStringLiteral("ttyS0");
    const QList<MkIOSource *> devices{new MkSerialPortSource(settings),
                                      new MkTcpClientSource(QUrl(QStringLiteral("tcp://127.0.0.1:9"))),
                                      new MkTcpServerSource(9),
                                      new MkUdpSource(QUrl(QStringLiteral("udp://127.0.0.1:9")))};
    for (MkIOSource *device : devices) {
        device->setSeparate(QStringLiteral(","));
        device->insertData({QStringLiteral("queued"), QStringLiteral("second")});
        variable.addSource(device);
    }
    variable.addSource(new MkTcpSource());
    variable.updateSrcList();
}

#endif // MKSEEDSOURCES_H
