#ifndef MKCLOSINGSAVE_H
#define MKCLOSINGSAVE_H

#include "MkJobFile.h"

#include <QObject>
#include <QPointer>

#include <functional>

class MkJobStore;
class MkWidgetEditor;

// What closing does with the job (the power button and the test mode's
// quit code ask; SIGTERM cannot):
// - a login without "Save File" never writes the document: one with
//   changes is asked about first ("Don't save" or Cancel), SIGTERM logs
//   them; where its counts stand is stored;
// - otherwise a document with a file name is saved to it, unasked unless
//   "Ask to save the file on exit" is on; an untitled one holding items is
//   asked about, Save asking for a name; "Not save" stores the counts
//   alone; Cancel, or no name, keeps the program open;
// - SIGTERM saves a named document into its file as the program knows it;
//   when that fails, what the file takes of the counts is stored and the
//   next start tells the rest.
// A job not sent yet first gives back what it took. Every write runs beside
// the screen's thread (MkJobStore: a whole save in slices, its progress
// told), so the window stays up and answering until it is over. A save the
// operator asked for that fails keeps the program open with its document
// and says why; SIGTERM meanwhile (terminate) ends the program whatever
// the outcome, closing the question it may be waiting on.
//     switch (closing.begin(terminating)) {
//     case MkClosingSave::Close: ...          // the window closes now
//     case MkClosingSave::Later: ...          // finished(close) follows
//     case MkClosingSave::Stay: ...
//     }
class MkClosingSave : public QObject
{
    Q_OBJECT

public:
    enum Outcome { Stay, Close, Later };

    // holdsJob: the mark page holds the job's items. endJobNotSent: a job
    // whose texts advanced and that has not gone out gives them back.
    MkClosingSave(MkWidgetEditor *editor, MkJobStore *store, std::function<bool()> markPageHoldsJob,
                  std::function<void()> endJobNotSent, QObject *parent = nullptr);

    // Closing begins; terminating: SIGTERM's way, which asks nothing and
    // always closes. Later while one is under way.
    Outcome begin(bool terminating);
    // SIGTERM while closing is under way: its way from now on.
    void terminate();
    // From begin() until finished() (or begin()'s own Close or Stay).
    bool isUnderWay() const;

signals:
    // Closing is over: the window closes, or stays (the operator was told why).
    void finished(bool close);

private:
    void decide();
    void terminateNow();
    // Saves whole to target (empty: into the job's file as known).
    void save(const QString &target);
    void saved(const MkJobFile::Problem &problem);
    void storeCounts();
    void end(bool close);
    bool documentChanged() const;
    // A modal question or message, which SIGTERM closes; false when SIGTERM came meanwhile.
    bool ask(const std::function<void()> &question);

    QPointer<MkWidgetEditor> editor;
    MkJobStore *store;
    std::function<bool()> markPageHoldsJob;
    std::function<void()> endJobNotSent;
    bool underWay = false;
    bool terminating = false;
    bool asking = false;
    // Inside begin(): an end there is begin()'s answer.
    bool beginning = false;
    bool closes = false;
};

#endif // MKCLOSINGSAVE_H
