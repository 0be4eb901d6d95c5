// Reads the input as ipConfig.ini the way the controller link does. The file
// is taken as it stands (the factory copy never replaces it), the port and
// the pause after each frame stay within their ranges, and the link's own
// reading of the pause agrees with the whole reading.
#include "MkAppFuzzSetup.h"
#include "MkLinkConfig.h"
#include "MkSession.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *base = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    base = mkAppFuzzSetup("fuzz_ipconfig");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    mkFreshProgramFolder(*base);
    const QString path = MkProgramFolder::filePath(QStringLiteral("ipConfig.ini"));
    mkWriteFile(path, input);

    if (MkSession::configPath() != path)
        std::abort();
    const MkLinkConfig config = MkLinkConfig::read(path);
    if (config.port < 0 || config.port > 0xFFFF || config.packSleep < 0 || config.packSleep > MkLinkConfig::MaxPause)
        std::abort();
    if (MkSession::readPackSleep() != config.packSleep || mkReadFile(path) != input)
        std::abort();
    return 0;
}
