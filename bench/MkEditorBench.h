#ifndef MKEDITORBENCH_H
#define MKEDITORBENCH_H

#include <QString>

// A document of 10,000 items (mixed shapes, 1,000 of them texts) in the
// real editor page, offscreen: how long it takes to open, how many
// repaints per second the canvas keeps while everything is selected and
// while the selection is dragged across it, and how long a save and
// reopen take.
class MkEditorBench
{
public:
    struct Result
    {
        int items = 0;
        double openMs = -1;
        double selectAllFps = -1;
        double dragFps = -1;
        // The same by the CPU time of the GUI thread.
        double selectAllCpuFps = -1;
        double dragCpuFps = -1;
        // The drag's press and release, each with its repaint.
        double pressMs = -1;
        double releaseMs = -1;
        double roundTripMs = -1;
    };

    // The item types must be registered; folder is a writable folder.
    static bool measure(const QString &folder, Result *result, QString *error);
};

#endif // MKEDITORBENCH_H
