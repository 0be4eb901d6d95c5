/*
 * Writes each row's bytes as ipConfig.ini in a temporary folder, reads them back through
 * MkLinkConfig::read and compares the address, port, pause and problem list with the row.
 * read_data holds one row per file content; read runs once for each row.
 */
#include "MkLinkConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// ipConfig.ini as the controller link reads it: a port out of range reads
// as 0 and a pause above a minute as a minute, each named, so that a damaged
// file can neither point the link at port 70000 nor hold every frame back
// for days, nor drop the pause altogether.
class tst_MkLinkConfig : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
};

void tst_MkLinkConfig::read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("packSleep");
    QTest::addColumn<QStringList>("problems");

    // The factory file has CRLF line ends and an extra msleep key, and neither of them is named as
    // a problem.
    QTest::newRow("factory") << QByteArray("[ip]\r\nip=127.0.0.1\r\nport=5000\r\n[opt]\r\nmsleep=100\r\npackSleep=2")
                             << "127.0.0.1" << 5000 << 2 << QStringList();
    // With no [ip] section the address compares equal to an empty QString. A missing port or pause
    // reads as 0 with no problem named, unlike a value that is out of range.
    QTest::newRow("keys missing") << QByteArray("[opt]\nmsleep=100\n") << QString() << 0 << 0 << QStringList();
    // 65535 and 60000 are the upper edges that still pass unchanged, and an IPv6 address is read
    // as well as an IPv4 one.
    QTest::newRow("longest pause") << QByteArray("[ip]\nip=fe80::1\nport=65535\n[opt]\npackSleep=60000\n")
                                   << "fe80::1" << 65535 << 60000 << QStringList();
    // A bad port still leaves the address read. The pause stays 0 because the file has no [opt]
    // section.
    QTest::newRow("port too large") << QByteArray("[ip]\nip=10.0.0.2\nport=70000\n") << "10.0.0.2" << 0 << 0
                                    << QStringList{"controller port out of range: 70000"};
    // Both negative values read as 0 and are both named, port first, then pause.
    QTest::newRow("negative port and pause")
            << QByteArray("[ip]\nport=-1\n[opt]\npackSleep=-5\n") << QString() << 0 << 0
            << QStringList{"controller port out of range: -1", "pause after each frame out of range: -5 ms"};
    // One over the limit is held at 60000, not dropped to 0 as a negative pause is.
    QTest::newRow("pause just too long") << QByteArray("[opt]\npackSleep=60001\n") << QString() << 0 << 60000
                                         << QStringList{"pause after each frame of 60001 ms taken as 60000 ms"};
    // A value beyond the range of a 32-bit int is still held at 60000, and the problem quotes it
    // as written.
    QTest::newRow("pause of years") << QByteArray("[opt]\npackSleep=99999999999\n") << QString() << 0 << 60000
                                    << QStringList{"pause after each frame of 99999999999 ms taken as 60000 ms"};
    // Text that parses as neither a number nor an address reads as empty and 0, and no problem is
    // named.
    QTest::newRow("not numbers") << QByteArray("[ip]\nip=controller\nport=50OO\n[opt]\npackSleep=two\n")
                                 << QString() << 0 << 0 << QStringList();
}

void tst_MkLinkConfig::read()
{
    QFETCH(QByteArray, file);
    // The folder and the file in it are removed when folder goes out of scope, after the read.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ipConfig.ini"));
    QFile config(path);
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(file);
    // Closed before the read so the written bytes are on disk when MkLinkConfig opens the file.
    config.close();

    const MkLinkConfig read = MkLinkConfig::read(path);
    // The address is compared as text, so the IPv4 and IPv6 rows share one column.
    QTEST(read.address.toString(), "address");
    QTEST(read.port, "port");
    QTEST(read.packSleep, "packSleep");
    QTEST(read.problems, "problems");
}

QTEST_GUILESS_MAIN(tst_MkLinkConfig)
#include "tst_MkLinkConfig.moc"
