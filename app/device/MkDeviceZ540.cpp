#include "MkDeviceZ540.h"

#include "MkLinkState.h"
#include "MkLogging.h"

#include <QThread>

MK_LOGGING_CATEGORY(MkDeviceZ540)

namespace {
// Refused frames warned about one by one before they are only counted.
constexpr int refusalsWarnedSingly = 10;
}

MkDeviceZ540::MkDeviceZ540(QObject *parent)
    : MkDataPresentation(parent)
    , workerThread(new QThread)
    , refusedFrames(0)
{
    workerThread->setObjectName(QStringLiteral("MkDeviceZ540"));
    moveToThread(workerThread);
    setTransportMode(TcpClient);
    connect(workerThread, &QThread::started, this, &MkSession::initSocket);
    connect(workerThread, &QThread::finished, this, &MkSession::unInitSocket);
    connect(this, &MkSession::sigLinkStateChanged, this, &MkDeviceZ540::slotLinkStateChanged,
            Qt::DirectConnection);
    workerThread->start(QThread::InheritPriority);
    connect(this, &MkDeviceZ540::writeDatagram, this, &MkDeviceZ540::slotWriteDatagram);
}

MkDeviceZ540::~MkDeviceZ540()
{
    workerThread->quit();
    workerThread->wait();
    delete workerThread;
}

QByteArray MkDeviceZ540::buildFrame(const QByteArray &payload, quint16 sequence)
{
    const int length = payload.size() + 2;
    QByteArray frame;
    frame.reserve(payload.size() + 9);
    frame.append(char(0x02));
    frame.append(char(0xAA));
    frame.append(char(length & 0xFF));
    frame.append(char((length >> 8) & 0xFF));
    frame.append(char(sequence & 0xFF));
    frame.append(char((sequence >> 8) & 0xFF));
    frame.append(payload);
    quint8 sum = 0;
    for (int i = 2; i < frame.size(); ++i)
        sum += quint8(frame.at(i));
    frame.append(char(sum));
    frame.append(char(0x55));
    frame.append(char(0x03));
    return frame;
}

void MkDeviceZ540::slotWriteDatagram(QByteArray buf)
{
    if (buf.isEmpty())
        return;
    if (buf.size() > MaxPayloadSize) {
        qCWarning(lcMk) << "payload of" << buf.size() << "bytes is too long for one frame, refused";
        return;
    }
    if (!isConnected()) {
        refuseFrame(buf);
        return;
    }

    const int written = writeData(buildFrame(buf, MkLinkState::takeSequence()));
    pauseAfterFrame();
    MkLinkState::traceFrame(written);
}

void MkDeviceZ540::refuseFrame(const QByteArray &payload)
{
    ++refusedFrames;
    if (refusedFrames <= refusalsWarnedSingly)
        qCWarning(lcMk) << "frame refused, controller not connected - command"
                        << payload.left(2).toHex(' ');
    if (refusedFrames == refusalsWarnedSingly)
        qCWarning(lcMk) << "further frames refused while not connected are counted";
    MkLinkState::traceFrame(0);
}

void MkDeviceZ540::slotLinkStateChanged(bool connected)
{
    if (connected && refusedFrames > 0) {
        qCWarning(lcMk) << refusedFrames << "frames were refused while not connected";
        refusedFrames = 0;
    }
}

void MkDeviceZ540::receiveData(const QByteArray &chunk)
{
    emit readyData(chunk);
}

void MkDeviceZ540::pauseAfterFrame()
{
    int pause = MkLinkState::cachedPause();
    if (pause == 0) {
        // Not read yet, or configured as 0: the file is read again each frame.
        pause = readPackSleep();
        MkLinkState::setCachedPause(pause);
    }
    if (pause > 0)
        QThread::msleep(ulong(pause));
}
