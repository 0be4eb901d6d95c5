#ifndef MKUDPSOURCE_H
#define MKUDPSOURCE_H

#include "MkNetWorkSource.h"

#include <QHostAddress>
#include <QList>

class QTimer;
class QUdpSocket;

// A device source bound to a local UDP address and port; every datagram is
// one piece of text, and replies go back to its sender. Sources naming the
// same URL share the socket.
class MKMARKDATAMANAGER_EXPORT MkUdpSource : public MkNetWorkSource
{
public:
    MkUdpSource();
    explicit MkUdpSource(const QUrl &url);
    // A copy shares the socket of the source it copies.
    MkUdpSource(const MkUdpSource &other);
    ~MkUdpSource() override;

    MkAbstractDataSource *clone() override;
    void save(QDataStream &stream) const override;
    // Binds the stored URL at once.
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
    // Stores the URL; binds nothing (initUdp does).
    void setUrl(const QUrl &url) override;

    bool initUdp();
    void closeUdp();
    QList<QUrl> getUsedUrls() const;
    // Host and port of the latest non-empty datagram.
    QUrl getLastSender() const;

private:
    bool bindSocket();
    void dropSocket();
    void readData();
    // One slice of the datagrams waiting; true when more are left.
    bool readSlice(QUdpSocket *socket);

    QUdpSocket *m_socket = nullptr;
    QList<QUrl> m_usedUrls;
    QUrl m_lastSender;
    // The datagram being read, a slice a turn, and its sender.
    QByteArray m_datagram;
    int m_datagramRead = 0;
    QHostAddress m_datagramSender;
    quint16 m_datagramPort = 0;
    // The sender as replies held back name it: address and port.
    QString m_datagramHost;
    // A readyRead came since the last datagram was read. The socket emits
    // no other until one is read, so one that found none (a slice had read
    // them) leaves the next datagram unannounced: the watch looks for it.
    bool m_readyUnanswered = false;
    QTimer *m_watch = nullptr;
};

#endif // MKUDPSOURCE_H
