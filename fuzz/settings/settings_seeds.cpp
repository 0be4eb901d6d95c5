// Writes settings files as the program saves them, as seeds for
// fuzz_settings, into the folder given as argument: the factory settings and
// settings changed the way the parameter pages change them.
#include "MkAppFuzzSetup.h"
#include "MkParamRangeManager.h"
#include "MkSettingsManager.h"

#include <QDir>
#include <QFile>

namespace {
bool saveAs(const QDir &out, const QString &name)
{
    if (MkSettingsManager::getInstance()->save() != MkSettingsManager::Saved)
        return false;
    QFile::remove(out.filePath(name));
    return QFile::copy(MkSettingsManager::settingsFilePath(), out.filePath(name));
}
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    mkAppFuzzSetup("settings_seeds");
    MkParamRangeManager::getInstance()->load();
    MkSettingsManager::setBeforeSave([] { return true; });
    MkSettingsManager *settings = MkSettingsManager::getInstance();
    settings->load();
    bool ok = saveAs(out, QStringLiteral("seed-factory"));

    MkPenMap pens = *settings->getPens();
    pens[1].setLaserPower(80);
    pens[1].setRunSpeed(3000);
    pens[16].setLaserFrequency(60);
    settings->setPens(pens);
    MkGalvoParam galvo = *settings->getGalvoParam();
    galvo.setXYSwap(true);
    galvo.setYReverse(true);
    settings->setGalvoParam(galvo);
    ok = saveAs(out, QStringLiteral("seed-changed")) && ok;
    return ok ? 0 : 1;
}
