// Loads the input, after its first byte, as the "date" file (first byte
// even) or the "time" file (odd) of a new program folder, as a date or time
// source does. The source always ends with templates and prints each of
// them. A file that reads is left as it was and written back, reads to the
// same templates; one that does not is kept whole as "<file>.bad" and the
// factory copy takes its place.
#include "MkAppFuzzSetup.h"
#include "MkDateSource.h"
#include "MkTimeSource.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *base = nullptr;

// Checks the file after loading: the input, or kept aside and replaced.
void checkFile(const QDir &folder, const QString &name, const QByteArray &input)
{
    const QByteArray file = mkReadFile(folder.filePath(name));
    if (!QFile::exists(folder.filePath(name + QStringLiteral(".bad")))) {
        if (file != input)
            std::abort();
        return;
    }
    if (mkReadFile(folder.filePath(name + QStringLiteral(".bad"))) != input
        || file != mkReadFile(QStringLiteral(":/Resources/") + name))
        std::abort();
}

template<typename Source, typename Templates>
void printEach(Source &source, const Templates &templates)
{
    if (templates.isEmpty())
        std::abort();
    for (int i = 0; i < templates.size(); ++i) {
        source.setIndex(i);
        source.getNext();
    }
    source.getStringList();
}

void loadDate(const QDir &folder, const QByteArray &input)
{
    QVector<MkDateSource::DateTemplate> templates;
    QMap<QString, QString> fields;
    {
        MkDateSource source;
        checkFile(folder, QStringLiteral("date"), input);
        printEach(source, source.getVecDateTemplate());
        templates = source.getVecDateTemplate();
        fields = source.getQmapField();
        source.saveFieldAndTemplate();
    }
    MkDateSource again;
    if (again.getVecDateTemplate() != templates || again.getQmapField() != fields)
        std::abort();
}

void loadTime(const QDir &folder, const QByteArray &input)
{
    QVector<MkTimeSource::TimeTemplate> templates;
    {
        MkTimeSource source;
        checkFile(folder, QStringLiteral("time"), input);
        printEach(source, source.getListTimeTemplate());
        templates = source.getListTimeTemplate();
        source.saveTemplate();
    }
    MkTimeSource again;
    if (again.getListTimeTemplate() != templates)
        std::abort();
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    base = mkAppFuzzSetup("fuzz_templates");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QDir folder(mkFreshProgramFolder(*base));
    const bool date = (data[0] & 1) == 0;
    mkWriteFile(folder.filePath(date ? QStringLiteral("date") : QStringLiteral("time")), input);
    if (date)
        loadDate(folder, input);
    else
        loadTime(folder, input);
    return 0;
}
