// Reads the input as the System file. What the reader takes writes to a
// stream that reads back to the same table; through QSettings, a permission
// changed as the users page changes it is written and read back, and every
// other entry stays.
#include "MkAppFuzzSetup.h"
#include "MkSystemFile.h"

#include <QBuffer>
#include <QSettings>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// Made once by LLVMFuzzerInitialize and reused for every input as the root of a fresh program
// folder.
QTemporaryDir *base = nullptr;

// Any map the reader produced must write back, so a write failure aborts the run.
QByteArray streamed(const QSettings::SettingsMap &map)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writeSystemFile(buffer, map))
        std::abort();
    return buffer.data();
}

bool readBytes(const QByteArray &bytes, QSettings::SettingsMap &map)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readSystemFile(buffer, map);
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    base = mkAppFuzzSetup("fuzz_system");
    MkSystemFile::format();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));

    QSettings::SettingsMap map;
    // An unreadable or empty map is skipped; otherwise the written bytes must read back and write
    // to exactly the same bytes.
    if (readBytes(input, map) && !map.isEmpty()) {
        const QByteArray once = streamed(map);
        QSettings::SettingsMap again;
        if (!readBytes(once, again) || streamed(again) != once)
            std::abort();
    }

    // The folder is reset first so no file from an earlier input is read.
    mkFreshProgramFolder(*base);
    mkWriteFile(MkSystemFile::path(), input);
    QStringList keys;
    {
        QSettings settings(MkSystemFile::path(), MkSystemFile::format());
        if (settings.status() != QSettings::NoError)
            return 0;
        keys = settings.allKeys();
        // Reads field "A" of every entry and drops it, only to walk each value.
        for (const QString &key : keys)
            settings.value(key).toMap().value(QStringLiteral("A")).toString();
        // Keeps every other field of "Mark" (an empty map when the key is absent) and sets "B".
        QVariantMap entry = settings.value(QStringLiteral("Mark")).toMap();
        entry.insert(QStringLiteral("B"), QStringLiteral("1"));
        settings.setValue(QStringLiteral("Mark"), entry);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            std::abort();
    }
    QSettings reread(MkSystemFile::path(), MkSystemFile::format());
    QStringList after = reread.allKeys();
    // "Mark" is new when the input lacked it; sorting both lists compares the set of keys, not the
    // order allKeys returns.
    if (!keys.contains(QStringLiteral("Mark")))
        keys.append(QStringLiteral("Mark"));
    keys.sort();
    after.sort();
    if (reread.status() != QSettings::NoError || after != keys
        || reread.value(QStringLiteral("Mark")).toMap().value(QStringLiteral("B")).toString() != QLatin1String("1"))
        std::abort();
    return 0;
}
