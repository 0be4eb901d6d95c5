#ifndef MKDEVICEZ540MARKDEVICE_H
#define MKDEVICEZ540MARKDEVICE_H

#include "MkAbstractMarkDevice.h"

class MkDeviceZ540;
class QTimer;

// The mark device of the Z540 controller: sends the paths and parameters as
// commands through its controller link and follows the controller's
// mark-done replies. A mark whose reply does not come within a bound derived
// from the job, or whose link drops, is ended with a warning so that the
// device comes back to idle.
class MkDeviceZ540Mark : public MkAbstractMarkDevice
{
    Q_OBJECT

public:
    // Time granted on top of the job's own marking and sending time (ms).
    static constexpr int DefaultReplyMargin = 5000;

    explicit MkDeviceZ540Mark(QObject *parent = nullptr);
    ~MkDeviceZ540Mark() override;

    void setFocus(bool on) override;
    void sendPenParams() override;
    void setWorkMode(int mode) override;

    void sendObjectNumber(quint16 count);
    void sendObjectPointNumber(quint32 points, quint16 pen);
    void sendWorkMode(quint8 mode);
    // Sends a file's content unchanged as one payload.
    bool sendFile(const QString &path);
    // Commands 0x04, 0x06, 0x07 and 0x0A.
    void sendMachineParams();
    // Hooks around the beep after a mark.
    virtual void beginDoneAction();
    virtual void endDoneAction();

    MkDeviceZ540 *link() const;
    // How long a sent mark may wait for its mark-done reply.
    int replyTimeout() const;
    void setReplyMargin(int ms);

public slots:
    void slotRecvData(QByteArray buf);
    void slotSendGraph();
    void stateMarkDone() override;
    void stateReadyMark() override;

private slots:
    void slotReplyTimeout();
    void slotLinkStateChanged(bool connected);

private:
    void send(const QByteArray &payload);
    void sendGraph();
    void endMark(bool beep);

    MkDeviceZ540 *controller;
    QTimer *replyTimer;
    int replyMargin;
    int framePause;
    int framesSent;
};

#endif // MKDEVICEZ540MARKDEVICE_H
