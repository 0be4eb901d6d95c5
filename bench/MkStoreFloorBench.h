#ifndef MKSTOREFLOORBENCH_H
#define MKSTOREFLOORBENCH_H

#include <QString>
#include <QStringList>
#include <QVector>

class MkShapeManager;
class QApplication;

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

    // Who is logged in on the main window: the first account (every right),
    // or an operator with every right but "Save File" and "As Save File".
    enum class Login { AllRights, WithoutSaveFile };

    // The store as the program runs it: from a press of Mark on the mark
    // page to the job's first point frame at the controller (work mode 1, on the
    // loopback interface, the controller in a thread of its own), for the
    // document saved as its job file, its selection marked, and for its
    // plain copy (the same file with every variable text switched off, so
    // that nothing counts and nothing is stored), each in the program as
    // it starts (a child process: its style sheet, its log as it writes it
    // with every category's debug lines into its file, its WebSocket and its
    // window) with login logged in; the floor of the job file between the
    // marks. Each mark ends with the controller's mark done; the first of
    // each is not counted.
    struct WindowResult
    {
        qint64 fileBytes = 0;
        QVector<double> countingMs;
        QVector<double> plainMs;
        QVector<double> floorMs;
    };
    static bool inMainWindow(MkShapeManager *document, const QString &folder, int runs, Login login,
                             WindowResult *result, QString *error);
    // The program's side of inMainWindow, run in a child process
    // (z540-bench --window-store <job file> <floor's file> <login> <runs>):
    // the program started as main starts it, in a program folder of its own
    // with the production label's fonts, the fake controller in a thread of
    // its own; the login logged in, the job opened by Open File, its label
    // selected, marked. One line a mark on the standard output.
    static int windowChild(QApplication &app, const QStringList &arguments);
};

#endif // MKSTOREFLOORBENCH_H
