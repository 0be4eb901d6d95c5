#ifndef MKPASSWORDDIGEST_H
#define MKPASSWORDDIGEST_H

#include <QByteArray>
#include <QString>

// The password digest of the accounts file: SHA3-256 of the password's GBK
// bytes, stored raw (32 bytes).
class MkPasswordDigest
{
public:
    static QByteArray digest(const QString &password);
    // Compares a stored digest with the digest of a typed password in
    // constant time; digests of another length never match.
    static bool matches(const QByteArray &stored, const QString &password);

private:
    MkPasswordDigest() = delete;
};

#endif // MKPASSWORDDIGEST_H
