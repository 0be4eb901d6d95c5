#include "MkSession.h"

#include "MkClock.h"
#include "MkLogging.h"
#include "MkProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QSaveFile>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

MK_LOGGING_CATEGORY(MkSession)

namespace {
const char *const factoryConfig = ":/Resources/ipConfig.ini";
constexpr int tcpSendBufferSize = 0xA00000;
constexpr int udpSendBufferSize = 0x100000;
}

MkSession::MkSession(QObject *parent)
    : QObject(parent)
    , tcpSocket(nullptr)
    , udpSocket(nullptr)
    , transportMode(NoTransport)
    , port(0)
    , reconnectTimer(nullptr)
    , udpBindPort(UdpLocalPort)
    , connected(false)
    , closing(false)
    , lastLoggedError(-1)
{
    QSettings settings(configPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("ip"));
    address = QHostAddress(settings.value(QStringLiteral("ip")).toString());
    port = settings.value(QStringLiteral("port")).toInt();
    settings.endGroup();
    if (port < 0 || port > 0xFFFF) {
        qCWarning(lcMk) << "controller port out of range:" << port;
        port = 0;
    }
    qCInfo(lcMk) << "m_address:" << address;
    qCInfo(lcMk) << "m_port:" << port;
}

MkSession::~MkSession()
{
    // Normally gone with unInitSocket when the worker thread ends.
    delete tcpSocket;
}

int MkSession::getTransportMode() const
{
    return transportMode;
}

void MkSession::setTransportMode(int mode)
{
    transportMode = mode;
}

QHostAddress MkSession::getAddress() const
{
    return address;
}

int MkSession::getPort() const
{
    return port;
}

bool MkSession::isConnected() const
{
    return connected.load();
}

QString MkSession::getLinkStateText() const
{
    return isConnected() ? tr("connected") : tr("not connected");
}

QString MkSession::configPath()
{
    const QString path = MkProgramFolder::filePath(QStringLiteral("ipConfig.ini"));
    if (QFileInfo::exists(path))
        return path;

    QFile factory(QString::fromLatin1(factoryConfig));
    if (!factory.open(QIODevice::ReadOnly)) {
        qCWarning(lcMk) << "factory ipConfig.ini missing from the resources";
        return factory.fileName();
    }
    const QByteArray content = factory.readAll();
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit()) {
        qCInfo(lcMk) << "factory ipConfig.ini written to" << path;
        return path;
    }
    qCWarning(lcMk) << "cannot write" << path << file.errorString() << "- reading the built-in copy";
    return factory.fileName();
}

int MkSession::readPackSleep()
{
    QSettings settings(configPath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("opt/packSleep")).toInt();
}

QList<QByteArray> MkSession::cutReplies(QByteArray &buffer)
{
    QList<QByteArray> replies;
    while (buffer.size() >= 4) {
        const int length = quint8(buffer.at(2)) | (quint8(buffer.at(3)) << 8);
        const int total = 4 + length + 3;
        if (buffer.size() < total)
            break;
        if (length == 0)
            qCWarning(lcMk) << "reply without body dropped";
        else
            replies.append(buffer.mid(4, length + 1));
        buffer.remove(0, total);
    }
    return replies;
}

int MkSession::writeData(const QByteArray &bytes)
{
    if (transportMode == Udp && udpSocket) {
        const qint64 written = udpSocket->writeDatagram(bytes, address, quint16(port));
        if (written < 0) {
            qCWarning(lcMk) << "udp write failed:" << udpSocket->errorString();
            return 0;
        }
        return int(written);
    }
    if (transportMode == TcpClient && tcpSocket
            && tcpSocket->state() == QAbstractSocket::ConnectedState) {
        const qint64 written = tcpSocket->write(bytes);
        tcpSocket->flush();
        if (written < 0) {
            qCWarning(lcMk) << "tcp write failed:" << tcpSocket->errorString();
            return 0;
        }
        return int(written);
    }
    return 0;
}

void MkSession::setUdpBindPort(quint16 bindPort)
{
    udpBindPort = bindPort;
}

quint16 MkSession::getUdpLocalPort() const
{
    return udpSocket ? udpSocket->localPort() : 0;
}

void MkSession::initSocket()
{
    closing = false;
    if (transportMode == TcpClient) {
        qCInfo(lcMk) << "initTcp";
        tcpSocket = new QTcpSocket;
        tcpSocket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, tcpSendBufferSize);
        tcpSocket->setProxy(QNetworkProxy::NoProxy);
        connect(tcpSocket, &QTcpSocket::stateChanged, this, &MkSession::slotTcpStateChanged,
                Qt::DirectConnection);
        connect(tcpSocket, &QTcpSocket::errorOccurred, this, &MkSession::slotTcpError,
                Qt::DirectConnection);
        connect(tcpSocket, &QTcpSocket::readyRead, this, &MkSession::readTcp);

        reconnectTimer = new QTimer(this);
        reconnectTimer->setSingleShot(true);
        reconnectTimer->setInterval(ReconnectInterval);
        connect(reconnectTimer, &QTimer::timeout, this, &MkSession::connectToController);

        connectToController();
    } else if (transportMode == Udp) {
        udpSocket = new QUdpSocket(this);
        if (!udpSocket->bind(QHostAddress::Any, udpBindPort))
            qCDebug(lcMk) << "initSocket:error:" << udpSocket->errorString();
        udpSocket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, udpSendBufferSize);
        connect(udpSocket, &QUdpSocket::readyRead, this, &MkSession::readPendingDatagrams);
        setConnected(true);
    }
}

void MkSession::unInitSocket()
{
    closing = true;
    delete reconnectTimer;
    reconnectTimer = nullptr;

    if (udpSocket) {
        delete udpSocket;
        udpSocket = nullptr;
        setConnected(false);
    }
    if (tcpSocket) {
        tcpSocket->flush();
        tcpSocket->disconnectFromHost();
        delete tcpSocket;
        tcpSocket = nullptr;
        setConnected(false);
    }
    receiveBuffer.clear();
}

void MkSession::readPendingDatagrams()
{
    while (udpSocket && udpSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udpSocket->receiveDatagram();
        if (datagram.isValid())
            receiveData(datagram.data());
    }
}

void MkSession::readTcp()
{
    if (!tcpSocket)
        return;
    receiveBuffer.append(tcpSocket->readAll());
    const QList<QByteArray> replies = cutReplies(receiveBuffer);
    for (const QByteArray &reply : replies)
        receiveData(reply);
}

void MkSession::slotTcpStateChanged(QAbstractSocket::SocketState state)
{
    if (state == QAbstractSocket::ConnectedState) {
        tcpSocket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, tcpSendBufferSize);
        setConnected(true);
    } else if (state == QAbstractSocket::UnconnectedState) {
        // A reply cut short by the loss means nothing on the next connection.
        receiveBuffer.clear();
        setConnected(false);
        if (!closing && reconnectTimer)
            reconnectTimer->start();
    }
}

void MkSession::slotTcpError(QAbstractSocket::SocketError error)
{
    if (error == lastLoggedError)
        return;
    lastLoggedError = error;
    qCInfo(lcMk) << "tcp error:" << error << (tcpSocket ? tcpSocket->errorString() : QString());
}

void MkSession::connectToController()
{
    if (closing || !tcpSocket || tcpSocket->state() != QAbstractSocket::UnconnectedState)
        return;
    tcpSocket->connectToHost(address.toString(), quint16(port), QIODevice::ReadWrite,
                             QAbstractSocket::IPv4Protocol);
}

void MkSession::setConnected(bool on)
{
    if (connected.exchange(on) == on)
        return;
    if (on)
        lastLoggedError = -1;
    qCInfo(lcMk) << "tcp state:" << MkClock::now().toString(Qt::ISODateWithMs)
                 << (on ? "connected" : "not connected");
    emit sigLinkStateChanged(on);
}
