// Loads the input as the user's settings file. A file that loads is taken
// into range, and what is saved from it loads again and saves to the same
// bytes; a damaged file is kept aside and leaves nothing of itself in the
// store, which then saves exactly the factory settings.
#include "MkAppFuzzSetup.h"
#include "MkParamRangeManager.h"
#include "MkSettingsFuzzCheck.h"
#include "MkSettingsManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QString settingsPath;
QByteArray factorySaved;

QByteArray saveAndRead(MkSettingsManager *settings)
{
    if (settings->save() != MkSettingsManager::Saved)
        std::abort();
    return mkReadFile(settingsPath);
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    mkAppFuzzSetup("fuzz_settings");
    if (MkParamRangeManager::getInstance()->load() != MkParamRangeManager::FactoryCreated)
        std::abort();
    MkSettingsManager::setBeforeSave([] { return true; });
    settingsPath = MkSettingsManager::settingsFilePath();
    MkSettingsManager *settings = MkSettingsManager::getInstance();
    if (settingsPath.isEmpty() || settings->load() != MkSettingsManager::FactoryNoFile)
        std::abort();
    factorySaved = saveAndRead(settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const QString aside = settingsPath + QStringLiteral(".bad");
    QFile::remove(aside);
    mkWriteFile(settingsPath, input);

    MkSettingsManager *settings = MkSettingsManager::getInstance();
    switch (settings->load()) {
    case MkSettingsManager::Loaded: {
        mkPackEverything();
        const QByteArray first = saveAndRead(settings);
        if (settings->load() != MkSettingsManager::Loaded || saveAndRead(settings) != first)
            std::abort();
        break;
    }
    case MkSettingsManager::FactoryDamaged:
        if (QFile::exists(settingsPath) || mkReadFile(aside) != input)
            std::abort();
        mkPackEverything();
        if (saveAndRead(settings) != factorySaved)
            std::abort();
        break;
    default:
        std::abort();
    }
    return 0;
}
