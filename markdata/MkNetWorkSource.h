#ifndef MKNETWORKSOURCE_H
#define MKNETWORKSOURCE_H

#include "MkIOSource.h"

#include <QUrl>

// A device source that names its device by URL.
class MKMARKDATAMANAGER_EXPORT MkNetWorkSource : public MkIOSource
{
public:
    MkNetWorkSource();
    explicit MkNetWorkSource(const QUrl &url);
    MkNetWorkSource(const MkNetWorkSource &other);
    ~MkNetWorkSource() override;

    virtual QUrl getUrl() const;
    // Assigns the URL and does nothing else.
    virtual void setUrl(const QUrl &url);
    // Attaches the source to its device; the base attaches nothing.
    virtual bool init();
    virtual void close();

    // A URL as the source's rule names it, whatever its scheme: host and
    // port ("127.0.0.1:8080"), the host alone without a port, the port
    // alone without a host.
    static QString addressName(const QUrl &url);

protected:
    QUrl m_url;
};

#endif // MKNETWORKSOURCE_H
