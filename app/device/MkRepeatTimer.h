#ifndef MKREPEATTIMER_H
#define MKREPEATTIMER_H

#include <QObject>

class QTimer;

// The clock of repeat marking: it ticks every interval, never below
// MinInterval. A mark that took longer than the interval stretches it to
// the mark's duration and Margin on top, so the interval only grows while
// repeat marking runs.
class MkRepeatTimer : public QObject
{
    Q_OBJECT

public:
    static constexpr int MinInterval = 300;
    static constexpr int Margin = 150;

    explicit MkRepeatTimer(QObject *parent = nullptr);

    void start(int interval);
    void stop();
    bool isActive() const;
    int interval() const;
    // After a tick: the last mark took duration ms.
    void fitTo(int duration);

signals:
    void tick();

private:
    QTimer *timer;
    int ms = 0;
};

#endif // MKREPEATTIMER_H
