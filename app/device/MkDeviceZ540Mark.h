#ifndef MKDEVICEZ540MARKDEVICE_H
#define MKDEVICEZ540MARKDEVICE_H

#include "MkAbstractMarkDevice.h"

#include <QList>

#include <memory>

class MkDeviceZ540;
class MkSendJob;
class QTimer;

// The mark device of the Z540 controller: sends the paths and parameters as
// commands through its controller link and follows the controller's
// mark-done replies.
//
// A mark is sent as its link has room for it, so that Stop, a failure or
// closing the program drops what is not written yet. A mark ends done only
// with the controller's mark done; one cut off by the loss of the link, or
// whose reply does not come within a bound derived from the job, ends as
// failed (sigMarkFailed), is not counted and gets no beep. After a missing
// reply the connection is reset, so that nothing of that mark reaches the
// controller later, and the next connection begins with work mode 0, so that
// the controller ends whatever it still holds. Nothing parametric goes out
// before the user's settings are loaded; then, and on every connect after,
// the machine parameters and the 16 pens go before anything else.
class MkDeviceZ540Mark : public MkAbstractMarkDevice
{
    Q_OBJECT

public:
    // Time granted on top of the job's own marking and sending time (ms).
    static constexpr int DefaultReplyMargin = 5000;

    explicit MkDeviceZ540Mark(QObject *parent = nullptr);
    // Ends a running mark as Stop does; the link then writes work mode 0
    // and closes within a short bound.
    ~MkDeviceZ540Mark() override;

    void uninitDevice() override;
    void setFocus(bool on) override;
    // Nothing before the user's settings are loaded.
    void sendPenParams() override;
    void settingsLoaded() override;
    void setWorkMode(int mode) override;
    bool isLinkUp() const override;
    bool isBusy() const override;
    bool awaitsMarkDone() const override;
    SendProgress sendProgress() const override;

    void sendObjectNumber(quint16 count);
    void sendObjectPointNumber(quint32 points, quint16 pen);
    void sendWorkMode(quint8 mode);
    // Sends a file's content unchanged as one payload.
    bool sendFile(const QString &path);
    // Commands 0x04, 0x06, 0x07 and 0x0A; nothing before the user's
    // settings are loaded.
    void sendMachineParams();
    // Hooks around the beep after a mark.
    virtual void beginDoneAction();
    virtual void endDoneAction();

    MkDeviceZ540 *link() const;
    // How long a sent mark may wait for its mark-done reply.
    int replyTimeout() const;
    void setReplyMargin(int ms);

public slots:
    // Hands one reply to the receive-command registry.
    void slotRecvData(QByteArray buf);
    // Takes the replies waiting in the link and hands each on.
    void slotRepliesWaiting();
    // Sends the sending list: object count, then each record and its points.
    void slotSendGraph();
    void stateMarkDone() override;
    void stateReadyMark() override;

protected:
    void abortMark() override;
    // What command 0x03 counts.
    int recordLimit() const override;
    // A job's records are sent while the rest is being built.
    bool streamsPaths() const override;
    void pathsArrived(const QVector<MkPathRecord> &records) override;
    void pathsComplete() override;

private slots:
    void slotReplyTimeout();
    void slotLinkStateChanged(bool connected);
    // Hands the link as much of the job as its send window takes, unless
    // the link is held (the job's numbers are being stored).
    void feedLink();
    // The job's frames to come, from the sending list (and the records
    // still being built); startSending then hands them to the link.
    void makeSendJob();
    void startSending();

private:
    void send(const QByteArray &payload);
    // What a controller hears first: the machine parameters, then the pens.
    void sendParameters();
    void sendPens();
    bool settingsReady() const;
    void endMark(bool beep);
    void setLinkUp(bool up);
    void flushDeferred();

    MkDeviceZ540 *controller;
    QTimer *replyTimer;
    int replyMargin;
    int framePause;
    std::unique_ptr<MkSendJob> job;
    bool linkHeld = false;
    int jobFrames;
    quint64 jobPoints;
    // Frames of the job handed to the link so far.
    int framesHanded;
    // Commands made while a job is handed over wait for its end, so that a
    // mark reaches the controller in one piece.
    QList<QByteArray> deferred;
    bool linkUp;
    // The work mode last sent; -1 when the controller's is not known.
    int sentMode;
    // A mark failed or stalled on the connection before: the controller may
    // still hold some of it.
    bool controllerMayHoldWork;
    // The paths of the mark before, let go only once the next mark's first
    // frames are on their way: freeing them takes a while.
    MkPathRecordList retired;
};

#endif // MKDEVICEZ540MARKDEVICE_H
