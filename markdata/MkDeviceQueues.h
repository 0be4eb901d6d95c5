#ifndef MKDEVICEQUEUES_H
#define MKDEVICEQUEUES_H

#include "MkMarkDataManagerGlobal.h"

#include <QObject>

// Tells the pages that the value a device source's next mark takes has
// changed without a mark: a value came to an empty queue, the clear command
// emptied one, a value was set aside. Values queued behind the head tell
// nothing, so a flood is silent once its queue holds a value. GUI thread only.
class MKMARKDATAMANAGER_EXPORT MkDeviceQueues : public QObject
{
    Q_OBJECT

public:
    static MkDeviceQueues *instance();
    // Emits sigHeadChanged.
    static void headChanged();

signals:
    void sigHeadChanged();

private:
    MkDeviceQueues() = default;
};

#endif // MKDEVICEQUEUES_H
