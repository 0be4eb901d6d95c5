// Writes ipConfig.ini files as seeds for fuzz_ipconfig into the folder given
// as argument: the factory copy the controller link writes when the file is
// missing, and that copy edited with QSettings the way a site changes the
// controller's address, port and pause.
#include "MkAppFuzzSetup.h"
#include "MkLinkConfig.h"
#include "MkSession.h"

#include <QDir>
#include <QSettings>

namespace {
bool keep(const QString &path, const QDir &out, const QString &name)
{
    QFile::remove(out.filePath(name));
    return QFile::copy(path, out.filePath(name));
}
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir *base = mkAppFuzzSetup("ipconfig_seeds");
    mkFreshProgramFolder(*base);
    const QString path = MkSession::configPath();
    bool ok = keep(path, out, QStringLiteral("seed-factory.ini"));
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("ip/ip"), QStringLiteral("192.168.1.50"));
        settings.setValue(QStringLiteral("ip/port"), 6001);
        settings.setValue(QStringLiteral("opt/packSleep"), 0);
        settings.sync();
        ok = ok && settings.status() == QSettings::NoError;
    }
    ok = ok && keep(path, out, QStringLiteral("seed-edited.ini"));
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("ip/ip"), QStringLiteral("fe80::1"));
        settings.setValue(QStringLiteral("opt/packSleep"), MkLinkConfig::MaxPause);
        settings.sync();
    }
    ok = ok && keep(path, out, QStringLiteral("seed-ipv6.ini"));
    return ok ? 0 : 1;
}
