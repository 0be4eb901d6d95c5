#include "MkTextEncoding.h"

#include <QTextCodec>

namespace {
QTextCodec *gbk()
{
    static QTextCodec *const codec = QTextCodec::codecForName("GBK");
    return codec;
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
