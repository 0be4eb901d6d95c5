#ifndef MKITEMDEVICES_H
#define MKITEMDEVICES_H

#include "MkDrawEngineLibGlobal.h"

class MkAbstractGraphicsItem;

// The devices that feed an item's variable text follow the item in and out
// of the document: a text deleted and kept for undo (or a creation undone)
// leaves its devices, so that it neither holds a device nor keeps values of
// its own (one it read alone closes); put back, it joins them again and
// takes its field of the frames they hold.
class MKDRAWENGINELIB_EXPORT MkItemDevices
{
public:
    static void leave(MkAbstractGraphicsItem *item);
    static void join(MkAbstractGraphicsItem *item);

private:
    MkItemDevices() = delete;
};

#endif // MKITEMDEVICES_H
