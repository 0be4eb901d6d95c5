// Reads the input, after its first byte, as a text file of values, one line
// per mark. The first byte picks the read-ahead and after how many marks the
// source is copied and saved. Lines end at CR, LF or CR LF; a file with a
// UTF-16 byte-order mark is UTF-16, else each line is UTF-8 when it is valid
// UTF-8 and GB18030 when not (a UTF-8 mark is stepped over). Each value is
// its line so decoded and trimmed (a line longer than the source keeps is
// cut: never more than maxLineChars of its start); after the last line the
// values are empty. A copy and a source loaded from the saved record go on
// with the same values.
#include "MkAppFuzzSetup.h"
#include "MkTxtSource.h"

#include <QDataStream>
#include <QTextCodec>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {
QTemporaryDir *folder = nullptr;

// A line as the oracle reads it: UTF-16 by units, else UTF-8 when Qt's own
// decoder finds nothing invalid in it, else GB18030.
QString decoded(const QByteArray &line, int unit, bool bigEndian)
{
    if (unit == 2) {
        QString text;
        for (int i = 0; i + 1 < line.size(); i += 2) {
            const uchar a = uchar(line.at(i));
            const uchar b = uchar(line.at(i + 1));
            text += QChar(bigEndian ? ushort(a << 8 | b) : ushort(b << 8 | a));
        }
        // Halves of pairs alone, and an odd last byte, read as replacements.
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else if (text.at(i).isSurrogate())
                text[i] = QChar::ReplacementCharacter;
        }
        if (line.size() % 2 != 0)
            text += QChar::ReplacementCharacter;
        return text;
    }
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QTextCodec::codecForName("UTF-8")->toUnicode(line.constData(), line.size(), &state);
    // As QString reads it: a byte-order mark that begins a line is dropped.
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return QString::fromUtf8(line.constData(), line.size());
    return QTextCodec::codecForName("GB18030")->toUnicode(line);
}

struct Expected
{
    QString value;
    // Longer than the source keeps: the value is a start of the line's text,
    // as UTF-8 or as GB18030 (the source judges the part it keeps).
    bool cut = false;
    QString other;
};

QList<Expected> expectedValues(const QByteArray &file)
{
    int unit = 1;
    bool bigEndian = false;
    QByteArray bytes = file;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        unit = 2;
        bigEndian = bytes.startsWith("\xFE\xFF");
        bytes.remove(0, 2);
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    const auto unitAt = [&](int i) {
        if (unit == 1)
            return ushort(uchar(bytes.at(i)));
        const uchar a = uchar(bytes.at(i));
        const uchar b = uchar(bytes.at(i + 1));
        return bigEndian ? ushort(a << 8 | b) : ushort(b << 8 | a);
    };
    QList<QByteArray> lines;
    int start = 0;
    int i = 0;
    while (i + unit <= bytes.size()) {
        const ushort c = unitAt(i);
        if (c != '\n' && c != '\r') {
            i += unit;
            continue;
        }
        lines.append(bytes.mid(start, i - start));
        i += unit;
        if (c == '\r' && i + unit <= bytes.size() && unitAt(i) == '\n')
            i += unit;
        start = i;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));

    QList<Expected> values;
    for (const QByteArray &line : qAsConst(lines)) {
        Expected expected;
        expected.cut = line.size() >= 4 * MkTxtSource::maxLineChars;
        expected.value = decoded(line, unit, bigEndian).trimmed();
        if (expected.cut && unit == 1)
            expected.other = QTextCodec::codecForName("GB18030")->toUnicode(line).trimmed();
        if (expected.value.size() > MkTxtSource::maxLineChars) {
            int at = MkTxtSource::maxLineChars;
            if (expected.value.at(at - 1).isHighSurrogate())
                --at;
            expected.value.truncate(at);
        }
        values.append(expected);
    }
    return values;
}

void check(const QString &value, const Expected &expected)
{
    if (!expected.cut) {
        if (value != expected.value)
            std::abort();
        return;
    }
    // A cut line: its start, perhaps ending in a character cut in two.
    const QString start = value.left(value.size() - 1);
    if (value.size() > MkTxtSource::maxLineChars || value.contains(QLatin1Char('\n'))
        || value.contains(QLatin1Char('\r')) || (!expected.value.startsWith(start) && !expected.other.startsWith(start)))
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
    const QList<Expected> expected = expectedValues(bytes);
    const auto valueAt = [&expected](int i) { return i < expected.size() ? expected.at(i) : Expected(); };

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
