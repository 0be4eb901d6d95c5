#ifndef MKDEVICETEXTFOLLOWER_H
#define MKDEVICETEXTFOLLOWER_H

#include "MkDrawEngineLibGlobal.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>

class QGraphicsScene;
class QTimer;

// Keeps the text items of a scene whose variable text takes values from a
// device showing the value their next mark takes while the devices' queues
// change without a mark (MkDeviceQueues): a value comes to an empty queue,
// the clear command empties it, a value is set aside. Nothing is taken. The
// changes are gathered and shown at most once an interval, and only items
// whose text differs are changed, so a flood costs nothing once its queue
// holds a value.
class MKDRAWENGINELIB_EXPORT MkDeviceTextFollower : public QObject
{
    Q_OBJECT

public:
    static const int intervalMs = 250;

    explicit MkDeviceTextFollower(QGraphicsScene *scene, QObject *parent = nullptr);

    // Asked before the texts are shown; while it says no (a mark has taken
    // values and not yet sent them), they are shown an interval later.
    void setGate(std::function<bool()> gate);
    // Shows the next values at once where they differ; true when any did.
    bool showNow();

signals:
    // Texts changed; before is the rectangle the scene's items took before.
    void sigTextsShown(const QRectF &before);

private:
    void due();

    QPointer<QGraphicsScene> scene;
    QTimer *timer;
    std::function<bool()> gate;
};

#endif // MKDEVICETEXTFOLLOWER_H
