#ifndef MKTCPCLIENTSOURCE_H
#define MKTCPCLIENTSOURCE_H

#include "MkNetWorkSource.h"

#include <QList>

class QTcpSocket;
class QTimer;

// A device source connected to a TCP server that sends lines. Sources naming
// the same URL share the connection. When the server closes the connection
// or it fails, what the server sent is still read, and the reader connects
// again every reconnectIntervalMs until it is back; so does one whose first
// connect failed (init gives false then). The log says once when it is gone
// (or not reached) and when it is back. Replies wait until everything the server
// sent has been read (payOwedReplies).
class MKMARKDATAMANAGER_EXPORT MkTcpClientSource : public MkNetWorkSource
{
public:
    // How long attaching waits for the connection.
    static constexpr int connectTimeoutMs = 1000;
    // How often a reader whose connection was lost tries again.
    static constexpr int reconnectIntervalMs = 2000;

    MkTcpClientSource();
    explicit MkTcpClientSource(const QUrl &url);
    // A copy shares the connection of the source it copies.
    MkTcpClientSource(const MkTcpClientSource &other);
    ~MkTcpClientSource() override;

    MkAbstractDataSource *clone() override;
    void save(QDataStream &stream) const override;
    // Connects to the stored URL (waiting up to a second), and again
    // every reconnectIntervalMs while that fails.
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
    bool init() override;
    void close() override;

    bool initTcpClient();
    void closeTcpClient();
    QList<QUrl> getUsedUrls() const;

    // The URL record shared with the datagram source: URL and used URLs.
    static bool readUrls(QDataStream &stream, QUrl &url, QList<QUrl> &used);
    static void writeUrls(QDataStream &stream, const QUrl &url, const QList<QUrl> &used);

private:
    bool connectToServer();
    // A new socket for the URL, wired to this source; not yet connecting.
    QTcpSocket *newSocket();
    void dropConnection();
    void readData();
    void displayError();
    // The connection ended: once what it holds is read, connect again.
    void connectionLost();
    // The next try to connect, in reconnectIntervalMs.
    void connectLater();
    void reconnect();
    bool answer();

    QTcpSocket *m_socket = nullptr;
    QList<QUrl> m_usedUrls;
    // Replies owed to the server, written once all it sent is read.
    int m_owed = 0;
    // A slice is being received: its replies are paid at its end.
    bool m_receiving = false;
    // Runs while a reader's connection is gone.
    QTimer *m_reconnectTimer = nullptr;
    bool m_lostLogged = false;
};

#endif // MKTCPCLIENTSOURCE_H
