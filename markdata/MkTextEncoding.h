#ifndef MKTEXTENCODING_H
#define MKTEXTENCODING_H

#include "MkMarkDataManagerGlobal.h"

#include <QByteArray>
#include <QString>

// The one place where the system's 8-bit text encoding is applied. Devices
// send and receive it, SHX fonts draw it and password digests hash it: GBK
// (as Windows code page 936 has it), whatever the locale of the machine is.
// Text files of values are read here too: UTF-8, GB18030 (which holds GBK,
// what a Chinese desktop saves as "ANSI") line by line, or UTF-16 after its
// byte-order mark.
class MKMARKDATAMANAGER_EXPORT MkTextEncoding
{
public:
    // How a text file of values is written, told by its first bytes.
    enum class FileForm {
        EightBit, // UTF-8 or GB18030, each line on its own
        Utf16LE,
        Utf16BE
    };

    static QByteArray toLocal8Bit(const QString &text);
    // False when a character of the text has no GBK form (toLocal8Bit would
    // turn it into "?").
    static bool canEncode(const QString &text);
    // Bytes that are not GBK become replacement characters.
    static QString fromLocal8Bit(const QByteArray &bytes);
    // False (and text untouched) when the bytes are not whole GBK text.
    static bool fromLocal8BitStrict(const QByteArray &bytes, QString &text);

    // The form of a file that begins with head (its first bytes, three
    // suffice) and how many bytes its byte-order mark takes: UTF-16 with
    // either mark; else 8-bit text, a UTF-8 mark stepped over.
    static FileForm fileForm(const QByteArray &head, int *markBytes);
    // One line of a text file of that form, its line end left out. An 8-bit
    // line reads as UTF-8 when it is valid UTF-8, else as GB18030. unreadable
    // is set when some bytes are neither (they become replacement
    // characters), or, in UTF-16, a half of a pair or an odd last byte.
    static QString fromTextFileLine(const QByteArray &bytes, FileForm form, bool *unreadable = nullptr);
    // Whether the bytes are whole UTF-8: no overlong form, no surrogate,
    // nothing past U+10FFFF, no character cut off.
    static bool isUtf8(const char *bytes, int size);

private:
    MkTextEncoding() = delete;
};

#endif // MKTEXTENCODING_H
