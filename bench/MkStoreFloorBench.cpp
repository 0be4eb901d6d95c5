#include "MkStoreFloorBench.h"

#include "MkAbstractGraphicsItem.h"
#include "MkAccountsFile.h"
#include "MkCmdMarkDone.h"
#include "MkCoord.h"
#include "MkDeviceZ540.h"
#include "MkDeviceZ540Mark.h"
#include "MkFileLog.h"
#include "MkJobFile.h"
#include "MkJobValues.h"
#include "MkLinkState.h"
#include "MkLogMag.h"
#include "MkMarkDeviceMap.h"
#include "MkMessageHandler.h"
#include "MkParamRangeManager.h"
#include "MkProgramFolder.h"
#include "MkRecvCmdManager.h"
#include "MkSettingsManager.h"
#include "MkShapeManager.h"
#include "MkSystemError.h"
#include "MkTextShapeBase.h"
#include "MkTickToWire.h"
#include "MkWidgetEditor.h"
#include "MkWidgetMark.h"
#include "Z540.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

typedef std::chrono::steady_clock Clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool systemFailure(const QString &what, QString *error)
{
    *error = QStringLiteral("%1: %2").arg(what, MkSystemError::text(errno));
    return false;
}

// The floor: content replaces target atomically and durably, and nothing more.
bool rewrite(const QString &target, const QByteArray &content, QString *error)
{
    const QByteArray path = QFile::encodeName(target);
    const QByteArray temporary = path + ".floor";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return systemFailure(QStringLiteral("floor: open"), error);
    qint64 written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return systemFailure(QStringLiteral("floor: write"), error);
        }
        written += n;
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        return systemFailure(QStringLiteral("floor: fsync"), error);
    }
    ::close(fd);
    if (std::rename(temporary.constData(), path.constData()) != 0)
        return systemFailure(QStringLiteral("floor: rename"), error);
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
    return item->getShapeType() != ShapeType::Rect && item->getShapeType() != ShapeType::Pixmap;
}

// Marks the job file at path in a main window of its own, its label
// selected, runs + 1 times; each Mark's time to the first frame at the
// controller (the first not counted), with the floor of floorBytes in turn.
bool markInWindow(const QString &path, const QString &floorPath, const QByteArray &floorBytes, int runs,
                  QVector<double> *marks, QVector<double> *floors, QString *error)
{
    MkTickToWire::Controller controller(true);
    bool ok = controller.isListening();
    if (!ok)
        *error = QStringLiteral("the fake controller does not listen");
    ok = ok && MkTickToWire::writeLinkConfig(MkProgramFolder::path(), controller.port(), 0, error);
    if (ok)
        MkLinkState::setCachedPause(0);
    // As start-up does: the mark-done handler, the device, the ranges, the
    // first account (all rights), then the window.
    static MkCmdMarkDone markDone;
    MkRecvCmdManager::getInstance()->registerCmd(MkCmdMarkDone::Command, &markDone);
    MkMarkDeviceMap::getInstance();
    auto *device = ok ? static_cast<MkDeviceZ540Mark *>(createMarkDevice("device_z540")) : nullptr;
    Z540 *window = nullptr;
    // The field the job was laid out in: the window's settings hold the factory's.
    const double distance = MkCoord::getInstance()->getDistance();
    if (ok) {
        MkParamRangeManager::getInstance()->load();
        MkAccountsFile::forgetSessionLogin();
        MkAccountsFile::writeFirstAccount(true);
        window = new Z540;
        window->resize(800, 600);
        window->show();
        MkSettingsManager::getInstance()->getGalvoParam()->setWorkSize(int(distance / 1000.0));
        window->findChild<MkWidgetEditor *>(QStringLiteral("widgetEditor"))->workSizeChange();
        ok = MkTickToWire::waitFor([device] { return device->isLinkUp(); }, 5000);
        if (!ok)
            *error = QStringLiteral("the link did not connect");
    }
    auto *editor = window ? window->findChild<MkWidgetEditor *>(QStringLiteral("widgetEditor")) : nullptr;
    auto *page = window ? window->findChild<MkWidgetMark *>(QStringLiteral("widgetMarking")) : nullptr;
    if (ok && !editor->loadFile(path)) {
        *error = QStringLiteral("the job file does not open");
        ok = false;
    }
    if (ok) {
        for (MkAbstractGraphicsItem *item : editor->itemList())
            item->setSelected(isLabelItem(item));
        window->findChild<QAbstractButton *>(QStringLiteral("btnMarking"))->click();
        ok = MkTickToWire::waitFor([page] { return !page->isTakingJob(); }, 60000);
        if (!ok)
            *error = QStringLiteral("the mark page did not take the job");
    }
    QAbstractButton *mark = page ? page->findChild<QAbstractButton *>(QStringLiteral("btnMark")) : nullptr;
    for (int run = -1; ok && run < runs; ++run) {
        // Each Mark comes on a quiet link, the mark before done.
        const auto quiet = [&] {
            return device->isIdle() && !device->isBusy() && !page->isBusy() && device->link()->queuedFrames() == 0
                   && controller.quietMs() >= 20;
        };
        if (!MkTickToWire::waitFor(quiet, 60000)) {
            *error = QStringLiteral("the mark before did not end");
            ok = false;
            break;
        }
        const Clock::time_point floorStart = Clock::now();
        ok = rewrite(floorPath, floorBytes, error);
        const double floorMs = msSince(floorStart);
        controller.forget();
        const Clock::time_point start = Clock::now();
        mark->click();
        if (!MkTickToWire::waitFor([&] { return controller.firstFrame.load() != 0; }, 60000)) {
            *error = QStringLiteral("no frame of the job arrived: %1").arg(device->lastFailureText());
            ok = false;
            break;
        }
        if (run < 0)
            continue;
        marks->append(std::chrono::duration<double, std::milli>(
                          Clock::time_point(Clock::duration(controller.firstFrame.load())) - start).count());
        floors->append(floorMs);
    }
    if (ok)
        MkTickToWire::waitFor([&] { return device->isIdle() && !page->isBusy(); }, 60000);
    delete window;
    if (device)
        removeMarkDevice("device_z540");
    return ok;
}

} // namespace

bool MkStoreFloorBench::inMainWindow(MkShapeManager *document, const QString &programFolder, const QString &folder,
                                     int runs, WindowResult *result, QString *error)
{
    const QString counting = QDir(folder).filePath(QStringLiteral("counting.sld"));
    const QString plain = QDir(folder).filePath(QStringLiteral("plain.sld"));
    const QString floorPath = QDir(folder).filePath(QStringLiteral("floor.sld"));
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
    if (!floorOf(counting, floorPath, &bytes, error))
        return false;
    result->fileBytes = bytes.size();

    // The window keeps its settings, accounts and link in the program
    // folder, and logs there as the program does (the line naming what a
    // job takes goes on the disk before its file is written).
    const QString before = MkProgramFolder::path();
    MkProgramFolder::setPath(programFolder);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    auto *log = new MkLogMag([] { return QList<MkLog *>{new MkFileLog}; });
    MkMessageHandler::install();
    QVector<double> floorsOfPlain;
    const bool ok = markInWindow(counting, floorPath, bytes, runs, &result->countingMs, &result->floorMs, error)
                    && markInWindow(plain, floorPath, bytes, runs, &result->plainMs, &floorsOfPlain, error);
    result->floorMs += floorsOfPlain;
    MkMessageHandler::restore();
    log->stop();
    delete log;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    MkProgramFolder::setPath(before);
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
        if (ok && run >= 0) {
            result->floorMs.append(floorMs);
            result->storeMs.append(storeMs);
        }
    }

    // The store in its parts.
    Result::Parts parts;
    for (int run = -1; ok && run < runs; ++run) {
        parts = Result::Parts();
        const QList<MkAbstractGraphicsItem *> taken = advanced(items);
        MkJobFile::Write write;
        Clock::time_point start = Clock::now();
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
        if (problem || write.isEmpty()) {
            *error = problem ? QStringLiteral("store in parts: %1 %2").arg(problem.text(), problem.reason)
                             : QStringLiteral("store in parts: nothing to write");
            ok = false;
        } else if (run >= 0) {
            result->parts.append(parts);
        }
    }
    QFile::remove(path);
    QFile::remove(floorPath);
    return ok;
}
