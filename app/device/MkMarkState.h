#ifndef MKMARKSTATE_H
#define MKMARKSTATE_H

#include <QMetaType>

// Steps of a mark, reported by the mark device through sigMarkState.
enum MkMarkState {
    MarkTrigger = 1,
    MarkReady = 3,
    GraphBuilt = 7,
    Marking = 8,
    MarkDone = 9
};

Q_DECLARE_METATYPE(MkMarkState)

#endif // MKMARKSTATE_H
