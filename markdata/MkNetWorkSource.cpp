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
