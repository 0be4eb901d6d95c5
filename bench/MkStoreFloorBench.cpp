/*
 * Compares storing a job's advanced counts with "the floor", the plainest atomic and durable
 * rewrite of a file holding the same bytes. measure saves the document as a job file, copies it to
 * a floor file, then alternates floor rewrites with MkJobFile::storeCounts run by run, and
 * afterwards times prepareCounts, perform and take separately. inMainWindow saves a counting copy
 * and a plain copy. For each copy it starts this same executable with --window-store; that child
 * runs windowChild, which starts the whole program against a loopback controller, opens and marks
 * the job, and prints one line per mark for markInProgram to parse. In every loop, run -1 is a
 * warm-up whose times are dropped.
 */
#include "MkStoreFloorBench.h"

#include "MkAbstractGraphicsItem.h"
#include "MkAccountsFile.h"
#include "MkCoord.h"
#include "MkDeviceZ540.h"
#include "MkDeviceZ540Mark.h"
#include "MkFileDialogs.h"
#include "MkJobFile.h"
#include "MkJobStore.h"
#include "MkJobValues.h"
#include "MkMarkDeviceMap.h"
#include "MkPermissionTable.h"
#include "MkProgramFolder.h"
#include "MkReferenceJob.h"
#include "MkSettingsManager.h"
#include "MkShapeManager.h"
#include "MkStartup.h"
#include "MkStartupFiles.h"
#include "MkSystemError.h"
#include "MkSystemFile.h"
#include "MkTextShapeBase.h"
#include "MkTickToWire.h"
#include "MkWidgetEditor.h"
#include "MkWidgetLogin.h"
#include "MkWidgetMark.h"
#include "Z540.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QScopedPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

typedef std::chrono::steady_clock Clock;

// Keeps the elapsed steady-clock time as a fractional millisecond count, so sub-millisecond steps
// stay visible.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads errno at the moment it is called and returns false, so each failing step can return
// through it directly.
bool systemFailure(const QString &what, QString *error)
{
    *error = QStringLiteral("%1: %2").arg(what, MkSystemError::text(errno));
    return false;
}

// The floor: content replaces target atomically and durably, and nothing more.
bool rewrite(const QString &target, const QByteArray &content, QString *error)
{
    // The POSIX calls below need the path in the file system's local encoding, not as a QString.
    const QByteArray path = QFile::encodeName(target);
    // The temporary sits in the target's own folder, so the rename stays within one file system;
    // "floor.sld" is written first as "floor.sld.floor".
    const QByteArray temporary = path + ".floor";
    // O_TRUNC discards anything left in the temporary by an earlier run.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return systemFailure(QStringLiteral("floor: open"), error);
    qint64 written = 0;
    // write may take fewer bytes than asked, so the loop resumes at offset written until every
    // byte is out. An empty content skips the loop but is still synced and renamed into place.
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        // Interrupted before writing anything, so the same slice is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return fails like an error, which keeps the loop from spinning without progress.
        if (n <= 0) {
            ::close(fd);
            return systemFailure(QStringLiteral("floor: write"), error);
        }
        written += n;
    }
    // The data must reach the disk before the rename; otherwise the new name could point at an
    // incomplete file after a crash.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return systemFailure(QStringLiteral("floor: fsync"), error);
    }
    ::close(fd);
    // rename swaps the target in one step, so readers see either the old bytes or the new ones.
    if (std::rename(temporary.constData(), path.constData()) != 0)
        return systemFailure(QStringLiteral("floor: rename"), error);
    // Syncing the containing folder is what makes the rename itself durable.
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0) {
        if (folder >= 0)
            ::close(folder);
        return systemFailure(QStringLiteral("floor: folder fsync"), error);
    }
    ::close(folder);
    return true;
}

// The bytes of the job file at path, and the floor's file of the same
// bytes at floorPath.
bool floorOf(const QString &path, const QString &floorPath, QByteArray *bytes, QString *error)
{
    // Reads the saved job back whole, so the floor rewrites exactly the bytes the save produced.
    // The caller also gets those bytes for the file size and for later rewrites.
    QFile saved(path);
    if (!saved.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the job file cannot be read back");
        return false;
    }
    *bytes = saved.readAll();
    return rewrite(floorPath, *bytes, error);
}

// The texts of the job advanced for the next mark, as the device advances them.
QList<MkAbstractGraphicsItem *> advanced(const QList<MkAbstractGraphicsItem *> &items)
{
    MkJobValues values;
    values.take(items);
    const QList<MkAbstractGraphicsItem *> taken = values.items();
    values.keep();
    return taken;
}

// The texts of the document whose variable text is on, switched off (or
// back on).
QList<MkTextShapeBase *> switchVariableTexts(const QList<MkAbstractGraphicsItem *> &items, bool on,
                                             const QList<MkTextShapeBase *> &only = {})
{
    QList<MkTextShapeBase *> switched;
    for (MkAbstractGraphicsItem *item : items) {
        auto *text = dynamic_cast<MkTextShapeBase *>(item->getShapeBase());
        // With only empty, texts whose flag already equals on are skipped, so only changed texts
        // are returned. With only given, just the listed texts are touched. Switching off returns
        // the texts that were on; passing that list back with on true restores exactly those and
        // leaves texts that were already off alone. Shapes that are not MkTextShapeBase are
        // skipped.
        if (!text || (only.isEmpty() ? text->isEnableVariantText() == on : !only.contains(text)))
            continue;
        text->setEnableVariantText(on);
        switched.append(text);
    }
    return switched;
}

// The label's items: everything but rectangles and pictures.
bool isLabelItem(const MkAbstractGraphicsItem *item)
{
    // Every shape type other than Rect and Pixmap counts as part of the label and is selected for
    // marking.
    return item->getShapeType() != ShapeType::Rect && item->getShapeType() != ShapeType::Pixmap;
}

// An operator allowed every function but saving the document, logged in
// on the window as the login dialog logs one in.
void logInWithoutSaveFile(Z540 *window)
{
    // One name serves as the account group key, the account name and the login record.
    const QString name = QStringLiteral("olga");
    {
        QScopedPointer<QSettings> system(MkSystemFile::open());
        // Each function id gets a map in which only B varies: "0" for SaveFile and "As Save File",
        // "1" for every other id. The inner scope syncs and closes these settings before the
        // accounts file is changed.
        for (const QString &id : MkPermissionTable::allFunctionIds()) {
            const bool granted = id != QLatin1String(MkPermissionTable::SaveFile) && id != QLatin1String("As Save File");
            system->setValue(id, QVariantMap{{QStringLiteral("A"), QStringLiteral("1")},
                                             {QStringLiteral("B"), granted ? QStringLiteral("1") : QStringLiteral("0")},
                                             {QStringLiteral("C"), QStringLiteral("0")},
                                             {QStringLiteral("D"), QStringLiteral("0")}});
        }
        system->sync();
    }
    MkAccountsFile::change([&name](QSettings &accounts) {
        accounts.setValue(QStringLiteral("AccountGroup/") + name, name);
        accounts.setValue(name + QStringLiteral("/AccountName"), name);
        accounts.setValue(name + QStringLiteral("/AccountType"), QStringLiteral("Operation-1"));
    });
    MkAccountsFile::recordLogin(name);
    MkWidgetLogin::setLoggedIn(true);
    window->on_Status(true);
}

// One line to the parent.
void say(const QString &line)
{
    // Flushed at once because standard output to a pipe is fully buffered, while the parent reads
    // line by line as the child runs.
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The login word that selects Login::WithoutSaveFile; every other third argument selects
// AllRights.
const char WithoutSaveFileArgument[] = "without-save-file";

} // namespace

// Arguments are the job path, the floor path, the login word and the run count; with fewer than
// four it returns 3 and prints nothing. Each failure prints "error <why>" and returns 1. On
// success it prints "done" and ends the process with _exit(0), so the function does not return.
int MkStoreFloorBench::windowChild(QApplication &app, const QStringList &arguments)
{
    if (arguments.size() < 4)
        return 3;
    const QString path = arguments.at(0);
    const QString floorPath = arguments.at(1);
    const Login login = arguments.at(2) == QLatin1String(WithoutSaveFileArgument) ? Login::WithoutSaveFile
                                                                                   : Login::AllRights;
    // A non-numeric count becomes 0; then only the warm-up mark runs and no mark line is printed.
    const int runs = arguments.at(3).toInt();
    const auto failed = [](const QString &why) {
        say(QStringLiteral("error %1").arg(why));
        return 1;
    };
    QByteArray floorBytes;
    {
        // The floor bytes are read once and rewritten before every mark, so floorPath must already
        // hold them; the parent writes them through floorOf.
        QFile floor(floorPath);
        if (!floor.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("the floor's file cannot be read"));
        floorBytes = floor.readAll();
    }

    // A program folder of its own with the label's fonts, the controller on
    // loopback answering every mark, no pause after each frame.
    QTemporaryDir folder;
    QString error;
    if (!folder.isValid() || !MkReferenceJob::writeFonts(folder.path(), &error))
        return failed(QStringLiteral("no program folder: %1").arg(error));
    // true makes the controller answer each mark, with a mark duration of 1.
    MkTickToWire::Controller controller(true);
    if (!controller.isListening())
        return failed(QStringLiteral("the fake controller does not listen"));
    if (!MkStartupFiles::write(folder.path(), controller.port())
        || !MkTickToWire::writeLinkConfig(folder.path(), controller.port(), 0, &error))
        return failed(QStringLiteral("the program folder cannot be written"));

    // The program as it starts, its log as it writes it (every category's
    // debug lines too, into its file, its WebSocket and its window).
    QLoggingCategory::setFilterRules(QString());
    // The field the job was laid out in: the window's settings hold the factory's.
    const double distance = MkCoord::getInstance()->getDistance();
    MkProgramFolder::setPath(folder.path());
    MkStartup startup(app);
    if (!startup.run({QStringLiteral("Z540")}))
        return failed(QStringLiteral("the program did not start"));
    Z540 *window = startup.mainWindow();
    auto *device = static_cast<MkDeviceZ540Mark *>(findMarkDevice("device_z540"));
    auto *editor = window->findChild<MkWidgetEditor *>(QStringLiteral("widgetEditor"));
    auto *page = window->findChild<MkWidgetMark *>(QStringLiteral("widgetMarking"));
    if (login == Login::WithoutSaveFile) {
        logInWithoutSaveFile(window);
        // The run fails here instead of measuring under a login that can still save.
        if (MkJobStore::mayStoreEdits())
            return failed(QStringLiteral("the login may still save files"));
    }
    MkSettingsManager::getInstance()->getGalvoParam()->setWorkSize(int(distance / 1000.0));
    editor->workSizeChange();
    if (!MkTickToWire::waitFor([device] { return device->isLinkUp(); }, 5000))
        return failed(QStringLiteral("the link did not connect"));

    // Opened as the operator opens it, its label selected, handed to the mark page.
    MkFileDialogs::Choosers choosers;
    // The chooser replaces the open dialog and always returns path, so the click opens the job
    // with no interaction. The wait then polls for up to 120 s until the editor reports that path.
    choosers.openMarkFile = [path](QWidget *) { return path; };
    MkFileDialogs::install(choosers);
    editor->findChild<QAbstractButton *>(QStringLiteral("btnOpenFile"))->click();
    if (!MkTickToWire::waitFor([editor, &path] { return editor->currentFilePath() == path; }, 120000))
        return failed(QStringLiteral("the job file does not open"));
    // Label items are selected and all others deselected; this selection is what the mark page
    // takes.
    for (MkAbstractGraphicsItem *item : editor->itemList())
        item->setSelected(isLabelItem(item));
    window->findChild<QAbstractButton *>(QStringLiteral("btnMarking"))->click();
    if (!MkTickToWire::waitFor([page] { return !page->isTakingJob(); }, 60000))
        return failed(QStringLiteral("the mark page did not take the job"));

    QAbstractButton *mark = page->findChild<QAbstractButton *>(QStringLiteral("btnMark"));
    // Starts at -1, so runs + 1 marks are made and the first prints no line.
    for (int run = -1; run < runs; ++run) {
        // Each Mark comes on a quiet link, the mark before done.
        const auto quiet = [&] {
            // Besides device and page being idle with nothing queued, the controller must have
            // received nothing for 20 ms.
            return device->isIdle() && !device->isBusy() && !page->isBusy() && device->link()->queuedFrames() == 0
                   && controller.quietMs() >= 20;
        };
        if (!MkTickToWire::waitFor(quiet, 60000))
            return failed(QStringLiteral("the mark before did not end"));
        // The floor rewrite runs and is timed between marks, outside the mark's own time.
        const Clock::time_point floorStart = Clock::now();
        if (!rewrite(floorPath, floorBytes, &error))
            return failed(error);
        const double floorMs = msSince(floorStart);
        // Zeroing the stamps lets the wait below see only this mark's first points.
        controller.forget();
        const Clock::time_point start = Clock::now();
        mark->click();
        if (!MkTickToWire::waitFor([&] { return controller.firstPoints.load() != 0; }, 60000))
            return failed(QStringLiteral("no frame of the job arrived: %1").arg(device->lastFailureText()));
        if (run < 0)
            continue;
        // firstPoints holds steady-clock ticks since the clock's epoch, so a time_point rebuilt
        // from it can be subtracted from start. The result spans the click's handling until the
        // controller receives the points.
        const double markMs = std::chrono::duration<double, std::milli>(
                                  Clock::time_point(Clock::duration(controller.firstPoints.load())) - start).count();
        say(QStringLiteral("mark %1 %2").arg(markMs, 0, 'f', 3).arg(floorMs, 0, 'f', 3));
    }
    // The outcome of this wait is ignored; "done" is printed even if it times out.
    MkTickToWire::waitFor([&] { return device->isIdle() && !page->isBusy(); }, 60000);
    say(QStringLiteral("done"));
    // What closing keeps of the job is not measured.
    ::_exit(0);
}

namespace {
// Marks the job file at path runs + 1 times in the program as it starts
// (a child process) with login logged in; each Mark's time to the first point
// frame at the controller (the first not counted), with the floor of the
// file at floorPath in turn.
bool markInProgram(const QString &path, MkStoreFloorBench::Login login, const QString &floorPath, int runs,
                   QVector<double> *marks, QVector<double> *floors, QString *error)
{
    // The child is this executable. Its standard error is forwarded, so its log appears in the
    // parent's output while standard output is parsed here.
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--window-store"), path, floorPath,
                 login == MkStoreFloorBench::Login::WithoutSaveFile ? QLatin1String(WithoutSaveFileArgument)
                                                                   : QLatin1String("every-right"),
                 QString::number(runs)});
    bool done = false;
    // The loop ends on "done", or when the child prints nothing for 300 s or exits.
    while (!done && child.waitForReadyRead(300000)) {
        while (child.canReadLine()) {
            const QList<QByteArray> words = child.readLine().trimmed().split(' ');
            // Only three-word mark lines are taken; unknown lines are ignored. An error line keeps
            // the words after "error".
            if (words.value(0) == "mark" && words.size() == 3) {
                marks->append(words.at(1).toDouble());
                floors->append(words.at(2).toDouble());
            } else if (words.value(0) == "error") {
                *error = QString::fromLocal8Bit(words.mid(1).join(' '));
            } else if (words.value(0) == "done") {
                done = true;
            }
        }
    }
    // Waits up to 60 s for a normal exit, then kills the child; the second wait collects the
    // killed process.
    if (!child.waitForFinished(60000))
        child.kill();
    child.waitForFinished();
    if (!done && error->isEmpty())
        *error = QStringLiteral("the program ended before its marks did");
    // Succeeds only if "done" arrived and exactly runs mark lines were parsed; the warm-up mark
    // prints none.
    return done && marks->size() == runs;
}
} // namespace

bool MkStoreFloorBench::inMainWindow(MkShapeManager *document, const QString &folder, int runs, Login login,
                                     WindowResult *result, QString *error)
{
    const QString counting = QDir(folder).filePath(QStringLiteral("counting.sld"));
    const QString plain = QDir(folder).filePath(QStringLiteral("plain.sld"));
    const QString floorPath = QDir(folder).filePath(QStringLiteral("floor.sld"));
    // The same items are saved twice. Variable texts are switched off only around the plain save
    // and restored right after it, even if that save failed, so the document returns as it came.
    const QList<MkAbstractGraphicsItem *> items = document->storedItems();
    MkJobFile countingFile;
    MkJobFile plainFile;
    if (!countingFile.save(*document, items, counting, error))
        return false;
    const QList<MkTextShapeBase *> switched = switchVariableTexts(items, false);
    const bool plainSaved = plainFile.save(*document, items, plain, error);
    switchVariableTexts(items, true, switched);
    if (!plainSaved)
        return false;
    QByteArray bytes;
    // The floor copies the counting file, and both child runs rewrite this one floor file.
    if (!floorOf(counting, floorPath, &bytes, error))
        return false;
    result->fileBytes = bytes.size();

    QVector<double> floorsOfPlain;
    // The plain run starts only if the counting run succeeded. On success floorMs ends with the
    // counting run's values followed by the plain run's, 2 × runs in all.
    const bool ok = markInProgram(counting, login, floorPath, runs, &result->countingMs, &result->floorMs, error)
                    && markInProgram(plain, login, floorPath, runs, &result->plainMs, &floorsOfPlain, error);
    result->floorMs += floorsOfPlain;
    // The three files are removed whether or not the marks succeeded.
    QFile::remove(counting);
    QFile::remove(plain);
    QFile::remove(floorPath);
    return ok;
}

bool MkStoreFloorBench::measure(MkShapeManager *document, const QString &folder, int runs, Result *result,
                                QString *error)
{
    const QString path = QDir(folder).filePath(QStringLiteral("job.sld"));
    const QString floorPath = QDir(folder).filePath(QStringLiteral("floor.sld"));
    const QList<MkAbstractGraphicsItem *> items = document->storedItems();
    MkJobFile job;
    if (!job.save(*document, items, path, error))
        return false;
    QByteArray bytes;
    if (!floorOf(path, floorPath, &bytes, error))
        return false;
    result->fileBytes = bytes.size();

    // The texts are advanced before the clock starts, so only storeCounts is timed. A Problem
    // tests true when something failed; its text and reason go into *error.
    const auto store = [&job, &items, error](double *ms) {
        const QList<MkAbstractGraphicsItem *> taken = advanced(items);
        const Clock::time_point start = Clock::now();
        const MkJobFile::Problem problem = job.storeCounts(taken);
        *ms = msSince(start);
        if (problem)
            *error = QStringLiteral("store: %1 %2").arg(problem.text(), problem.reason);
        return !problem;
    };
    bool ok = true;
    for (int run = -1; ok && run < runs; ++run) {
        double floorMs = 0;
        double storeMs = 0;
        // Each goes first every other run.
        const Clock::time_point start = Clock::now();
        // In C++, -1 % 2 is -1, so the warm-up stores first, run 0 rewrites the floor first, run 1
        // stores first, and so on.
        if (run % 2 == 0) {
            ok = rewrite(floorPath, bytes, error);
            floorMs = msSince(start);
            ok = ok && store(&storeMs);
        } else {
            ok = store(&storeMs);
            const Clock::time_point floorStart = Clock::now();
            ok = ok && rewrite(floorPath, bytes, error);
            floorMs = msSince(floorStart);
        }
        // Warm-up values are dropped; after a failure the loop condition stops further runs.
        if (ok && run >= 0) {
            result->floorMs.append(floorMs);
            result->storeMs.append(storeMs);
        }
    }

    // The store in its parts.
    Result::Parts parts;
    // A second pass of runs + 1 stores, each from freshly advanced items, with its three steps
    // timed apart.
    for (int run = -1; ok && run < runs; ++run) {
        parts = Result::Parts();
        const QList<MkAbstractGraphicsItem *> taken = advanced(items);
        MkJobFile::Write write;
        Clock::time_point start = Clock::now();
        // prepareCounts fills write, perform carries it out, and take applies its outcome back to
        // job; perform and take run only if preparing found no problem.
        MkJobFile::Problem problem = job.prepareCounts(taken, false, &write);
        parts.prepareMs = msSince(start);
        if (!problem) {
            start = Clock::now();
            const MkJobFile::Written written = MkJobFile::perform(write);
            parts.performMs = msSince(start);
            start = Clock::now();
            problem = job.take(write, written);
            parts.takeMs = msSince(start);
        }
        // An empty write also fails the pass, since its parts would then time nothing.
        if (problem || write.isEmpty()) {
            *error = problem ? QStringLiteral("store in parts: %1 %2").arg(problem.text(), problem.reason)
                             : QStringLiteral("store in parts: nothing to write");
            ok = false;
        } else if (run >= 0) {
            result->parts.append(parts);
        }
    }
    // Both files are removed even after a failure.
    QFile::remove(path);
    QFile::remove(floorPath);
    return ok;
}
