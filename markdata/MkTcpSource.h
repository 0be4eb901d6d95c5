#ifndef MKTCPSOURCE_H
#define MKTCPSOURCE_H

#include "MkNetWorkSource.h"

// The TCP source the operator configures: a facade over one inner source, a
// client or a listener chosen by its TCP type, created by init. Stored under
// the inner's type name ("Tcp" without one) as the TCP type followed by the
// inner's record.
class MKMARKDATAMANAGER_EXPORT MkTcpSource : public MkNetWorkSource
{
public:
    enum TcpType : qint32 {
        Client = 0,
        Server = 1
    };

    MkTcpSource();
    // Copies the facade's settings and clones the inner source.
    MkTcpSource(const MkTcpSource &other);
    ~MkTcpSource() override;

    // An empty facade ready to load an entry stored under typeName
    // ("TcpClient", "TcpServer" or "Tcp"); null for another name.
    static MkTcpSource *forStoredType(const QString &typeName);
    // Writes a bare client or server in the facade's form (its TCP type
    // ahead of its record); false for any other source.
    static bool saveAsFacade(QDataStream &stream, const MkAbstractDataSource &source);

    MkAbstractDataSource *clone() override;
    void save(QDataStream &stream) const override;
    bool load(QDataStream &stream) override;
    const QString &update() override;
    const QString &getNext() override;
    void giveBack() override;
    void keep() override;
    bool nextDeviceValue(QString *value) const override;
    bool setAsideValue(const QString &value) override;
    // Once set up (it has an inner source).
    bool isCounting() const override;
    // Where the inner source (or the bare one given) stands.
    bool takePlace(const MkAbstractDataSource &other) override;
    QString getType() const override;
    const QString &getRule() override;
    void setCacheNum(int cacheNum) override;
    void setSeparate(const QString &separate) override;
    void setReplyCmd(const QString &replyCmd) override;
    void setClearCmd(const QString &clearCmd) override;
    int getHomologNo() const override;
    // Keeps the value as given (0 too); the inner source raises it to 1.
    void setHomologNo(const int &homologNo) override;
    int getDataNum() const override;
    QStringList queuedValues() const override;
    bool isOpen() const override;
    void removeSource() override;
    bool attachDevice() override;
    void detachDevice() override;
    MkIOSource *deviceSource() override;
    void insertData(QVector<QString> fields) override;
    void cleanUp() override;
    QString getErrorString() const override;
    void setErrorString(const QString &error) override;
    QUrl getUrl() const override;
    void setUrl(const QUrl &url) override;
    // Creates the inner source when there is none or the type changed, hands
    // it the facade's settings and attaches it.
    bool init() override;
    void close() override;

    TcpType getTcpType() const;
    void setTcpType(const TcpType &type);
    // The inner source, or null before the first init; the facade owns it.
    MkNetWorkSource *innerSource() const;

private:
    static MkNetWorkSource *createInner(TcpType type);
    void takeInnerSettings();

    MkNetWorkSource *m_inner = nullptr;
    TcpType m_tcpType = Client;
    bool m_typeChanged = true;
    // Which inner source load reads: the kind the entry's type name names.
    QString m_storedType = QStringLiteral("Tcp");
};

#endif // MKTCPSOURCE_H
