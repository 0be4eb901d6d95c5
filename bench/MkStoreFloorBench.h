#ifndef MKSTOREFLOORBENCH_H
#define MKSTOREFLOORBENCH_H

#include <QString>
#include <QVector>

class MkShapeManager;

// The store before a mark beside the disk's floor for the same file. The
// document is saved as its job file in folder; then, run by run and in
// turn (so that both meet the disk as it is then):
// - the floor: the file's bytes rewritten atomically by the plainest means
//   (a temporary file beside it written and synced, renamed over a file of
//   the same size, the folder synced; nothing read back);
// - the store: the job's variable texts advanced as a mark advances them,
//   then MkJobFile::storeCounts of those items, timed whole (the stamp
//   looked at, the counts carried, the file written safely, its stamp
//   taken).
// The first run of each is not counted. Then as many stores again, timed
// in their parts.
class MkStoreFloorBench
{
public:
    struct Result
    {
        qint64 fileBytes = 0;
        QVector<double> floorMs;
        QVector<double> storeMs;
        // Stores taken apart: prepareCounts, perform, take.
        struct Parts
        {
            double prepareMs = 0;
            double performMs = 0;
            double takeMs = 0;
        };
        QVector<Parts> parts;
    };

    // The item types must be registered; folder is a writable folder on the
    // disk the job files are kept on.
    static bool measure(MkShapeManager *document, const QString &folder, int runs, Result *result,
                        QString *error);

    // The store as the main window runs it: from a press of Mark on the
    // mark page to the job's first frame at the controller (work mode 1,
    // on the loopback interface, the controller in a thread of its own),
    // for the document saved as its job file, its selection marked, and for
    // its plain copy (the same file with every variable text switched off,
    // so that nothing counts and nothing is stored), each in a main window
    // of its own on "device_z540", with the log manager and its file as the
    // program has them; the floor of the job file between the marks. Each
    // mark ends with the controller's mark done; the first of each is not
    // counted.
    struct WindowResult
    {
        qint64 fileBytes = 0;
        QVector<double> countingMs;
        QVector<double> plainMs;
        QVector<double> floorMs;
    };
    static bool inMainWindow(MkShapeManager *document, const QString &programFolder, const QString &folder, int runs,
                             WindowResult *result, QString *error);
};

#endif // MKSTOREFLOORBENCH_H
