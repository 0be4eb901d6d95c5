// Writes Factory.ini files as seeds for fuzz_factory into the folder given
// as argument, the way a site writes them with QSettings: one setting, every
// setting, and texts that need quoting (commas, blanks, non-Latin letters).
#include "MkAppFuzzSetup.h"
#include "MkFactorySettings.h"

#include <QDir>
#include <QSettings>

namespace {
bool write(const QDir &out, const QString &name, const QVariantMap &values)
{
    const QString path = out.filePath(name);
    QFile::remove(path);
    QSettings settings(path, QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
    return settings.status() == QSettings::NoError;
}
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    mkAppFuzzSetup("factory_seeds");

    QVariantMap every;
    int n = 0;
    for (const MkFactorySetting &setting : mkFactoryTextSettings())
        every.insert(QLatin1String(setting.key), QStringLiteral("/opt/site/value-%1").arg(++n));
    every.insert(QStringLiteral("Log/WebSocketPort"), 4321);

    bool ok = write(out, QStringLiteral("seed-log-port.ini"), {{QStringLiteral("Log/WebSocketPort"), 0}});
    ok = write(out, QStringLiteral("seed-every-setting.ini"), every) && ok;
    ok = write(out, QStringLiteral("seed-quoted.ini"),
               {{QStringLiteral("Login/FirstRunPassword"), QStringLiteral("12,34 56")},
                {QStringLiteral("Service/QuitCode"), QStringLiteral("  padded ")},
                {QStringLiteral("FileManager/FontFolder"), QStringLiteral("/usr/share/fonts/字体")},
                {QStringLiteral("Log/WebSocketPort"), QStringLiteral("1234")}})
         && ok;
    return ok ? 0 : 1;
}
