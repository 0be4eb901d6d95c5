// Reads the input as lens.ctf. A table that is taken writes back to the same
// bytes and corrects points anywhere in and around the field; a file that is
// refused leaves the table in use as it was, correcting every point alike.
#include "MkLensCorrection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {
QTemporaryDir *folder = nullptr;
QString inputPath;
QString outputPath;

QByteArray written(MkLensCorrection *lens)
{
    if (!lens->writeFile(outputPath))
        std::abort();
    QFile file(outputPath);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// Corrects points in and around the field through the table in use; the
// results, bit for bit, tell one table from another.
QByteArray correctPoints(MkLensCorrection *lens)
{
    static const double steps[] = {1.0, 124.5};
    static const double coordinates[] = {-70000, -32768, -1024.5, 0, 1023.9, 32767, 70000};
    QByteArray results;
    auto keep = [&results](const QPointF &point) {
        const double values[] = {point.x(), point.y()};
        results.append(reinterpret_cast<const char *>(values), sizeof values);
    };
    for (double k : steps) {
        for (double x : coordinates) {
            for (double y : coordinates) {
                keep(lens->linearInterpolation(QPointF(x / k, y / k), k));
                keep(lens->linearInterpolation(x / k, y / k, k));
            }
        }
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    lens->linearInterpolation(QPointF(nan, 0), 1.0);
    lens->linearInterpolation(QPointF(0, inf), 1.0);
    lens->linearInterpolation(-inf, nan, 1.0);
    return results;
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false");
    // Memory-backed when the machine has it: every input is written to a file.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz_lens-XXXXXX")
                                                                  : QDir::temp().filePath(QStringLiteral("fuzz_lens-XXXXXX"));
    folder = new QTemporaryDir(base);
    if (!folder->isValid())
        std::abort();
    inputPath = folder->filePath(QStringLiteral("lens.ctf"));
    outputPath = folder->filePath(QStringLiteral("written.ctf"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    {
        QFile file(inputPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
            std::abort();
    }
    // Each input starts from the table that corrects nothing.
    MkLensCorrection::release();
    MkLensCorrection *lens = MkLensCorrection::instance();
    const bool wasLoaded = lens->loadLens();
    const QByteArray before = correctPoints(lens);
    if (lens->readFile(inputPath)) {
        // Taken whole: the table is the file, bit for bit.
        if (size != size_t(MkLensCorrection::FileSize) || !lens->loadLens() || written(lens) != input)
            std::abort();
        correctPoints(lens);
    } else if (lens->getErrorString().isEmpty() || lens->loadLens() != wasLoaded
               || correctPoints(lens) != before) {
        std::abort();
    }
    return 0;
}
