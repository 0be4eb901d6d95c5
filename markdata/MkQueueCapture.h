#ifndef MKQUEUECAPTURE_H
#define MKQUEUECAPTURE_H

#include "MkMarkDataManagerGlobal.h"
#include "MkValueJournal.h"

#include <QStringList>

#include <memory>

class MkIOSource;

// What a store of the job holds of the values devices sent: every device
// source's queue as it stood when the store began (the values on the disk),
// so that a document written in slices stores one state of them, and how
// far the journal was then. Captures made while one lives share it.
//     MkQueueCapture capture;                // the store begins
//     ... write the document, in slices ...
//     journal->markReplacement(capture.journal(), ...);
class MKMARKDATAMANAGER_EXPORT MkQueueCapture
{
public:
    MkQueueCapture();
    ~MkQueueCapture();
    MkQueueCapture(const MkQueueCapture &other);
    MkQueueCapture &operator=(const MkQueueCapture &other);

    MkValueJournal::Capture journal() const;

    // What source stores while a capture lives: its values as captured, or
    // live for a source made since (and when none lives).
    static QStringList queueOf(const MkIOSource *source, const QStringList &live);

    struct State;

private:
    std::shared_ptr<State> state;
};

#endif // MKQUEUECAPTURE_H
