#ifndef MKDEVICELOAD_H
#define MKDEVICELOAD_H

#include "MkMarkDataManagerGlobal.h"
#include "MkValueJournal.h"

#include <QList>

class MkIOSource;

// The device sources of a document being opened. While one of its scopes
// is active (around each step of the reading) a source that loads joins
// the load instead of its device; once the document is whole, attachAll
// numbers their stored values as the frames they stood for (the newest
// value of each source standing for its device's newest frame), puts the
// frames the journal kept for the file behind them, in order, and attaches
// them. A document whose opening is dropped attaches nothing.
//     MkDeviceLoad load(MkValueJournal::readFor(folder, path, identity).frames);
//     { MkDeviceLoad::Active scope(&load); reader.step(); }   // each slice
//     load.attachAll();                                        // whole
class MKMARKDATAMANAGER_EXPORT MkDeviceLoad
{
public:
    explicit MkDeviceLoad(const QList<MkValueJournal::Frame> &replay = {});
    ~MkDeviceLoad();
    MkDeviceLoad(const MkDeviceLoad &) = delete;
    MkDeviceLoad &operator=(const MkDeviceLoad &) = delete;

    class MKMARKDATAMANAGER_EXPORT Active
    {
    public:
        explicit Active(MkDeviceLoad *load);
        ~Active();
        Active(const Active &) = delete;
        Active &operator=(const Active &) = delete;

    private:
        MkDeviceLoad *previous;
    };
    // The load whose scope is active; null outside.
    static MkDeviceLoad *current();

    void add(MkIOSource *source);
    void forget(MkIOSource *source);
    // Numbers, reads back and attaches; the frames read back into a source.
    int attachAll();
    // The frames attachAll read back: those of devices the document's
    // texts take values from.
    const QList<MkValueJournal::Frame> &readBack() const { return taken; }

private:
    QList<MkValueJournal::Frame> frames;
    QList<MkValueJournal::Frame> taken;
    QList<MkIOSource *> sources;
};

#endif // MKDEVICELOAD_H
