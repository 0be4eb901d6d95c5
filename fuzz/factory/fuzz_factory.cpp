// Reads the input as Factory.ini through every setting the program takes
// from it. Each text setting is exactly the one text the file holds for its
// key, else the factory value: a list or a value that is no text never turns
// into an empty password, service code or program. The log port is the
// file's number when that is a port, else the factory port.
#include "MkAppFuzzSetup.h"
#include "MkFactorySettings.h"

#include <QSettings>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *base = nullptr;

// The text of a value read from the file; fallback for no value, a list or a
// value that does not convert to text.
QString singleText(const QVariant &stored, const QString &fallback)
{
    QVariant text = stored;
    if (!stored.isValid() || stored.userType() == QMetaType::QStringList
        || stored.userType() == QMetaType::QVariantList || !text.convert(QMetaType::QString))
        return fallback;
    return text.toString();
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    base = mkAppFuzzSetup("fuzz_factory");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    mkFreshProgramFolder(*base);
    // The factory values, some of which name files in the program folder.
    const QVector<MkFactorySetting> settings = mkFactoryTextSettings();
    QVector<QString> factory;
    for (const MkFactorySetting &setting : settings)
        factory.append(setting.read());
    const quint16 factoryPort = MkFactoryDefaults::logSocketPort();

    const QString path = MkProgramFolder::filePath(QStringLiteral("Factory.ini"));
    mkWriteFile(path, input);
    const QSettings file(path, QSettings::IniFormat);
    for (int i = 0; i < settings.size(); ++i) {
        const QString expected = singleText(file.value(QLatin1String(settings.at(i).key)), factory.at(i));
        if (settings.at(i).read() != expected)
            std::abort();
    }

    bool number = false;
    const uint port = singleText(file.value(QStringLiteral("Log/WebSocketPort")), QString()).toUInt(&number);
    if (MkFactoryDefaults::logSocketPort() != (number && port <= 0xFFFF ? quint16(port) : factoryPort))
        std::abort();
    return 0;
}
