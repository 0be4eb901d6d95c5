#include "MkJobPreparation.h"

MkJobPreparation::MkJobPreparation(QObject *parent)
    : QObject(parent)
{
    slices.setSingleShot(true);
    slices.setInterval(0);
    connect(&slices, &QTimer::timeout, this, &MkJobPreparation::slice);
}

void MkJobPreparation::start(const QVector<Stage> &list, const std::function<void()> &done)
{
    cancel();
    ++run;
    stages = list;
    finished = done;
    slice();
}

void MkJobPreparation::cancel()
{
    slices.stop();
    ++run;
    stages.clear();
    finished = nullptr;
    current = 0;
}

bool MkJobPreparation::isRunning() const
{
    return !stages.isEmpty();
}

MkJobPreparation::Kind MkJobPreparation::kind() const
{
    return current < stages.size() ? stages.at(current).kind : stages.value(stages.size() - 1).kind;
}

int MkJobPreparation::percent() const
{
    if (current >= stages.size())
        return stages.isEmpty() ? 0 : 100;
    if (!stages.at(current).percent)
        return 0;
    return qBound(0, stages.at(current).percent(), 100);
}

void MkJobPreparation::slice()
{
    const QDeadlineTimer deadline(SliceMs);
    while (current < stages.size()) {
        if (deadline.hasExpired()) {
            slices.start();
            return;
        }
        // A stage may cancel the preparation or start another.
        const quint64 running = run;
        const Stage stage = stages.at(current);
        const bool more = stage.step(deadline);
        if (run != running)
            return;
        if (!more)
            ++current;
    }
    if (deadline.hasExpired()) {
        slices.start();
        return;
    }
    const std::function<void()> done = finished;
    stages.clear();
    finished = nullptr;
    current = 0;
    if (done)
        done();
}
