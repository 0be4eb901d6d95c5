#ifndef MKTCPSERVERSOURCE_H
#define MKTCPSERVERSOURCE_H

#include "MkNetWorkSource.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

#include <memory>

class QTcpServer;
class QTcpSocket;
class QTimer;

// A device source listening on a TCP port; each connected host sends lines.
// Sources listening on the same port share the listener. It serves at most
// maxClients hosts at a time: when all places are taken, a new host takes the
// place of the host that has sent no frame for longest, once that one has
// been silent for the eviction time at least; until then the new host waits,
// taken from the listener with its read bounded, never refused for silent
// ones (beyond maxWaitingHosts the listener pauses). A host silent for the
// idle time-out is closed. A host's replies wait until everything it sent
// has been read (payOwedReplies), so that a host that sends a batch and
// hangs up loses none of it.
class MKMARKDATAMANAGER_EXPORT MkTcpServerSource : public MkNetWorkSource
{
public:
    static const int maxClients = 8;
    static const int defaultIdleTimeoutMs = 10 * 60 * 1000;
    static const int defaultEvictAfterMs = 5 * 1000;
    // Hosts held waiting for a place at most; more wait in the system.
    static const int maxWaitingHosts = 8;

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
    bool attachDevice() override;
    void detachDevice() override;
    void insertData(QVector<QString> fields) override;
    QList<MkIOSource *> sharing() override;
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
    // How long a client must have sent no frame before a new host may take
    // its place when all are taken (tests shorten it).
    static void setEvictAfter(int ms);

private:
    // One accepted host: the cutter of its bytes, whether its next slice
    // waits for the next turn, the replies it is owed and when it last
    // sent a frame.
    struct Client
    {
        QPointer<QTcpSocket> socket;
        QString name;
        MkFrameCutter cutter;
        bool sliceDue = false;
        // A slice is being received: its replies are paid at its end.
        bool receiving = false;
        int owed = 0;
        QElapsedTimer heard;
    };

    bool listen();
    void dropListener();
    void newClientConnect();
    // Gives the waiting hosts the places free or freed, oldest first.
    void admitWaiting();
    void admit(QTcpSocket *socket);
    // The client silent longest, or null while every client has sent a
    // frame within the eviction time; *waitMs says when one may be.
    std::shared_ptr<Client> evictable(qint64 *waitMs) const;
    void evict(const std::shared_ptr<Client> &client);
    void socketReadData(const std::shared_ptr<Client> &client);
    void readSlice(const std::shared_ptr<Client> &client);
    void clientGone(const std::shared_ptr<Client> &client);
    void forget(const std::shared_ptr<Client> &client);
    // Answers the client now or, while it has unread bytes, once they are read.
    bool answer(const std::shared_ptr<Client> &client);

    int m_port = 8080;
    QList<int> m_usedPorts;
    QTcpServer *m_server = nullptr;
    QList<std::shared_ptr<Client>> m_clientList;
    QTimer *m_waitingHost = nullptr;
    // Hosts taken from the listener that wait for a place, oldest first.
    QList<QPointer<QTcpSocket>> m_waitingSockets;
    QElapsedTimer m_evictionLogged;
};

#endif // MKTCPSERVERSOURCE_H
