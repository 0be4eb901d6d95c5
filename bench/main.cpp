// z540-bench: the marking chain on the reference job and the production
// label, and the editor with a large document.
//
// First, for each stage (mark graph, point sort, path generation, point
// packing and the whole chain) it reports the points of the job produced per
// second ("points/s") and the ratio of the job's marking time at the
// controller's rate of one point per 10 µs to the time the stage takes
// ("ratio"). Then it prints one table, each figure beside its target: the
// whole chain, packing, repeat tick to the first point packet on the wire,
// the label's CPU time per repeat mark, peak memory while marking (measured
// in a child process: z540-bench --memory), how far marked curves stray from
// the true ones, the store of a job's numbers beside an atomic rewrite of its
// file (from the label alone to a 20 MB job), the editor with 10,000 items,
// and large documents (a text change at 100 and 100,000 items, an array copy
// of 100 x 100 texts, opening a 50 MB document).
// With MK_BENCH_OBJECTS set it also lists the mark objects of the job.

#include "MkAbstractGraphicsItem.h"
#include "MkAbstractMarkDevice.h"
#include "MkGraphicsScene.h"
#include "MkCurveDeviation.h"
#include "MkEditorBench.h"
#include "MkLargeDocumentBench.h"
#include "MkFakeController.h"
#include "MkJobFile.h"
#include "MkLinkFloodBench.h"
#include "MkSourceFloodBench.h"
#include "MkPixmapFactory.h"
#include "MkPixmapPicture.h"
#include "MkPointSort.h"
#include "MkProductionLabel.h"
#include "MkRectangleStream.h"
#include "MkReferenceJob.h"
#include "MkSendPenPointPack.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkStoreFloorBench.h"
#include "MkTestProgramItemTypes.h"
#include "MkTextShapeBase.h"
#include "MkTickToWire.h"
#include "MkValueJournalBench.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QGraphicsItem>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// Seconds the controller needs per point.
constexpr double SecondsPerPoint = 10e-6;

// Set in main before the benchmarks run; BM_MarkGraph and BM_WholeChain reach the reference job's
// document through it.
MkReferenceJob *s_job = nullptr;
// The reference job's graph as main's device built it; BM_PointSort sorts copies of it and
// BM_PathGeneration builds from it on every run.
MkMarkGraph s_graph;
// Points the device built for the reference job; setRates divides it by each stage's time, so
// every stage is rated against the whole job.
quint64 s_points = 0;
// Paths built once in main, so BM_PointPacking and the chain's packing loop time packing alone.
MkPathRecordList s_paths;

typedef std::chrono::steady_clock Clock;

// Points of the job per second of the stage, and marking time over stage time.
void setRates(benchmark::State &state, Clock::duration spent)
{
    // Seconds per iteration from the summed stage time: 2 s spent over 100 iterations gives 0.02
    // s.
    const double seconds = std::chrono::duration<double>(spent).count() / double(state.iterations());
    state.counters["points/s"] = double(s_points) / seconds;
    // Marking time at 10 us a point over the stage's time: 1,000,000 points take 10 s to mark, so
    // a 10 ms stage gives a ratio of 1000.
    state.counters["ratio"] = double(s_points) * SecondsPerPoint / seconds;
}

// Every shape of the document as if just edited, so that the next graph is
// built whole, not taken from the graph before.
void touchAll(MkShapeManager *document)
{
    for (MkShapeBase *shape : document->getShapeList())
        shape->setUpdate(1);
}

// Returns the total bytes of every package so that DoNotOptimize can take it and the packing
// cannot be dropped.
quint64 packAll(const MkPathRecordList &paths, const MkAbstractMarkDevice &device)
{
    MkSendPenPointPack pack;
    quint64 bytes = 0;
    for (const MkPathRecord &record : paths.records) {
        // The step factor follows each record's pen and is set before any of its lines are packed.
        pack.setStepFactor(device.penSpeedRatio(record.pen));
        // Each record's outline lines are packed before its fill lines.
        for (const QVector<MkPolyline> *lines : {&record.outlineLines, &record.fillLines}) {
            for (const MkPolyline &line : *lines) {
                pack.setPoints(line);
                // getPackage is called until the pack is empty, so a long line yields several
                // packages, each counted.
                while (!pack.isEmpty())
                    bytes += quint64(pack.getPackage().size());
            }
        }
    }
    return bytes;
}

// Times stage() on every iteration; prepare() runs before it, untimed.
template <class Prepare, class Stage>
void measure(benchmark::State &state, Prepare prepare, Stage stage)
{
    // Time is summed with the steady clock around stage() alone, so the untimed prepare() never
    // reaches the rates.
    Clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        stage();
        spent += Clock::now() - start;
    }
    // Rates come from spent, not from the library's own measured time.
    setRates(state, spent);
}

template <class Stage>
void measure(benchmark::State &state, Stage stage)
{
    // The overload with no preparation: an empty prepare, so only the stage is timed.
    measure(state, [] {}, stage);
}

void BM_MarkGraph(benchmark::State &state)
{
    // touchAll runs untimed before each build, so every timed getShapeLines builds the graph
    // whole.
    measure(state, [] { touchAll(s_job->document()); }, [] {
        MkMarkGraph graph = s_job->document()->getShapeLines();
        benchmark::DoNotOptimize(graph.objects.data());
    });
}

void BM_PointSort(benchmark::State &state)
{
    MkMarkGraph graph;
    measure(
        state,
        [&] {
            // A fresh copy of the shared graph each run, detached so the sort writes into its own
            // objects and s_graph stays unsorted for the runs after.
            graph = s_graph;
            graph.objects.detach();
        },
        [&] {
            MkPointSort::getInstance()->markGraphSort(graph);
            benchmark::DoNotOptimize(graph.objects.data());
        });
}

void BM_PathGeneration(benchmark::State &state)
{
    MkAbstractMarkDevice device;
    measure(state, [&] {
        // Every run builds paths from the same s_graph; pointsBuilt is passed to DoNotOptimize so
        // the build is kept.
        device.buildGraph(&s_graph);
        benchmark::DoNotOptimize(device.pointsBuilt());
    });
}

void BM_PointPacking(benchmark::State &state)
{
    MkAbstractMarkDevice device;
    // Packs the paths built once in main; the device only supplies each pen's speed ratio.
    measure(state, [&] { benchmark::DoNotOptimize(packAll(s_paths, device)); });
}

void BM_WholeChain(benchmark::State &state)
{
    MkAbstractMarkDevice device;
    // Graph, paths and packing in one timed stage, with the shapes touched beforehand; the same
    // device serves every run.
    measure(state, [] { touchAll(s_job->document()); }, [&] {
        MkMarkGraph graph = s_job->document()->getShapeLines();
        device.buildGraph(&graph);
        benchmark::DoNotOptimize(packAll(device.getBuildingList(), device));
    });
}

// Each stage runs for at least 2 s and reports in milliseconds.
BENCHMARK(BM_MarkGraph)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PointSort)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PathGeneration)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PointPacking)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WholeChain)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

namespace {

double median(QVector<double> values)
{
    // An empty list gives -1, which shows as a negative figure; otherwise the middle after
    // sorting, so 21 runs give the 11th smallest.
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double processCpuSeconds()
{
    timespec t{};
    // CPU time of the whole process, every thread included, not wall time; the chain and label
    // parts take differences of it.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Minor faults count pages first touched without a disk read; the chain takes differences of
    // this around each stage.
    return usage.ru_minflt;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak resident size so far, in kilobytes on Linux; it never falls, so a
    // later read can only be larger.
    return usage.ru_maxrss;
}

// One row of the table: what, the figure, the target and whether it is met.
struct Row
{
    QString what;
    QString figure;
    QString target;
    // Printed as yes or no in the table's last column.
    bool met;
};

// Rows in the order added; printTable prints them all once every picked part has run.
QList<Row> s_rows;

void addRow(const QString &what, const QString &figure, const QString &target, bool met)
{
    s_rows.append(Row{what, figure, target, met});
    // Each row is also printed at once and flushed, so figures already measured show even if a
    // later part ends the run.
    std::printf("  %s: %s (target %s)\n", qPrintable(what), qPrintable(figure), qPrintable(target));
    std::fflush(stdout);
}

// The child run of --memory PORT: the resting size with the reference job
// loaded and shown once, then the peak while it is marked whole through the
// controller the parent runs on PORT.
int memoryRun(quint16 port)
{
    MkReferenceJob job;
    if (!job.build()) {
        std::fprintf(stderr, "reference job: %s\n", qPrintable(job.errorString()));
        return 1;
    }
    // The graph is built once before the resting size is read, so that size includes the job as
    // shown.
    job.document()->getShapeLines();
    const long resting = peakKilobytes();
    QString error;
    quint64 points = 0;
    if (!MkTickToWire::markWhole(job.document(), job.programFolder(), port, &points, &error)) {
        std::fprintf(stderr, "memory: %s\n", qPrintable(error));
        return 1;
    }
    // One line, "memory", resting KB, peak KB and points; the parent keeps the last line of output
    // and splits it into these four fields.
    std::printf("memory %ld %ld %llu\n", resting, peakKilobytes(), static_cast<unsigned long long>(points));
    return 0;
}

void tickRows(const QString &name, MkShapeManager *document, const QString &folder, double target)
{
    // Pause 0 gets nine runs and is checked against target; pause 2 gets three runs and is shown
    // only.
    for (int pause : {0, 2}) {
        QList<MkTickToWire::Result> results;
        QString error;
        // A failed measure skips only this pause's row, with the error on stderr.
        if (!MkTickToWire::measure(document, folder, pause == 0 ? 9 : 3, pause, &results, &error)) {
            std::fprintf(stderr, "tick to wire: %s\n", qPrintable(error));
            continue;
        }
        QVector<double> first;
        QVector<double> request;
        QVector<double> requestCpu;
        for (const MkTickToWire::Result &result : qAsConst(results)) {
            first.append(result.firstPointsMs);
            request.append(result.requestMs);
            requestCpu.append(result.requestCpuMs);
        }
        // The slowest first point packet over the runs, shown beside the median.
        const double worst = *std::max_element(first.begin(), first.end());
        // With no pause the median, not the worst, decides whether the target is met.
        if (pause == 0)
            addRow(QStringLiteral("%1: repeat tick to first point packet").arg(name),
                   QStringLiteral("%1 ms median, %2 ms worst of %3 (the request itself, graph included: %4 ms, %5 ms of CPU)")
                           .arg(median(first), 0, 'f', 2).arg(worst, 0, 'f', 2).arg(first.size()).arg(median(request), 0, 'f', 2)
                           .arg(median(requestCpu), 0, 'f', 2),
                   QStringLiteral("<= %1 ms").arg(target), median(first) <= target);
        else
            addRow(QStringLiteral("%1: the same with the factory pause of 2 ms after each frame").arg(name),
                   QStringLiteral("%1 ms median").arg(median(first), 0, 'f', 2),
                   QStringLiteral("(3 pauses come first)"), true);
    }
}

// Mark to the job's first frame at the controller, without and with the
// numbers the job takes stored in its file before that frame leaves (the
// counts carried into the file, written whole and synced), and the store
// itself; from the second mark on, as a repeat mark runs.
void storeRows(const QString &name, MkShapeManager *document, const QString &folder)
{
    MkJobFile job;
    const QString path = folder + QStringLiteral("/job.sld");
    QString error;
    // The job is saved first, so storeCounts has a file at path to write the counts into.
    if (!job.save(*document, document->storedItems(), path, &error)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return;
    }
    QVector<double> storeMs;
    bool stored = true;
    // Stores at once, as the program's store does beside the screen's thread.
    const auto store = [&](const QList<MkAbstractGraphicsItem *> &items, const MkAbstractMarkDevice::StoreDone &done) {
        const Clock::time_point start = Clock::now();
        const MkJobFile::Problem problem = job.storeCounts(items);
        storeMs.append(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // stored stays false after the first failed store, and the row is then dropped.
        stored = stored && !problem;
        done(!problem, problem.words);
    };
    QList<MkTickToWire::Result> without, with;
    // Nine runs without a store, then nine with it, both with no pause after frames; the second
    // measure runs only if the first succeeded.
    if (!MkTickToWire::measure(document, folder, 9, 0, &without, &error)
        || !MkTickToWire::measure(document, folder, 9, 0, &with, &error, store) || !stored) {
        std::fprintf(stderr, "store: %s\n", stored ? qPrintable(error) : "the job's numbers were not stored");
        return;
    }
    // The first mark's store is not a repeat mark's.
    storeMs.removeFirst();
    QVector<double> firstWithout, firstWith, beside;
    for (const MkTickToWire::Result &result : qAsConst(without))
        firstWithout.append(result.firstFrameMs);
    // The loop stops at the shorter of the two lists, since storeMs has lost its first entry.
    for (int run = 0; run < with.size() && run < storeMs.size(); ++run) {
        firstWith.append(with.at(run).firstFrameMs);
        // What each mark spent besides its store.
        beside.append(with.at(run).firstFrameMs - storeMs.at(run));
    }
    // Growth is the median of marks less their stores minus the median without: 3.4 ms against 3.1
    // ms gives 0.3 ms, inside the 0.5 ms bound.
    const double growth = median(beside) - median(firstWithout);
    addRow(QStringLiteral("%1: Mark to the first frame, without / with its numbers stored before it (job file of %2 bytes)")
               .arg(name).arg(QFileInfo(path).size()),
           QStringLiteral("%1 / %2 ms median of %3; the store %4 ms median, %5 ms worst; each mark less its store %6 ms")
               .arg(median(firstWithout), 0, 'f', 2).arg(median(firstWith), 0, 'f', 2).arg(firstWith.size())
               .arg(median(storeMs), 0, 'f', 2).arg(*std::max_element(storeMs.begin(), storeMs.end()), 0, 'f', 2)
               .arg(median(beside), 0, 'f', 2),
           QStringLiteral("grows by no more than the store (each mark less its store within 0.5 ms of the mark without)"),
           growth <= 0.5);
}

// The store of a job's numbers beside the disk's floor for an atomic
// rewrite of the same file, measured in turn in one run.
void floorRow(const QString &name, MkShapeManager *document)
{
    // MK_BENCH_STORE_FOLDER: where job files are kept, when not on the
    // temporary folder's disk.
    QTemporaryDir folder(qEnvironmentVariable("MK_BENCH_STORE_FOLDER", QDir::tempPath())
                         + QStringLiteral("/z540-store-XXXXXX"));
    MkStoreFloorBench::Result result;
    QString error;
    // Twenty-one runs each of the floor and the store, in a temporary folder that is removed when
    // folder goes out of scope.
    if (!folder.isValid() || !MkStoreFloorBench::measure(document, folder.path(), 21, &result, &error)) {
        std::fprintf(stderr, "store beside the floor: %s\n", qPrintable(error));
        return;
    }
    // Takes a pointer to a member of Parts and gives the median of that member over every run's
    // parts.
    const auto partMedian = [&result](double MkStoreFloorBench::Result::Parts::*part) {
        QVector<double> values;
        for (const MkStoreFloorBench::Result::Parts &parts : qAsConst(result.parts))
            values.append(parts.*part);
        return median(values);
    };
    const double floor = median(result.floorMs);
    const double store = median(result.storeMs);
    // A floor of 4 ms and a store of 5 ms give 1.25, within the 1.5 bound.
    const double ratio = store / floor;
    addRow(QStringLiteral("%1: the store of its numbers beside an atomic rewrite of its job file (%2 bytes)")
               .arg(name).arg(result.fileBytes),
           QStringLiteral("floor %1 ms median / store %2 ms median, %3 ms worst of %4: %5 x; the store's parts: "
                          "prepare %6 ms, perform %7 ms, take %8 ms")
               .arg(floor, 0, 'f', 2).arg(store, 0, 'f', 2)
               .arg(*std::max_element(result.storeMs.begin(), result.storeMs.end()), 0, 'f', 2)
               .arg(result.storeMs.size()).arg(ratio, 0, 'f', 2)
               .arg(partMedian(&MkStoreFloorBench::Result::Parts::prepareMs), 0, 'f', 2)
               .arg(partMedian(&MkStoreFloorBench::Result::Parts::performMs), 0, 'f', 2)
               .arg(partMedian(&MkStoreFloorBench::Result::Parts::takeMs), 0, 'f', 3),
           QStringLiteral("<= 1.5 x the floor"), ratio <= 1.5);
}

// The store as the main window runs it, for each login: Mark to the first point
// frame of the counting job less that of its plain copy, beside the disk's
// floor.
void windowRow(const QString &name, MkShapeManager *document)
{
    // Both logins run, each in a temporary folder of its own; a failure skips only that login's
    // row.
    for (const MkStoreFloorBench::Login login :
         {MkStoreFloorBench::Login::AllRights, MkStoreFloorBench::Login::WithoutSaveFile}) {
        QTemporaryDir folder(qEnvironmentVariable("MK_BENCH_STORE_FOLDER", QDir::tempPath())
                             + QStringLiteral("/z540-window-XXXXXX"));
        MkStoreFloorBench::WindowResult result;
        QString error;
        if (!folder.isValid()
            || !MkStoreFloorBench::inMainWindow(document, folder.path(), 21, login, &result, &error)) {
            std::fprintf(stderr, "store in the main window: %s\n", qPrintable(error));
            continue;
        }
        const double floor = median(result.floorMs);
        const double counting = median(result.countingMs);
        const double plain = median(result.plainMs);
        // The store's cost is the counting job's median less its plain copy's, as both go from
        // Mark to the first point frame the same way.
        const double store = counting - plain;
        const QString account = login == MkStoreFloorBench::Login::AllRights ? QStringLiteral("every right")
                                                                             : QStringLiteral("without Save File");
        // Met when the store is at most 1.5 times the floor: a 4 ms floor allows 6 ms.
        addRow(QStringLiteral("%1: the store in the main window, logged in %2, Mark to the first point frame of the counting job less its plain copy's, beside an atomic rewrite of its job file (%3 bytes)")
                   .arg(name, account).arg(result.fileBytes),
               QStringLiteral("counting %1 ms / plain %2 ms median of %3: %4 ms; floor %5 ms median: %6 x")
                   .arg(counting, 0, 'f', 2).arg(plain, 0, 'f', 2).arg(result.countingMs.size())
                   .arg(store, 0, 'f', 2).arg(floor, 0, 'f', 2).arg(store / floor, 0, 'f', 2),
               QStringLiteral("<= 1.5 x the floor"), store <= 1.5 * floor);
    }
}

void printTable()
{
    // A Markdown table of every row, after the per-row lines printed along the way.
    std::printf("\n| measure | figure | target | met |\n| --- | --- | --- | --- |\n");
    for (const Row &row : qAsConst(s_rows))
        std::printf("| %s | %s | %s | %s |\n", qPrintable(row.what), qPrintable(row.figure), qPrintable(row.target),
                    row.met ? "yes" : "no");
}

// The job's items copies times over, each copy moved a little, in a
// document of its own; keep picks the items taken (all when null).
std::unique_ptr<MkShapeManager> copiedJob(MkShapeManager *job, int copies,
                                          const std::function<bool(MkAbstractGraphicsItem *)> &keep = nullptr)
{
    // The job is written once into bytes and every copy is loaded from those same bytes.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        job->save(out);
    }
    auto document = std::make_unique<MkShapeManager>();
    // scene()->items() also returns the items of earlier loads; placed keeps those from being
    // moved or filtered again.
    QSet<QGraphicsItem *> placed;
    for (int copy = 0; copy < copies; ++copy) {
        QDataStream in(bytes);
        document->load(in);
        const QList<QGraphicsItem *> items = document->scene()->items();
        for (QGraphicsItem *item : items) {
            // Items that are not MkAbstractGraphicsItem are passed over, neither moved nor
            // filtered.
            auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
            if (!graphicsItem || placed.contains(item))
                continue;
            if (keep && !keep(graphicsItem)) {
                // An item keep refuses is taken out of the scene and deleted before it can be
                // moved.
                document->scene()->removeItem(item);
                delete item;
                continue;
            }
            // Copy n moves by 0.7 n and 0.5 n, so copy 0 stays where it is and copy 3 moves by 2.1
            // and 1.5.
            item->moveBy(copy * 0.7, copy * 0.5);
            placed.insert(item);
        }
    }
    return document;
}

// The label, selected, in a document of its own over rectangles and
// pictures of side x side grey noise.
std::unique_ptr<MkShapeManager> labelAmong(MkShapeManager *label, int rectangles, int pictures = 0, int side = 0)
{
    // Every item of the label's copy is selected before the rectangles load, so they alone stay
    // unselected.
    std::unique_ptr<MkShapeManager> document = copiedJob(label, 1);
    for (QGraphicsItem *item : document->scene()->items())
        item->setSelected(true);
    QDataStream in(rectangleStream(rectangles));
    document->load(in);
    if (pictures > 0) {
        QImage noise(side, side, QImage::Format_Grayscale8);
        // A fixed seed, so every run draws the same noise and the pictures weigh the same.
        QRandomGenerator random(51);
        for (int y = 0; y < noise.height(); ++y) {
            uchar *line = noise.scanLine(y);
            for (int x = 0; x < noise.width(); ++x)
                line[x] = uchar(random.bounded(256));
        }
        // One picture is made and set on the factory before each addShape; the pictures are 50 x
        // 50, placed 60 apart along the top.
        const MkPixmapPicture picture = MkPixmapPicture::fromImage(noise, 0);
        for (int i = 0; i < pictures; ++i) {
            MkPixmapFactory::getInstance()->setPicture(picture);
            document->addShape(ShapeType::Pixmap, QRectF(i * 60, 0, 50, 50));
        }
    }
    return document;
}

void sortRows(MkShapeManager *job)
{
    QStringList figures;
    double largest = -1;
    int objects = 0;
    // One, four and sixteen copies of the job, each sorted seven times, with the median kept.
    for (int copies : {1, 4, 16}) {
        std::unique_ptr<MkShapeManager> document = copiedJob(job, copies);
        const MkMarkGraph graph = document->getShapeLines();
        QVector<double> ms;
        for (int run = 0; run < 7; ++run) {
            // Each run sorts a detached copy, so graph stays unsorted for the next run.
            MkMarkGraph sorted = graph;
            sorted.objects.detach();
            const Clock::time_point start = Clock::now();
            MkPointSort::getInstance()->markGraphSort(sorted);
            ms.append(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        figures << QStringLiteral("%1 ms for %2").arg(median(ms), 0, 'f', 2).arg(graph.objects.size());
        // After the loop largest and objects hold the 16-copy figures, and only those decide
        // whether the row is met.
        largest = median(ms);
        objects = graph.objects.size();
    }
    addRow(QStringLiteral("point sort, left to right, the reference job 1, 4 and 16 times over"),
           figures.join(QStringLiteral(" / ")), QStringLiteral("<= 10 ms for %1 objects").arg(objects), largest <= 10);
}

void sendRows(const QString &name, MkShapeManager *document, const QString &folder, int limitMs)
{
    // With the pause of 2 ms first, then none, each a separate whole mark.
    for (int pause : {2, 0}) {
        MkTickToWire::Sending sending;
        QString error;
        // With the factory pause the reference job sends for minutes: its
        // rate is taken over the first limitMs.
        if (!MkTickToWire::sendWhole(document, folder, pause, limitMs, &sending, &error)) {
            std::fprintf(stderr, "sending: %s\n", qPrintable(error));
            continue;
        }
        // Points over the time from the request to the last frame: 200,000 points over 2 s is
        // 100,000 points/s.
        const double rate = sending.points / sending.seconds;
        QString figure = QStringLiteral("%1 points/s, %2 frames/s; %3 s to the last frame for %4 s of marking")
                                 .arg(rate, 0, 'f', 0).arg(sending.frames / sending.seconds, 0, 'f', 0)
                                 .arg(sending.seconds, 0, 'f', 2).arg(sending.points * SecondsPerPoint, 0, 'f', 2);
        // Stopped at the time limit: the figure shows the rate over that time and how many seconds
        // of marking were sent.
        if (!sending.whole)
            figure = QStringLiteral("%1 points/s, %2 frames/s over the first %3 s (%4 of the job sent)")
                             .arg(rate, 0, 'f', 0).arg(sending.frames / sending.seconds, 0, 'f', 0)
                             .arg(sending.seconds, 0, 'f', 1).arg(sending.points * SecondsPerPoint, 0, 'f', 1);
        figure += QStringLiteral("; link CPU %1 us per frame").arg(sending.linkCpuUs, 0, 'f', 1);
        if (pause == 0)
            addRow(QStringLiteral("%1: the link's rate with no pause after each frame").arg(name), figure,
                   QStringLiteral(">= 100000 points/s, <= 20 us CPU per frame"),
                   rate >= 100000 && sending.linkCpuUs <= 20);
        else
            addRow(QStringLiteral("%1: the link's rate with the factory pause of 2 ms after each frame").arg(name), figure,
                   QStringLiteral("(the controller marks 100000 points/s)"), true);
        // Needs at least two frames, as only the gaps between frames hold a pause.
        if (pause > 0 && sending.frames > 1) {
            // Each frame but the last is followed by one pause, and nothing more.
            const double pauses = (sending.frames - 1) * pause / 1000.0;
            // Frames over pauses as a percentage: 2.05 s of frames against 2.0 s of pauses is 2.5
            // % above, inside 3 %.
            const double above = (sending.framesSeconds / pauses - 1) * 100;
            addRow(QStringLiteral("%1: the link's send time against frames x pause (2 ms)").arg(name),
                   QStringLiteral("%1 s for %2 frames: %3 s of pauses, %4 % above").arg(sending.framesSeconds, 0, 'f', 3)
                           .arg(sending.frames).arg(pauses, 0, 'f', 3).arg(above, 0, 'f', 1),
                   QStringLiteral("<= 3 % above"), above <= 3);
        }
    }
}

// Marking time of a job: every point it sends, dwells included, at 10 us.
double markingSeconds(MkShapeManager *document, double curveTolerance)
{
    MkAbstractMarkDevice device;
    device.setShapeManager(document);
    // The tolerance holds only for this build and is set back to 0 after it, so later graphs of
    // the document are not built with it.
    document->setCurveTolerance(curveTolerance);
    MkMarkGraph graph = document->getShapeLines();
    device.buildGraph(&graph);
    document->setCurveTolerance(0);
    // Each built point counts 10 us, so 123,000 points give 1.23 s.
    return device.pointsBuilt() * SecondsPerPoint;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the environment already names a platform, so the bench needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Debug, info and warning messages are switched off so that only the bench's own output
    // appears.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    // Child modes are handled before item types are registered; --source-flood needs two more
    // arguments, a name and a port.
    if (argc > 3 && qstrcmp(argv[1], "--source-flood") == 0)
        return MkSourceFloodBench::child(app, QString::fromLocal8Bit(argv[2]), quint16(QByteArray(argv[3]).toUInt()));
    if (argc > 1 && qstrcmp(argv[1], "--window-store") == 0)
        return MkStoreFloorBench::windowChild(app, app.arguments().mid(2));
    registerProgramItemTypes();
    // --memory comes after registration, since the child builds the reference job itself.
    if (argc > 2 && qstrcmp(argv[1], "--memory") == 0)
        return memoryRun(quint16(QByteArray(argv[2]).toUInt()));

    // The memory run goes first, while this process is small: Linux hands
    // a child the peak of its parent at the fork.
    const QString only = qEnvironmentVariable("MK_BENCH_PART");
    // An empty MK_BENCH_PART picks every part; otherwise only the part with that exact name.
    auto part = [&only](const char *name) { return only.isEmpty() || only == QLatin1String(name); };
    QByteArray memoryReport;
    if (part("memory")) {
        // The controller runs here, not in the child: what it buffers of
        // what it receives is not the program's memory. It answers at once
        // and keeps nothing.
        QThread controllerThread;
        auto *controller = new MkFakeController;
        controller->setMarkDuration(1);
        controller->moveToThread(&controllerThread);
        controllerThread.start();
        quint16 port = 0;
        // listen runs on the controller's thread while this thread blocks until it returns; port
        // stays 0 when listening fails.
        QMetaObject::invokeMethod(controller, [&]() { port = controller->listen() ? controller->port() : 0; },
                                  Qt::BlockingQueuedConnection);
        int payloads = 0;
        // A direct connection, so the lambda runs on the controller's thread; every 256th payload
        // clears its records.
        QObject::connect(controller, &MkFakeController::payloadReceived, controller,
                         [&payloads, controller](const QByteArray &) {
                             if (++payloads % 256 == 0)
                                 controller->clearRecords();
                         },
                         Qt::DirectConnection);
        QProcess child;
        // The child is this same program, started with --memory and the port.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), QString::number(port)});
        // Waits up to 300 s for the child; its last line of output is taken whatever the outcome.
        child.waitForFinished(300000);
        // Only the last line is kept; a missing "memory " prefix prints the child's errors, and
        // the memory row is later left out.
        memoryReport = child.readAllStandardOutput().trimmed().split('\n').last();
        if (!memoryReport.startsWith("memory "))
            std::fprintf(stderr, "memory run failed: %s\n", child.readAllStandardError().constData());
        // Deleted on its own thread, blocking, before that thread is told to quit and joined.
        QMetaObject::invokeMethod(controller, [controller]() { delete controller; }, Qt::BlockingQueuedConnection);
        controllerThread.quit();
        controllerThread.wait();
    }

    MkReferenceJob job;
    if (!job.build()) {
        std::fprintf(stderr, "reference job: %s\n", qPrintable(job.errorString()));
        return 1;
    }
    s_job = &job;

    // The device sorts left to right unless the fly record says otherwise.
    MkAbstractMarkDevice device;
    device.setShapeManager(job.document());
    // Graph, points and paths are built once here; the stages, the packing loop and the printed
    // summary read these globals.
    s_graph = job.document()->getShapeLines();
    device.buildGraph(&s_graph);
    s_points = device.pointsBuilt();
    s_paths = device.getBuildingList();
    const QRectF bounds = s_graph.bounds;
    std::printf("reference job: %d objects, %llu points, %.1f s of marking at 10 us per point;"
                " bounds %.0f, %.0f to %.0f, %.0f mark units; %d cores\n",
                s_graph.objects.size(), static_cast<unsigned long long>(s_points), s_points * SecondsPerPoint,
                bounds.left(), bounds.top(), bounds.right(), bounds.bottom(), QThread::idealThreadCount());
    std::fflush(stdout);
    if (qEnvironmentVariableIsSet("MK_BENCH_OBJECTS")) {
        // With MK_BENCH_OBJECTS set, one line per mark object: pen, bounds, outline count and fill
        // line count.
        for (const MkMarkObject &object : s_graph.objects)
            std::printf("pen %d: %.0f %.0f %.0f x %.0f, %d outlines, %d fill lines\n", object.penId,
                        object.bounds.x(), object.bounds.y(), object.bounds.width(), object.bounds.height(),
                        object.outline.size(), object.fillLines.size());
    }

    // MK_BENCH_PART picks one part of the table (chain, sort, tick, store,
    // window, label, memory, curves, link, journal, flood, editor, documents) and
    // skips the stages.
    benchmark::Initialize(&argc, argv);
    // Initialize takes the library's own flags out of argv; any argument left over ends the run
    // with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The library's stages run only when no part is picked.
    if (only.isEmpty())
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nfigures:\n");
    if (part("chain")) {
        // Wall time and this process's CPU time of each run: on a busy
        // machine the two part.
        QVector<double> chain, chainCpu, packing, packingCpu;
        // Pages first touched by each stage (mark graph, paths, packing) of
        // one mark.
        struct Faults
        {
            long graph = 0;
            long paths = 0;
            long packing = 0;
            long total() const { return graph + paths + packing; }
        };
        QVector<Faults> faults;
        // One device marks every run, as on the machine: the first mark
        // (not counted) warms the buffers that the repeat marks write over.
        MkAbstractMarkDevice chainDevice;
        // Eight marks on one device; the first counts for faults but not for times.
        for (int i = 0; i < 8; ++i) {
            touchAll(job.document());
            Faults fault;
            const Clock::time_point start = Clock::now();
            const double cpu = processCpuSeconds();
            // Faults are read before and after each stage, so each field counts that stage alone.
            long before = minorFaults();
            MkMarkGraph graph = job.document()->getShapeLines();
            fault.graph = minorFaults() - before;
            before = minorFaults();
            chainDevice.buildGraph(&graph);
            fault.paths = minorFaults() - before;
            before = minorFaults();
            benchmark::DoNotOptimize(packAll(chainDevice.getBuildingList(), chainDevice));
            fault.packing = minorFaults() - before;
            faults.append(fault);
            // The first mark's faults are already appended, so faults holds eight entries while
            // chain and chainCpu hold seven.
            if (i == 0)
                continue;
            chainCpu.append(processCpuSeconds() - cpu);
            chain.append(std::chrono::duration<double>(Clock::now() - start).count());
        }
        // Fifteen packings of the paths built in main, with main's device; wall and CPU time are
        // kept apart.
        for (int i = 0; i < 15; ++i) {
            const Clock::time_point start = Clock::now();
            const double cpu = processCpuSeconds();
            benchmark::DoNotOptimize(packAll(s_paths, device));
            packingCpu.append(processCpuSeconds() - cpu);
            packing.append(std::chrono::duration<double>(Clock::now() - start).count());
        }
        // The repeat mark with the most faults in all; begin() + 1 leaves out the first mark.
        const Faults worst = *std::max_element(faults.begin() + 1, faults.end(), [](const Faults &a, const Faults &b) {
            return a.total() < b.total();
        });
        // The pages the job's points fill in the paths.
        const long pathPages = long(s_points * sizeof(QPoint) / 4096);
        // Met when the worst total times 20 is at most pathPages, that is within 5 %: 3,906 pages
        // allow 195 faults.
        addRow(QStringLiteral("reference job: pages first touched by a repeat mark, graph / paths / packing (worst of %1)").arg(faults.size() - 1),
               QStringLiteral("%1 / %2 / %3 (the first mark: %4 / %5 / %6; the paths fill %7)").arg(worst.graph).arg(worst.paths)
                       .arg(worst.packing).arg(faults.first().graph).arg(faults.first().paths).arg(faults.first().packing)
                       .arg(pathPages),
               QStringLiteral("<= 5 % of the pages the paths fill"), worst.total() * 20 <= pathPages);
        const double marking = s_points * SecondsPerPoint;
        // Marking time over the median CPU time of a repeat chain; the wall-time ratio is shown
        // but does not decide.
        addRow(QStringLiteral("reference job: whole chain (graph, paths, packing), marking time / CPU time"),
               QStringLiteral("%1 (%2 ms CPU; by wall time %3)").arg(marking / median(chainCpu), 0, 'f', 0)
                       .arg(median(chainCpu) * 1000, 0, 'f', 1).arg(marking / median(chain), 0, 'f', 0),
               QStringLiteral(">= 1000"), marking / median(chainCpu) >= 1000);
        // Points packed per CPU second, in millions; 500 million is needed.
        addRow(QStringLiteral("point packing"),
               QStringLiteral("%1 million points/s of CPU time (by wall time %2)").arg(s_points / median(packingCpu) / 1e6, 0, 'f', 0)
                       .arg(s_points / median(packing) / 1e6, 0, 'f', 0),
               QStringLiteral(">= 500 million/s"), s_points / median(packingCpu) >= 500e6);
    }

    if (part("sort"))
        sortRows(job.document());
    if (part("tick")) {
        // The reference job must reach its first point packet within 10 ms.
        tickRows(QStringLiteral("reference job"), job.document(), job.programFolder(), 10);
        // Sixteen times the whole job would pass the point cap: the
        // copies leave out the cross-hatched square.
        std::unique_ptr<MkShapeManager> large = copiedJob(job.document(), 16, [](MkAbstractGraphicsItem *item) {
            return item->getShapeType() != ShapeType::Rect;
        });
        tickRows(QStringLiteral("reference job 16 times over without its square (%1 objects)").arg(large->getShapeList().size()),
                 large.get(), job.programFolder(), 10);
    }
    // The job's ellipses alone, built whatever part is picked, since both the curves and link
    // parts use it.
    std::unique_ptr<MkShapeManager> ellipses = copiedJob(job.document(), 1, [](MkAbstractGraphicsItem *item) {
        return item->getShapeType() == ShapeType::Ellipse;
    });
    if (part("curves")) {
        MkAbstractMarkDevice ellipseDevice;
        ellipseDevice.setShapeManager(ellipses.get());
        // Marking time with curves flattened at tolerance 0, shown beside the time at the device's
        // own tolerance, which alone is checked.
        const double fine = markingSeconds(ellipses.get(), 0);
        const double forStep = markingSeconds(ellipses.get(), ellipseDevice.curveTolerance());
        addRow(QStringLiteral("500 ellipses of 2 x 1.5 mm at 2000 mm/s: marking time (points sent, dwells included)"),
               QStringLiteral("%1 s (flattened to 4 um as before: %2 s; with the canvas's polygons, before the fine curves: 1.23 s)").arg(forStep, 0, 'f', 2)
                       .arg(fine, 0, 'f', 2),
               QStringLiteral("<= 1.23 s"), forStep <= 1.23);
    }
    if (part("link")) {
        // The reference job is given 20 s and the ellipses 90 s before a mark is stopped.
        sendRows(QStringLiteral("reference job"), job.document(), job.programFolder(), 20000);
        sendRows(QStringLiteral("500 ellipses"), ellipses.get(), job.programFolder(), 90000);
        MkLinkFloodBench::Gaps gaps;
        QString error;
        // 5,000 point packets with a pause of 2 ms after each frame.
        if (MkLinkFloodBench::gaps(job.programFolder(), 5000, 2, &gaps, &error)) {
            // Send time against pauses as a percentage, as in sendRows: 10.2 s for 10 s of pauses
            // is 2 % above.
            const double above = (gaps.sendSeconds / gaps.pausesSeconds - 1) * 100;
            addRow(QStringLiteral("link, 5,000 point packets with the factory pause of 2 ms: closest two frames at the controller (system receive times), send time against frames x pause"),
                   QStringLiteral("%1 ms apart (%2 pairs read late, not measured); %3 s for %4 s of pauses, %5 % above")
                           .arg(gaps.closestMs, 0, 'f', 3).arg(gaps.merged)
                           .arg(gaps.sendSeconds, 0, 'f', 3).arg(gaps.pausesSeconds, 0, 'f', 3).arg(above, 0, 'f', 1),
                   QStringLiteral(">= 2 ms apart, <= 3 % above"), gaps.closestMs >= 2 && above <= 3);
        } else {
            std::fprintf(stderr, "gaps: %s\n", qPrintable(error));
        }
    }
    if (part("journal")) {
        // The program folder's disk: the journal lives there.
        MkValueJournalBench::Result journal;
        QString error;
        // Five seconds of answers each way, in the program folder whose disk holds the journal.
        if (MkValueJournalBench::run(job.programFolder(), 5, &journal, &error)) {
            addRow(QStringLiteral("device values kept on the disk before their \"ok\": values a second a device that "
                                  "waits for each \"ok\" is answered, with the journal / without; a 12 KB job file "
                                  "replaced, with the journal's marker / without (median of 21)"),
                   QStringLiteral("%1 / %2 a second; %3 ms / %4 ms")
                       .arg(journal.answeredPerSecond, 0, 'f', 0).arg(journal.answeredPerSecondWithout, 0, 'f', 0)
                       .arg(journal.storeMarkedMs, 0, 'f', 1).arg(journal.storeMs, 0, 'f', 1),
                   QStringLiteral(">= 1000 a second"), journal.answeredPerSecond >= 1000);
        } else {
            std::fprintf(stderr, "journal: %s\n", qPrintable(error));
        }
    }
    if (part("flood")) {
        MkLinkFloodBench::Flood flood;
        QString error;
        if (MkLinkFloodBench::flood(job.programFolder(), 10, &flood, &error)) {
            // Log growth scaled to a minute: 10,240 bytes over 10 s is 10 KB times 6, 60 KB a
            // minute.
            const double logPerMinute = flood.logBytes / 1024.0 * 60 / flood.seconds;
            addRow(QStringLiteral("link, %1 s of cut-short mark-done replies at full rate (%2 MB): memory rise / log growth / longest GUI-thread gap")
                           .arg(flood.seconds, 0, 'f', 1).arg(flood.floodedMb, 0, 'f', 0),
                   QStringLiteral("%1 MB / %2 bytes (%3 KB a minute) / %4 ms; dropped and connected again %5 times")
                           .arg(flood.memoryRiseMb, 0, 'f', 1).arg(flood.logBytes).arg(logPerMinute, 0, 'f', 1)
                           .arg(flood.longestBeatMs, 0, 'f', 0).arg(flood.drops),
                   QStringLiteral("<= 20 MB / < 100 KB a minute"), flood.memoryRiseMb <= 20 && logPerMinute < 100);
        } else {
            std::fprintf(stderr, "flood: %s\n", qPrintable(error));
        }
        MkSourceFloodBench::Result sources;
        // Ten seconds of frames from peers into the source; the row is met only with a clean end
        // and a flooded mark time of 0 or more.
        if (MkSourceFloodBench::run(10, &sources, &error)) {
            const double logPerMinute = sources.logBytes / 1024.0 * 60 / sources.seconds;
            addRow(QStringLiteral("variable text, %1 s of frames from 8 peers at full rate into a TCP-server source (%2 MB): memory rise / log growth / longest GUI-thread gap / SIGTERM to the end / one-item mark, quiet and flooded / job file")
                           .arg(sources.seconds, 0, 'f', 1).arg(sources.floodedMb, 0, 'f', 0),
                   QStringLiteral("%1 MB / %2 bytes (%3 KB a minute) / %4 ms / %5 ms%6 / %7 ms, %8 ms / %9 to %10 bytes")
                           .arg(sources.memoryRiseMb, 0, 'f', 1).arg(sources.logBytes).arg(logPerMinute, 0, 'f', 1)
                           .arg(sources.longestStallMs, 0, 'f', 0).arg(sources.sigtermMs, 0, 'f', 0)
                           .arg(sources.ended ? QString() : QStringLiteral(" (not a clean end)"))
                           .arg(sources.markQuietMs, 0, 'f', 0).arg(sources.markFloodMs, 0, 'f', 0)
                           .arg(sources.jobBytes).arg(sources.jobBytesAfter),
                   QStringLiteral("<= 20 MB / < 100 KB a minute / <= 500 ms / < 2 s"),
                   sources.memoryRiseMb <= 20 && logPerMinute < 100 && sources.longestStallMs <= 500
                           && sources.sigtermMs < 2000 && sources.ended && sources.markFloodMs >= 0);
        } else {
            std::fprintf(stderr, "source flood: %s\n", qPrintable(error));
        }
    }

    MkProductionLabel label;
    if (!label.build()) {
        std::fprintf(stderr, "production label: %s\n", qPrintable(label.errorString()));
        return 1;
    }
    // The production label is held to 2 ms, not the reference job's 10.
    if (part("tick"))
        tickRows(QStringLiteral("production label"), label.document(), label.programFolder(), 2);
    // MK_BENCH_PART=window: the store beside the floor and in the main
    // window only.
    if (part("store") || only == QLatin1String("window")) {
        // Built once: storeRows uses it first, then the "10000" rows take it over.
        std::unique_ptr<MkShapeManager> large = labelAmong(label.document(), 10000);
        if (part("store")) {
            storeRows(QStringLiteral("production label"), label.document(), label.programFolder());
            // The label marked alone in a large job file: the store writes the whole file.
            storeRows(QStringLiteral("production label selected among 10,000 rectangles"), large.get(),
                      label.programFolder());
        }
        // The store beside the disk's floor, from a label to the largest job
        // the bounds allow, of rectangles and of pictures (two of 3,200 x
        // 3,200 grey pixels, 10 MB of PNG each), each beside the store in
        // the main window.
        // MK_BENCH_JOB=label|10000|86000|pictures: one job alone.
        const QString job = qEnvironmentVariable("MK_BENCH_JOB");
        // rows returns at once when MK_BENCH_JOB names another key; a null make uses the label's
        // own document.
        const auto rows = [&label, &job](const char *key, const QString &name,
                                         const std::function<std::unique_ptr<MkShapeManager>()> &make) {
            if (!job.isEmpty() && job != QLatin1String(key))
                return;
            const std::unique_ptr<MkShapeManager> made = make ? make() : nullptr;
            MkShapeManager *document = made ? made.get() : label.document();
            floorRow(name, document);
            windowRow(name, document);
        };
        rows("label", QStringLiteral("production label"), nullptr);
        // The lambda moves large out, so that document lives only in made and is freed when rows
        // returns; large.reset then finds it empty.
        rows("10000", QStringLiteral("production label among 10,000 rectangles"),
             [&large] { return std::move(large); });
        large.reset();
        rows("86000", QStringLiteral("production label among 86,000 rectangles"),
             [&label] { return labelAmong(label.document(), 86000); });
        rows("pictures", QStringLiteral("production label, 500 rectangles and two pictures"),
             [&label] { return labelAmong(label.document(), 500, 2, 3200); });
    }
    if (part("label")) {
        // What one repeat mark costs: the texts advance, the graph is
        // rebuilt, the paths built and packed.
        MkAbstractMarkDevice labelDevice;
        labelDevice.setShapeManager(label.document());
        QVector<double> cpu;
        quint64 points = 0;
        for (int i = 0; i < 21; ++i) {
            // Process CPU around one repeat mark: the texts advance, then graph, paths and
            // packing.
            const double start = processCpuSeconds();
            for (MkShapeBase *shape : label.document()->getShapeList()) {
                if (auto *text = dynamic_cast<MkTextShapeBase *>(shape))
                    text->fromVariantTextUpdateText();
            }
            MkMarkGraph graph = label.document()->getShapeLines();
            labelDevice.buildGraph(&graph);
            benchmark::DoNotOptimize(packAll(labelDevice.getBuildingList(), labelDevice));
            cpu.append(processCpuSeconds() - start);
            // Points of the last run, used for the marking time the CPU is measured against.
            points = labelDevice.pointsBuilt();
        }
        // CPU as a percentage of marking time: 2 ms of CPU for 400 ms of marking is 0.5 %.
        const double share = median(cpu) / (points * SecondsPerPoint) * 100;
        addRow(QStringLiteral("production label: CPU of one repeat mark / its marking time"),
               QStringLiteral("%1 % (%2 ms for %3 ms of marking)").arg(share, 0, 'f', 2).arg(median(cpu) * 1000, 0, 'f', 2)
                       .arg(points * SecondsPerPoint * 1000, 0, 'f', 0),
               QStringLiteral("<= 1 %"), share <= 1);
    }

    if (part("memory")) {
        const QList<QByteArray> fields = memoryReport.split(' ');
        // A missing or malformed report from the child adds no row.
        if (fields.size() == 4 && fields.first() == "memory") {
            const double resting = fields.at(1).toDouble() / 1024;
            const double peak = fields.at(2).toDouble() / 1024;
            // Points at 4 bytes each in MB: 1,048,576 points give 4 MB.
            const double packed = fields.at(3).toDouble() * 4 / (1024 * 1024);
            // Met when the rise above the resting size is at most twice the packed points: 4 MB
            // packed allows 8 MB.
            addRow(QStringLiteral("reference job: peak resident memory while marking (getrusage)"),
                   QStringLiteral("%1 MB = resting %2 MB + %3 MB").arg(peak, 0, 'f', 0).arg(resting, 0, 'f', 0).arg(peak - resting, 0, 'f', 0),
                   QStringLiteral("<= resting + 2 x %1 MB of packed points").arg(packed, 0, 'f', 0),
                   peak - resting <= 2 * packed);
        }
    }

    if (part("curves")) {
        // The points the controller receives, after the pen's step grid.
        const QVector<double> speeds{500, 2000, 5000};
        auto sentRow = [](const QString &what, const MkCurveDeviation::Result &result) {
            QStringList figures, steps, vertices;
            // An empty result is never met; each speed's farthest point must be 0 or more and
            // within its step.
            bool met = !result.sent.isEmpty();
            for (const MkCurveDeviation::Sent &sent : result.sent) {
                figures << QString::number(sent.farthestUm, 'f', 1);
                steps << QString::number(sent.stepUm, 'f', 0);
                vertices << QString::number(sent.vertices);
                met = met && sent.farthestUm >= 0 && sent.farthestUm <= sent.stepUm;
            }
            addRow(QStringLiteral("%1: farthest sent point from the curve at 500 / 2000 / 5000 mm/s").arg(what),
                   QStringLiteral("%1 um (steps %2 um; %3 vertices; before the step grid, flattened to 4 um: %4 um, %5 vertices)")
                           .arg(figures.join(QStringLiteral(" / ")), steps.join(QStringLiteral(" / ")),
                                vertices.join(QStringLiteral(" / ")))
                           .arg(result.mark, 0, 'f', 1).arg(result.vertices),
                   QStringLiteral("<= 1 step"), met);
        };
        // Ellipses 1, 10 and 100 mm wide, each half as tall, at the three speeds.
        for (double width : {1.0, 10.0, 100.0})
            sentRow(QStringLiteral("ellipse %1 x %2 mm").arg(width).arg(width / 2), MkCurveDeviation::ellipse(width, speeds));
        sentRow(QStringLiteral("arc text (TrueType, 10 mm)"), MkCurveDeviation::arcText(speeds));
    }

    if (part("editor")) {
        QTemporaryDir folder;
        MkEditorBench::Result result;
        QString error;
        // Failure prints the error and adds none of the editor's rows.
        if (MkEditorBench::measure(folder.path(), &result, &error)) {
            addRow(QStringLiteral("editor: %1 items (1,000 texts) open").arg(result.items),
                   QStringLiteral("%1 ms").arg(result.openMs, 0, 'f', 0), QStringLiteral("<= 1000 ms"), result.openMs <= 1000);
            addRow(QStringLiteral("editor: repaints with all selected"), QStringLiteral("%1 /s (%2 /s by CPU time)").arg(result.selectAllFps, 0, 'f', 1).arg(result.selectAllCpuFps, 0, 'f', 1),
                   QStringLiteral(">= 30 /s"), result.selectAllFps >= 30);
            addRow(QStringLiteral("editor: repaints while the selection is dragged"),
                   QStringLiteral("%1 /s (%2 /s by CPU time, %3 ms of CPU a frame)").arg(result.dragFps, 0, 'f', 1).arg(result.dragCpuFps, 0, 'f', 1).arg(1000 / result.dragCpuFps, 0, 'f', 1),
                   QStringLiteral(">= 30 /s"), result.dragFps >= 30);
            addRow(QStringLiteral("editor: the drag's press / release, each with its repaint"),
                   QStringLiteral("%1 / %2 ms").arg(result.pressMs, 0, 'f', 0).arg(result.releaseMs, 0, 'f', 0),
                   QStringLiteral("(a repaint of all: %1 ms)").arg(1000 / result.selectAllFps, 0, 'f', 0), true);
            addRow(QStringLiteral("editor: save and reopen"), QStringLiteral("%1 ms").arg(result.roundTripMs, 0, 'f', 0),
                   QStringLiteral("<= 1000 ms"), result.roundTripMs <= 1000);
        } else {
            std::fprintf(stderr, "editor: %s\n", qPrintable(error));
        }
    }

    if (part("documents")) {
        QTemporaryDir folder;
        MkLargeDocumentBench::Result result;
        QString error;
        if (MkLargeDocumentBench::measure(folder.path(), &result, &error)) {
            // Met when the change at 100,000 items takes at most twice that at 100: 3 us at 100
            // allows 6 us.
            addRow(QStringLiteral("object list: a text change at 100 / 100,000 items"),
                   QStringLiteral("%1 / %2 us").arg(result.textChangeUs100, 0, 'f', 1).arg(result.textChangeUs100k, 0, 'f', 1),
                   QStringLiteral("the same (<= 2 x)"), result.textChangeUs100k <= 2 * result.textChangeUs100);
            addRow(QStringLiteral("editor: array copy of 100 x 100 texts (%1 copies)").arg(result.arrayCopies),
                   QStringLiteral("%1 ms").arg(result.arrayCopyMs, 0, 'f', 0),
                   QStringLiteral("<= 1900 ms (before the text column followed edits)"), result.arrayCopyMs <= 1900);
            addRow(QStringLiteral("editor: opening a %1 MB document of %2 items: time, longest GUI stall")
                       .arg(result.documentMegabytes, 0, 'f', 1)
                       .arg(result.documentItems),
                   QStringLiteral("%1 s, %2 ms").arg(result.openMs / 1000, 0, 'f', 1).arg(result.longestStallMs, 0, 'f', 0),
                   QStringLiteral("stall <= 500 ms"), result.longestStallMs <= 500);
            addRow(QStringLiteral("editor: that opening's progress shown, reading, then building"), result.progressSeen,
                   QStringLiteral("each in order to 100"), result.readingInOrder && result.buildingInOrder);
            // Met only when the refusal names the count "220,000 items".
            addRow(QStringLiteral("editor: opening a %1 MB document of 220,000 rectangles").arg(result.refusedMegabytes, 0, 'f', 1),
                   QStringLiteral("refused after %1 ms (longest GUI stall %2 ms): \"%3\"")
                       .arg(result.refusedMs, 0, 'f', 0)
                       .arg(result.refusedStallMs, 0, 'f', 0)
                       .arg(result.refusal),
                   QStringLiteral("refused by its count, no item made"), result.refusal.contains(QLatin1String("220,000 items")));
        } else {
            std::fprintf(stderr, "documents: %s\n", qPrintable(error));
        }
    }

    // The table comes last, whatever parts failed along the way.
    printTable();
    // Returns 0 even when targets are not met; only a failed child run, job or label build, or
    // stray argument returns 1.
    return 0;
}
