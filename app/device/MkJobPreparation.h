#ifndef MKJOBPREPARATION_H
#define MKJOBPREPARATION_H

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <functional>

// What a mark does on the GUI thread before its paths are built (the job's
// mark graph, its checks), in slices of at most SliceMs with the event loop
// running between them, so that a large job never holds the screen. Each
// stage works until the deadline it is given and tells whether work
// remains; the stages run in order, as many in one slice as it holds, and
// what follows the last one runs in a slice of its own when the last one
// used up its slice. A job done within the first slice is done before
// start returns.
//     preparation.start({graphStage, checkStage}, [this] { launch(); });
class MkJobPreparation : public QObject
{
    Q_OBJECT

public:
    // The longest slice of work between two returns to the event loop.
    static constexpr int SliceMs = 40;

    // What a stage does, for the words shown meanwhile.
    enum Kind {
        Preparing,
        CheckingField
    };

    struct Stage
    {
        Kind kind = Preparing;
        // Works until the deadline; true while work remains.
        std::function<bool(QDeadlineTimer deadline)> step;
        // How far the stage has come, 0 to 100; none: it tells nothing.
        std::function<int()> percent;
    };

    explicit MkJobPreparation(QObject *parent = nullptr);

    // Runs the stages, the first slice at once; done follows the last one.
    // A preparation running is dropped first.
    void start(const QVector<Stage> &stages, const std::function<void()> &done);
    // Drops what runs, unreported.
    void cancel();
    bool isRunning() const;
    // The stage running and how far it has come.
    Kind kind() const;
    int percent() const;

private:
    void slice();

    QVector<Stage> stages;
    std::function<void()> finished;
    int current = 0;
    // Moves with every start and cancel.
    quint64 run = 0;
    QTimer slices;
};

#endif // MKJOBPREPARATION_H
