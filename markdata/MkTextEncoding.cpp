#include "MkTextEncoding.h"

#include <QTextCodec>

namespace {
QTextCodec *gbk()
{
    static QTextCodec *const codec = QTextCodec::codecForName("GBK");
    return codec;
}
} // namespace

QByteArray MkTextEncoding::toLocal8Bit(const QString &text)
{
    QTextCodec *codec = gbk();
    return codec ? codec->fromUnicode(text) : text.toLocal8Bit();
}

bool MkTextEncoding::canEncode(const QString &text)
{
    QTextCodec *codec = gbk();
    if (!codec)
        return false;
    // Whole text comes back from its bytes unchanged.
    return codec->toUnicode(codec->fromUnicode(text)) == text;
}

QString MkTextEncoding::fromLocal8Bit(const QByteArray &bytes)
{
    QTextCodec *codec = gbk();
    return codec ? codec->toUnicode(bytes) : QString::fromLocal8Bit(bytes);
}

bool MkTextEncoding::fromLocal8BitStrict(const QByteArray &bytes, QString &text)
{
    QTextCodec *codec = gbk();
    if (!codec)
        return false;
    // The codec drops a cut-off character and replaces invalid ones without
    // always saying so: whole text is text that encodes back to its bytes.
    const QString decoded = codec->toUnicode(bytes);
    if (codec->fromUnicode(decoded) != bytes)
        return false;
    text = decoded;
    return true;
}
