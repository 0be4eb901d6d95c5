// Loads the input as Range.xml into a new range manager. A file that parses
// whole gives the ranges; one that does not is kept as Range.xml.bad, the
// factory copy takes its place and no range of it is used. Either way the
// factory settings are then checked against the ranges in use and packed
// for the controller.
#include "MkAppFuzzSetup.h"
#include "MkParamRangeManager.h"
#include "MkSettingsFuzzCheck.h"
#include "MkSettingsManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QString rangePath;
QByteArray factoryRanges;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    mkAppFuzzSetup("fuzz_range");
    rangePath = MkProgramFolder::filePath(QStringLiteral("Range.xml"));
    factoryRanges = mkReadFile(QStringLiteral(":/Resources/Range.xml"));
    if (factoryRanges.isEmpty())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    // Every input starts from a new manager: groups a file lacks keep what
    // the previous load left.
    MkSingletonTemplate<MkParamRangeManager>::release();
    MkParamRangeManager *ranges = MkParamRangeManager::getInstance();

    const QString kept = rangePath + QStringLiteral(".bad");
    QFile::remove(kept);
    mkWriteFile(rangePath, input);
    switch (ranges->load()) {
    case MkParamRangeManager::Loaded:
        break;
    case MkParamRangeManager::FactoryDamaged:
        if (mkReadFile(kept) != input || mkReadFile(rangePath) != factoryRanges)
            std::abort();
        break;
    default:
        std::abort();
    }

    // No user file: the factory settings, checked against these ranges.
    if (MkSettingsManager::getInstance()->load() != MkSettingsManager::FactoryNoFile)
        std::abort();
    mkPackEverything();
    return 0;
}
