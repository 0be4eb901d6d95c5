#include "MkTextEncoding.h"

#include <QTextCodec>

namespace {
QTextCodec *gbk()
{
    static QTextCodec *const codec = QTextCodec::codecForName("GBK");
    return codec;
}

QTextCodec *gb18030()
{
    static QTextCodec *const codec = QTextCodec::codecForName("GB18030");
    return codec;
}

QString fromUtf16(const QByteArray &bytes, bool bigEndian, bool *unreadable)
{
    const int units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    QChar *out = text.data();
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    for (int i = 0; i < units; ++i) {
        const uchar first = in[2 * i];
        const uchar second = in[2 * i + 1];
        out[i] = QChar(bigEndian ? ushort(first << 8 | second) : ushort(second << 8 | first));
    }
    bool bad = false;
    // A half of a surrogate pair alone is no character.
    for (int i = 0; i < units; ++i) {
        if (out[i].isHighSurrogate() && i + 1 < units && out[i + 1].isLowSurrogate()) {
            ++i;
        } else if (out[i].isSurrogate()) {
            out[i] = QChar::ReplacementCharacter;
            bad = true;
        }
    }
    if (bytes.size() % 2 != 0) {
        text.append(QChar::ReplacementCharacter);
        bad = true;
    }
    if (unreadable)
        *unreadable = bad;
    return text;
}

// GBK writes the ASCII characters as their own bytes; text of them only
// takes no codec (whose every use sets up a converter of its own).
bool isAscii(const char *bytes, int size)
{
    for (int i = 0; i < size; ++i) {
        if (uchar(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}
} // namespace

QByteArray MkTextEncoding::toLocal8Bit(const QString &text)
{
    if (isAscii(text))
        return text.toLatin1();
    QTextCodec *codec = gbk();
    return codec ? codec->fromUnicode(text) : text.toLocal8Bit();
}

bool MkTextEncoding::canEncode(const QString &text)
{
    QTextCodec *codec = gbk();
    if (!codec)
        return false;
    if (isAscii(text))
        return true;
    // Whole text comes back from its bytes unchanged.
    return codec->toUnicode(codec->fromUnicode(text)) == text;
}

QString MkTextEncoding::fromLocal8Bit(const QByteArray &bytes)
{
    if (isAscii(bytes.constData(), bytes.size()))
        return QString::fromLatin1(bytes.constData(), bytes.size());
    QTextCodec *codec = gbk();
    return codec ? codec->toUnicode(bytes) : QString::fromLocal8Bit(bytes);
}

bool MkTextEncoding::fromLocal8BitStrict(const QByteArray &bytes, QString &text)
{
    QTextCodec *codec = gbk();
    if (!codec)
        return false;
    if (isAscii(bytes.constData(), bytes.size())) {
        text = QString::fromLatin1(bytes.constData(), bytes.size());
        return true;
    }
    // The codec drops a cut-off character and replaces invalid ones without
    // always saying so: whole text is text that encodes back to its bytes.
    const QString decoded = codec->toUnicode(bytes);
    if (codec->fromUnicode(decoded) != bytes)
        return false;
    text = decoded;
    return true;
}

MkTextEncoding::FileForm MkTextEncoding::fileForm(const QByteArray &head, int *markBytes)
{
    FileForm form = FileForm::EightBit;
    int mark = 0;
    if (head.startsWith("\xFF\xFE")) {
        form = FileForm::Utf16LE;
        mark = 2;
    } else if (head.startsWith("\xFE\xFF")) {
        form = FileForm::Utf16BE;
        mark = 2;
    } else if (head.startsWith("\xEF\xBB\xBF")) {
        mark = 3;
    }
    if (markBytes)
        *markBytes = mark;
    return form;
}

QString MkTextEncoding::fromTextFileLine(const QByteArray &bytes, FileForm form, bool *unreadable)
{
    if (form != FileForm::EightBit)
        return fromUtf16(bytes, form == FileForm::Utf16BE, unreadable);
    if (unreadable)
        *unreadable = false;
    if (isAscii(bytes.constData(), bytes.size()))
        return QString::fromLatin1(bytes.constData(), bytes.size());
    if (isUtf8(bytes.constData(), bytes.size()))
        return QString::fromUtf8(bytes.constData(), bytes.size());
    QTextCodec *codec = gb18030();
    if (!codec)
        return QString::fromUtf8(bytes.constData(), bytes.size());
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QString text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    // A character cut off at the end is shown as one that could not be read.
    if (state.remainingChars > 0)
        text.append(QChar::ReplacementCharacter);
    // The codec does not always count what it replaced: whole text encodes
    // back to its bytes.
    if (unreadable)
        *unreadable = state.remainingChars > 0 || codec->fromUnicode(text) != bytes;
    return text;
}

bool MkTextEncoding::isUtf8(const char *bytes, int size)
{
    const auto *in = reinterpret_cast<const uchar *>(bytes);
    int i = 0;
    while (i < size) {
        const uchar lead = in[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // no overlong form
            else if (lead == 0xED)
                high = 0x9F; // no surrogate
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F; // nothing past U+10FFFF
        } else {
            return false;
        }
        if (i + length > size)
            return false;
        if (in[i + 1] < low || in[i + 1] > high)
            return false;
        for (int k = 2; k < length; ++k) {
            if (in[i + k] < 0x80 || in[i + k] > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}
