#ifndef MKABSTRACTMARKDEVICE_H
#define MKABSTRACTMARKDEVICE_H

#include "MkMarkState.h"

#include <QThread>

// Base of the marking devices. It lives in the GUI thread; its own thread is
// never started. The device that talks to the controller derives from it.
class MkAbstractMarkDevice : public QThread
{
    Q_OBJECT

public:
    explicit MkAbstractMarkDevice(QObject *parent = nullptr);
    ~MkAbstractMarkDevice() override;

    virtual bool initDevice();
    virtual void uninitDevice();

    // Sends the 16 pens and then the machine parameters; the base sends nothing.
    virtual void sendPenParams();

signals:
    void sigMarkState(MkMarkState state);
    void sigMissedMark();
    void sigMarkDurationTime(int ms);
    void sigUpdateFinish();
    void sigUpdateMarkCount(int count);
};

#endif // MKABSTRACTMARKDEVICE_H
