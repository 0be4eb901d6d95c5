#include "MkPasswordDigest.h"

#include <QCryptographicHash>
#include <QTextCodec>

QByteArray MkPasswordDigest::digest(const QString &password)
{
    const QTextCodec *gbk = QTextCodec::codecForName("GBK");
    const QByteArray bytes = gbk ? gbk->fromUnicode(password) : password.toLocal8Bit();
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha3_256);
}

bool MkPasswordDigest::matches(const QByteArray &stored, const QString &password)
{
    const QByteArray typed = digest(password);
    if (stored.size() != typed.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < typed.size(); ++i)
        difference |= static_cast<unsigned char>(stored.at(i) ^ typed.at(i));
    return difference == 0;
}
