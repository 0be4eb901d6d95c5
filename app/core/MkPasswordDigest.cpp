/*
 * Hashes a password for the accounts file and checks a typed password against a stored hash
 * without stopping at the first differing byte.
 */
#include "MkPasswordDigest.h"

#include "MkTextEncoding.h"

#include <QCryptographicHash>

QByteArray MkPasswordDigest::digest(const QString &password)
{
    return QCryptographicHash::hash(MkTextEncoding::toLocal8Bit(password), QCryptographicHash::Sha3_256);
}

bool MkPasswordDigest::matches(const QByteArray &stored, const QString &password)
{
    const QByteArray typed = digest(password);
    if (stored.size() != typed.size())
        return false;
    // Each byte pair is XORed into one accumulator, so the loop always runs the full length.
    unsigned char difference = 0;
    for (int i = 0; i < typed.size(); ++i)
        difference |= static_cast<unsigned char>(stored.at(i) ^ typed.at(i));
    return difference == 0;
}
