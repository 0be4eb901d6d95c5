#ifndef MKTCPCLIENTSOURCE_H
#define MKTCPCLIENTSOURCE_H

#include "MkNetWorkSource.h"

#include <QList>

class QTcpSocket;

// A device source connected to a TCP server that sends lines. Sources naming
// the same URL share the connection.
class MKMARKDATAMANAGER_EXPORT MkTcpClientSource : public MkNetWorkSource
{
public:
    // How long attaching waits for the connection.
    static constexpr int connectTimeoutMs = 1000;

    MkTcpClientSource();
    explicit MkTcpClientSource(const QUrl &url);
    // A copy shares the connection of the source it copies.
    MkTcpClientSource(const MkTcpClientSource &other);
    ~MkTcpClientSource() override;

    MkAbstractDataSource *clone() override;
    void save(QDataStream &stream) const override;
    // Connects to the stored URL (waiting up to a second).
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
    void dropConnection();
    void readData();
    void displayError();
    void writeData(const QString &text);

    QTcpSocket *m_socket = nullptr;
    QList<QUrl> m_usedUrls;
};

#endif // MKTCPCLIENTSOURCE_H
