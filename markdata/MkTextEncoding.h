#ifndef MKTEXTENCODING_H
#define MKTEXTENCODING_H

#include "MkMarkDataManagerGlobal.h"

#include <QByteArray>
#include <QString>

// The one place where the system's 8-bit text encoding is applied. Devices
// send and receive it, SHX fonts draw it and password digests hash it: GBK
// (as Windows code page 936 has it), whatever the locale of the machine is.
class MKMARKDATAMANAGER_EXPORT MkTextEncoding
{
public:
    static QByteArray toLocal8Bit(const QString &text);
    // False when a character of the text has no GBK form (toLocal8Bit would
    // turn it into "?").
    static bool canEncode(const QString &text);
    // Bytes that are not GBK become replacement characters.
    static QString fromLocal8Bit(const QByteArray &bytes);
    // False (and text untouched) when the bytes are not whole GBK text.
    static bool fromLocal8BitStrict(const QByteArray &bytes, QString &text);

private:
    MkTextEncoding() = delete;
};

#endif // MKTEXTENCODING_H
