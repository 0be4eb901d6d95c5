/*
 * Keeps the URL that names a device source's device, a local TCP address by default, and turns any
 * URL into the name a rule shows; init here attaches nothing and returns false.
 */
#include "MkNetWorkSource.h"

MkNetWorkSource::MkNetWorkSource()
    : m_url(QStringLiteral("tcp://127.0.0.1:8080"))
{
}

MkNetWorkSource::MkNetWorkSource(const QUrl &url)
    : m_url(url)
{
}

MkNetWorkSource::MkNetWorkSource(const MkNetWorkSource &other) = default;

MkNetWorkSource::~MkNetWorkSource() = default;

QUrl MkNetWorkSource::getUrl() const
{
    return m_url;
}

void MkNetWorkSource::setUrl(const QUrl &url)
{
    m_url = url;
}

bool MkNetWorkSource::init()
{
    return false;
}

void MkNetWorkSource::close()
{
}

QString MkNetWorkSource::addressName(const QUrl &url)
{
    QString host = url.host();
    // An IPv6 address keeps its port apart.
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    if (url.port() < 0)
        return host;
    if (host.isEmpty())
        return QString::number(url.port());
    return host + QLatin1Char(':') + QString::number(url.port());
}
