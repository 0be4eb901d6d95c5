// Reads the input, after its first byte, as a text file of values, one line
// per mark. The first byte picks the read-ahead and after how many marks the
// source is copied and saved. Each value is its line, decoded as UTF-8 and
// trimmed (a line longer than the source keeps is cut: never more than
// maxLineChars of its start); after the last line the values are empty. A
// copy and a source loaded from the saved record go on with the same values.
#include "MkAppFuzzSetup.h"
#include "MkTxtSource.h"

#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {
QTemporaryDir *folder = nullptr;

// The values the file's lines should give, each with whether the line is
// longer than the source reads whole.
QList<QPair<QString, bool>> expectedValues(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    QList<QPair<QString, bool>> values;
    for (const QByteArray &line : qAsConst(lines)) {
        QString value = QString::fromUtf8(line.constData(), line.size()).trimmed();
        const bool cut = line.size() >= 4 * MkTxtSource::maxLineChars;
        if (value.size() > MkTxtSource::maxLineChars) {
            int at = MkTxtSource::maxLineChars;
            if (value.at(at - 1).isHighSurrogate())
                --at;
            value.truncate(at);
        }
        values.append({value, cut});
    }
    return values;
}

void check(const QString &value, const QPair<QString, bool> &expected)
{
    if (!expected.second) {
        if (value != expected.first)
            std::abort();
        return;
    }
    // A cut line: its start, perhaps ending in a character cut in two.
    if (value.size() > MkTxtSource::maxLineChars || value.contains(QLatin1Char('\n'))
        || !expected.first.startsWith(value.left(value.size() - 1)))
        std::abort();
}

QByteArray saved(const MkTxtSource &source)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_9);
    source.save(out);
    return bytes;
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folder = mkAppFuzzSetup("fuzz_txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QString path = folder->filePath(QStringLiteral("values.txt"));
    mkWriteFile(path, bytes);
    const QList<QPair<QString, bool>> expected = expectedValues(bytes);
    const auto valueAt = [&expected](int i) { return i < expected.size() ? expected.at(i) : qMakePair(QString(), false); };

    MkTxtSource source;
    source.setBufNum(data[0] & 7); // 0: the default
    if (!source.setFileName(path))
        std::abort();
    const int marks = expected.size() + 2;
    const int copyAt = (data[0] >> 3) % marks;
    std::unique_ptr<MkAbstractDataSource> copy;
    MkTxtSource loaded;
    for (int i = 0; i < marks; ++i) {
        if (i == copyAt) {
            copy.reset(source.clone());
            QDataStream in(saved(source));
            in.setVersion(QDataStream::Qt_5_9);
            if (!loaded.load(in))
                std::abort();
        }
        const QString value = source.update();
        check(value, valueAt(i));
        if (copy && (copy->update() != value || loaded.update() != value))
            std::abort();
    }
    return 0;
}
