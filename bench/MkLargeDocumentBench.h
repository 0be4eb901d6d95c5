#ifndef MKLARGEDOCUMENTBENCH_H
#define MKLARGEDOCUMENTBENCH_H

#include <QString>

// Large documents in the real editor page, offscreen: what a text change
// costs at 100 and at 100,000 items (the object list finds the item's row),
// how long an array copy of 100 x 100 texts takes, and what opening a
// 50 MB document gets: the time, the GUI thread's longest stall and the
// progress shown (reading, then building), each in order up to 100.
class MkLargeDocumentBench
{
public:
    struct Result
    {
        double textChangeUs100 = -1;
        double textChangeUs100k = -1;
        double arrayCopyMs = -1;
        int arrayCopies = 0;
        double documentMegabytes = 0;
        int documentItems = 0;
        double openMs = -1;
        double longestStallMs = -1;
        // Whether each progress shown ran in order and ended at 100.
        bool readingInOrder = false;
        bool buildingInOrder = false;
        QString progressSeen;
        // A document of 220,000 rectangles (about 50 MB): what the operator
        // is told, and when.
        double refusedMegabytes = 0;
        double refusedMs = -1;
        double refusedStallMs = -1;
        QString refusal;
    };

    // The item types must be registered; folder is a writable folder.
    static bool measure(const QString &folder, Result *result, QString *error);
};

#endif // MKLARGEDOCUMENTBENCH_H
