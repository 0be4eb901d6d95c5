#include "MkUdpSource.h"

#include "MkDeviceRegistry.h"
#include "MkLogging.h"
#include "MkRecordsOnlyScope.h"
#include "MkSystemError.h"
#include "MkTcpClientSource.h"
#include "MkTextEncoding.h"

#include <QDataStream>
#include <QNetworkDatagram>
#include <QUdpSocket>

MK_LOGGING_CATEGORY(MkUdpSource)

namespace {
MkDeviceRegistry<QUrl> &s_udpSources()
{
    static auto *registry = new MkDeviceRegistry<QUrl>(
        [](MkIOSource *source) { static_cast<MkUdpSource *>(source)->initUdp(); });
    return *registry;
}
} // namespace

// A datagram's line ends are part of its text.
MkUdpSource::MkUdpSource()
{
    m_cutter = MkFrameCutter(MkFrameCutter::KeepLines);
}

MkUdpSource::MkUdpSource(const QUrl &url)
    : MkNetWorkSource(url)
{
    m_cutter = MkFrameCutter(MkFrameCutter::KeepLines);
}

MkUdpSource::MkUdpSource(const MkUdpSource &other)
    : MkNetWorkSource(other)
    , m_usedUrls(other.m_usedUrls)
    , m_lastSender(other.m_lastSender)
{
    initUdp();
}

MkUdpSource::~MkUdpSource()
{
    closeUdp();
}

MkAbstractDataSource *MkUdpSource::clone()
{
    return new MkUdpSource(*this);
}

void MkUdpSource::save(QDataStream &stream) const
{
    MkIOSource::save(stream);
    MkTcpClientSource::writeUrls(stream, m_url, m_usedUrls);
}

bool MkUdpSource::load(QDataStream &stream)
{
    IoRecord record;
    QUrl url;
    QList<QUrl> used;
    if (!readIoRecord(stream, record) || !MkTcpClientSource::readUrls(stream, url, used))
        return false;
    applyIoRecord(record);
    if (url != m_url) {
        closeUdp();
        m_url = url;
    }
    m_usedUrls = used;
    if (!MkRecordsOnlyScope::isActive())
        initUdp();
    return true;
}

const QString &MkUdpSource::update()
{
    if (takeValue())
        writeData(m_replyCmd, m_lastSender);
    return m_text;
}

const QString &MkUdpSource::getNext()
{
    return peekValue();
}

QString MkUdpSource::getType() const
{
    return QStringLiteral("Udp");
}

const QString &MkUdpSource::getRule()
{
    m_rule = m_url.toString();
    return m_rule;
}

void MkUdpSource::setCacheNum(int cacheNum)
{
    for (MkIOSource *source : s_udpSources().group(this))
        source->MkIOSource::setCacheNum(cacheNum);
}

void MkUdpSource::setSeparate(const QString &separate)
{
    for (MkIOSource *source : s_udpSources().group(this))
        source->MkIOSource::setSeparate(separate);
}

void MkUdpSource::setReplyCmd(const QString &replyCmd)
{
    for (MkIOSource *source : s_udpSources().group(this))
        source->MkIOSource::setReplyCmd(replyCmd);
}

void MkUdpSource::setClearCmd(const QString &clearCmd)
{
    for (MkIOSource *source : s_udpSources().group(this))
        source->MkIOSource::setClearCmd(clearCmd);
}

bool MkUdpSource::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState;
}

void MkUdpSource::removeSource()
{
    s_udpSources().detach(this);
}

void MkUdpSource::insertData(QVector<QString> fields)
{
    queueFields(s_udpSources().group(this), fields);
}

void MkUdpSource::cleanUp()
{
    clearQueues(s_udpSources().group(this));
}

void MkUdpSource::setUrl(const QUrl &url)
{
    if (url != m_url)
        m_url = url;
}

bool MkUdpSource::initUdp()
{
    qDebug() << m_url;
    if (!m_usedUrls.contains(m_url))
        m_usedUrls.append(m_url);
    return s_udpSources().attach(
        this, m_url, [](MkUdpSource *source) { source->dropSocket(); },
        [](MkUdpSource *source) { return source->bindSocket(); });
}

void MkUdpSource::closeUdp()
{
    dropSocket();
    s_udpSources().detach(this);
}

QList<QUrl> MkUdpSource::getUsedUrls() const
{
    return m_usedUrls;
}

QUrl MkUdpSource::getLastSender() const
{
    return m_lastSender;
}

bool MkUdpSource::bindSocket()
{
    m_socket = new QUdpSocket;
    const QHostAddress address(m_url.host(QUrl::FullyDecoded));
    if (!m_socket->bind(address, quint16(m_url.port()))) {
        qCWarning(lcMk) << "init Udp fail:" << m_socket->errorString();
        m_errorString = MkSystemError::text(m_socket->errorString());
        return false;
    }
    m_cutter.reset();
    QObject::connect(m_socket, &QUdpSocket::readyRead, m_socket, [this] { readData(); });
    qCInfo(lcMk) << "init Udp...";
    return true;
}

void MkUdpSource::dropSocket()
{
    if (!m_socket)
        return;
    QUdpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect();
    // Closing frees the address at once; the object goes later.
    socket->close();
    socket->deleteLater();
}

void MkUdpSource::readData()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        const QByteArray bytes = datagram.data();
        if (bytes.isEmpty())
            continue;
        QUrl sender;
        sender.setHost(datagram.senderAddress().toString());
        sender.setPort(datagram.senderPort());
        m_lastSender = sender;
        // A frame may go on in the next datagram, from whichever sender.
        receive(m_cutter, bytes, [this, sender](const QString &reply) { writeData(reply, sender); });
    }
}

void MkUdpSource::writeData(const QString &text, const QUrl &to)
{
    if (m_socket)
        m_socket->writeDatagram(MkTextEncoding::toLocal8Bit(text), QHostAddress(to.host(QUrl::FullyDecoded)),
                                quint16(to.port()));
}
