#ifndef MKDEVICEZ540_H
#define MKDEVICEZ540_H

#include "MkDataPresentation.h"

class QThread;

// The controller link of the Z540 mark device. It runs in a worker thread of
// its own: payloads emitted with writeDatagram are framed and written there,
// each frame followed by the configured pause; every reply of the controller
// comes back through readyData.
class MkDeviceZ540 : public MkDataPresentation
{
    Q_OBJECT

public:
    // The largest payload a frame can carry (its 16-bit length also counts
    // the 2 bytes of the sequence number).
    static constexpr int MaxPayloadSize = 0xFFFF - 2;

    // The link moves itself into its worker thread; a link with a parent
    // cannot move, so the device passes none.
    explicit MkDeviceZ540(QObject *parent = nullptr);
    ~MkDeviceZ540() override;

    // 02 AA, length, sequence, payload, checksum, 55 03 (little-endian).
    static QByteArray buildFrame(const QByteArray &payload, quint16 sequence);

signals:
    // A payload to be framed and sent to the controller.
    void writeDatagram(QByteArray buf);
    // One reply of the controller (its body and checksum byte).
    void readyData(QByteArray buf);

public slots:
    void slotWriteDatagram(QByteArray buf);

protected:
    void receiveData(const QByteArray &chunk) override;

private:
    static void pauseAfterFrame();
    void refuseFrame(const QByteArray &payload);
    void slotLinkStateChanged(bool connected);

    QThread *workerThread;
    // Frames refused since the link went down (worker thread only).
    int refusedFrames;
};

#endif // MKDEVICEZ540_H
