#ifndef MKTCPSERVERSOURCE_H
#define MKTCPSERVERSOURCE_H

#include "MkNetWorkSource.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

#include <memory>

class QTcpServer;
class QTcpSocket;

// A device source listening on a TCP port; each connected host sends lines.
// Sources listening on the same port share the listener. It serves at most
// maxClients hosts at a time: a further one is closed at once. A host silent
// for the idle time-out is closed.
class MKMARKDATAMANAGER_EXPORT MkTcpServerSource : public MkNetWorkSource
{
public:
    static const int maxClients = 8;
    static const int defaultIdleTimeoutMs = 10 * 60 * 1000;

    MkTcpServerSource();
    explicit MkTcpServerSource(const int &port);
    // A copy shares the listener of the source it copies.
    MkTcpServerSource(const MkTcpServerSource &other);
    ~MkTcpServerSource() override;

    MkAbstractDataSource *clone() override;
    void save(QDataStream &stream) const override;
    // Does not listen: the next init, setPort or setUrl does.
    bool load(QDataStream &stream) override;
    const QString &update() override;
    const QString &getNext() override;
    QString getType() const override;
    const QString &getRule() override;
    void setCacheNum(int cacheNum) override;
    void setSeparate(const QString &separate) override;
    void setReplyCmd(const QString &replyCmd) override;
    void setClearCmd(const QString &clearCmd) override;
    bool isOpen() const override;
    void removeSource() override;
    void insertData(QVector<QString> fields) override;
    void cleanUp() override;
    // Stores the URL, then does what setPort does with its port.
    void setUrl(const QUrl &url) override;
    bool init() override;
    void close() override;

    bool initTcpServer();
    void closeTcpServer();
    // Listens anew on p, or on a port the system picks when p is outside 1..65535.
    void setPort(int port);
    // The URL's port (-1 without one); setPort does not change it.
    int getPort() const;
    // The port the listener is bound to; 0 when not listening.
    int listeningPort() const;
    QList<int> getUsedPorts() const;
    // The hosts connected now.
    int clientCount() const;

    // How long a client may stay silent (tests shorten it); applies to
    // clients connecting afterwards.
    static void setIdleTimeout(int ms);

private:
    // One accepted host: the cutter of its bytes and whether its next slice
    // waits for the next turn.
    struct Client
    {
        MkFrameCutter cutter;
        bool sliceDue = false;
    };

    bool listen();
    void dropListener();
    void newClientConnect();
    void refuse(QTcpSocket *socket);
    void socketReadData(QTcpSocket *socket, const std::shared_ptr<Client> &client);
    void readSlice(QTcpSocket *socket, const std::shared_ptr<Client> &client);
    void clientGone(QTcpSocket *socket, const std::shared_ptr<Client> &client);
    void writeData(QTcpSocket *socket, const QString &text);

    int m_port = 8080;
    QList<int> m_usedPorts;
    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_lastClient;
    int m_clients = 0;
    QElapsedTimer m_refusalLogged;
};

#endif // MKTCPSERVERSOURCE_H
