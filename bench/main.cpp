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
// the true ones, and the editor with 10,000 items.
// With MK_BENCH_OBJECTS set it also lists the mark objects of the job.

#include "MkAbstractMarkDevice.h"
#include "MkCurveDeviation.h"
#include "MkEditorBench.h"
#include "MkFakeController.h"
#include "MkPointSort.h"
#include "MkProductionLabel.h"
#include "MkReferenceJob.h"
#include "MkSendPenPointPack.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkTestProgramItemTypes.h"
#include "MkTextShapeBase.h"
#include "MkTickToWire.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// Seconds the controller needs per point.
constexpr double SecondsPerPoint = 10e-6;

MkReferenceJob *s_job = nullptr;
MkMarkGraph s_graph;
quint64 s_points = 0;
MkPathRecordList s_paths;

typedef std::chrono::steady_clock Clock;

// Points of the job per second of the stage, and marking time over stage time.
void setRates(benchmark::State &state, Clock::duration spent)
{
    const double seconds = std::chrono::duration<double>(spent).count() / double(state.iterations());
    state.counters["points/s"] = double(s_points) / seconds;
    state.counters["ratio"] = double(s_points) * SecondsPerPoint / seconds;
}

// Every shape of the document as if just edited, so that the next graph is
// built whole, not taken from the graph before.
void touchAll(MkShapeManager *document)
{
    for (MkShapeBase *shape : document->getShapeList())
        shape->setUpdate(1);
}

quint64 packAll(const MkPathRecordList &paths, const MkAbstractMarkDevice &device)
{
    MkSendPenPointPack pack;
    quint64 bytes = 0;
    for (const MkPathRecord &record : paths.records) {
        pack.setStepFactor(device.penSpeedRatio(record.pen));
        for (const QVector<MkPolyline> *lines : {&record.outlineLines, &record.fillLines}) {
            for (const MkPolyline &line : *lines) {
                pack.setPoints(line);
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
    Clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        stage();
        spent += Clock::now() - start;
    }
    setRates(state, spent);
}

template <class Stage>
void measure(benchmark::State &state, Stage stage)
{
    measure(state, [] {}, stage);
}

void BM_MarkGraph(benchmark::State &state)
{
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
        device.buildGraph(&s_graph);
        benchmark::DoNotOptimize(device.pointsBuilt());
    });
}

void BM_PointPacking(benchmark::State &state)
{
    MkAbstractMarkDevice device;
    measure(state, [&] { benchmark::DoNotOptimize(packAll(s_paths, device)); });
}

void BM_WholeChain(benchmark::State &state)
{
    MkAbstractMarkDevice device;
    measure(state, [] { touchAll(s_job->document()); }, [&] {
        MkMarkGraph graph = s_job->document()->getShapeLines();
        device.buildGraph(&graph);
        benchmark::DoNotOptimize(packAll(device.getBuildingList(), device));
    });
}

BENCHMARK(BM_MarkGraph)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PointSort)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PathGeneration)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PointPacking)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WholeChain)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

namespace {

double median(QVector<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One row of the table: what, the figure, the target and whether it is met.
struct Row
{
    QString what;
    QString figure;
    QString target;
    bool met;
};

QList<Row> s_rows;

void addRow(const QString &what, const QString &figure, const QString &target, bool met)
{
    s_rows.append(Row{what, figure, target, met});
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
    job.document()->getShapeLines();
    const long resting = peakKilobytes();
    QString error;
    quint64 points = 0;
    if (!MkTickToWire::markWhole(job.document(), job.programFolder(), port, &points, &error)) {
        std::fprintf(stderr, "memory: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("memory %ld %ld %llu\n", resting, peakKilobytes(), static_cast<unsigned long long>(points));
    return 0;
}

void tickRows(const QString &name, MkShapeManager *document, const QString &folder, double target)
{
    for (int pause : {0, 2}) {
        QList<MkTickToWire::Result> results;
        QString error;
        if (!MkTickToWire::measure(document, folder, pause == 0 ? 9 : 3, pause, &results, &error)) {
            std::fprintf(stderr, "tick to wire: %s\n", qPrintable(error));
            continue;
        }
        QVector<double> first;
        QVector<double> request;
        for (const MkTickToWire::Result &result : qAsConst(results)) {
            first.append(result.firstPointsMs);
            request.append(result.requestMs);
        }
        const double worst = *std::max_element(first.begin(), first.end());
        if (pause == 0)
            addRow(QStringLiteral("%1: repeat tick to first point packet").arg(name),
                   QStringLiteral("%1 ms median, %2 ms worst of %3 (the request itself, graph included: %4 ms)")
                           .arg(median(first), 0, 'f', 2).arg(worst, 0, 'f', 2).arg(first.size()).arg(median(request), 0, 'f', 2),
                   QStringLiteral("<= %1 ms").arg(target), median(first) <= target);
        else
            addRow(QStringLiteral("%1: the same with the factory pause of 2 ms after each frame").arg(name),
                   QStringLiteral("%1 ms median").arg(median(first), 0, 'f', 2),
                   QStringLiteral("(3 pauses come first)"), true);
    }
}

void printTable()
{
    std::printf("\n| measure | figure | target | met |\n| --- | --- | --- | --- |\n");
    for (const Row &row : qAsConst(s_rows))
        std::printf("| %s | %s | %s | %s |\n", qPrintable(row.what), qPrintable(row.figure), qPrintable(row.target),
                    row.met ? "yes" : "no");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    registerProgramItemTypes();
    if (argc > 2 && qstrcmp(argv[1], "--memory") == 0)
        return memoryRun(quint16(QByteArray(argv[2]).toUInt()));

    // The memory run goes first, while this process is small: Linux hands
    // a child the peak of its parent at the fork.
    const QString only = qEnvironmentVariable("MK_BENCH_PART");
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
        QMetaObject::invokeMethod(controller, [&]() { port = controller->listen() ? controller->port() : 0; },
                                  Qt::BlockingQueuedConnection);
        int payloads = 0;
        QObject::connect(controller, &MkFakeController::payloadReceived, controller,
                         [&payloads, controller](const QByteArray &) {
                             if (++payloads % 256 == 0)
                                 controller->clearRecords();
                         },
                         Qt::DirectConnection);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), QString::number(port)});
        child.waitForFinished(300000);
        memoryReport = child.readAllStandardOutput().trimmed().split('\n').last();
        if (!memoryReport.startsWith("memory "))
            std::fprintf(stderr, "memory run failed: %s\n", child.readAllStandardError().constData());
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
        for (const MkMarkObject &object : s_graph.objects)
            std::printf("pen %d: %.0f %.0f %.0f x %.0f, %d outlines, %d fill lines\n", object.penId,
                        object.bounds.x(), object.bounds.y(), object.bounds.width(), object.bounds.height(),
                        object.outline.size(), object.fillLines.size());
    }

    // MK_BENCH_PART picks one part of the table (chain, tick, label, memory,
    // curves, editor) and skips the stages.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (only.isEmpty())
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nfigures:\n");
    if (part("chain")) {
        // Wall time and this process's CPU time of each run: on a busy
        // machine the two part.
        QVector<double> chain, chainCpu, packing, packingCpu;
        for (int i = 0; i < 7; ++i) {
            MkAbstractMarkDevice chainDevice;
            touchAll(job.document());
            const Clock::time_point start = Clock::now();
            const double cpu = processCpuSeconds();
            MkMarkGraph graph = job.document()->getShapeLines();
            chainDevice.buildGraph(&graph);
            benchmark::DoNotOptimize(packAll(chainDevice.getBuildingList(), chainDevice));
            chainCpu.append(processCpuSeconds() - cpu);
            chain.append(std::chrono::duration<double>(Clock::now() - start).count());
        }
        for (int i = 0; i < 15; ++i) {
            const Clock::time_point start = Clock::now();
            const double cpu = processCpuSeconds();
            benchmark::DoNotOptimize(packAll(s_paths, device));
            packingCpu.append(processCpuSeconds() - cpu);
            packing.append(std::chrono::duration<double>(Clock::now() - start).count());
        }
        const double marking = s_points * SecondsPerPoint;
        addRow(QStringLiteral("reference job: whole chain (graph, paths, packing), marking time / CPU time"),
               QStringLiteral("%1 (%2 ms CPU; by wall time %3)").arg(marking / median(chainCpu), 0, 'f', 0)
                       .arg(median(chainCpu) * 1000, 0, 'f', 1).arg(marking / median(chain), 0, 'f', 0),
               QStringLiteral(">= 1000"), marking / median(chainCpu) >= 1000);
        addRow(QStringLiteral("point packing"),
               QStringLiteral("%1 million points/s of CPU time (by wall time %2)").arg(s_points / median(packingCpu) / 1e6, 0, 'f', 0)
                       .arg(s_points / median(packing) / 1e6, 0, 'f', 0),
               QStringLiteral(">= 500 million/s"), s_points / median(packingCpu) >= 500e6);
    }

    if (part("tick"))
        tickRows(QStringLiteral("reference job"), job.document(), job.programFolder(), 10);

    MkProductionLabel label;
    if (!label.build()) {
        std::fprintf(stderr, "production label: %s\n", qPrintable(label.errorString()));
        return 1;
    }
    if (part("tick"))
        tickRows(QStringLiteral("production label"), label.document(), label.programFolder(), 2);
    if (part("label")) {
        // What one repeat mark costs: the texts advance, the graph is
        // rebuilt, the paths built and packed.
        MkAbstractMarkDevice labelDevice;
        labelDevice.setShapeManager(label.document());
        QVector<double> cpu;
        quint64 points = 0;
        for (int i = 0; i < 21; ++i) {
            const double start = processCpuSeconds();
            for (MkShapeBase *shape : label.document()->getShapeList()) {
                if (auto *text = dynamic_cast<MkTextShapeBase *>(shape))
                    text->fromVariantTextUpdateText();
            }
            MkMarkGraph graph = label.document()->getShapeLines();
            labelDevice.buildGraph(&graph);
            benchmark::DoNotOptimize(packAll(labelDevice.getBuildingList(), labelDevice));
            cpu.append(processCpuSeconds() - start);
            points = labelDevice.pointsBuilt();
        }
        const double share = median(cpu) / (points * SecondsPerPoint) * 100;
        addRow(QStringLiteral("production label: CPU of one repeat mark / its marking time"),
               QStringLiteral("%1 % (%2 ms for %3 ms of marking)").arg(share, 0, 'f', 2).arg(median(cpu) * 1000, 0, 'f', 2)
                       .arg(points * SecondsPerPoint * 1000, 0, 'f', 0),
               QStringLiteral("<= 1 %"), share <= 1);
    }

    if (part("memory")) {
        const QList<QByteArray> fields = memoryReport.split(' ');
        if (fields.size() == 4 && fields.first() == "memory") {
            const double resting = fields.at(1).toDouble() / 1024;
            const double peak = fields.at(2).toDouble() / 1024;
            const double packed = fields.at(3).toDouble() * 4 / (1024 * 1024);
            addRow(QStringLiteral("reference job: peak resident memory while marking (getrusage)"),
                   QStringLiteral("%1 MB = resting %2 MB + %3 MB").arg(peak, 0, 'f', 0).arg(resting, 0, 'f', 0).arg(peak - resting, 0, 'f', 0),
                   QStringLiteral("<= resting + 2 x %1 MB of packed points").arg(packed, 0, 'f', 0),
                   peak - resting <= 2 * packed);
        }
    }

    for (double width : {1.0, 10.0, 100.0}) {
        if (!part("curves"))
            break;
        const MkCurveDeviation::Result result = MkCurveDeviation::ellipse(width);
        addRow(QStringLiteral("ellipse %1 x %2 mm: farthest point of the marked outline from the ellipse").arg(width).arg(width / 2),
               QStringLiteral("%1 um (%2 vertices; the canvas's polygon: %3 um)").arg(result.mark, 0, 'f', 2).arg(result.vertices)
                       .arg(result.canvas, 0, 'f', 1),
               QStringLiteral("<= 5 um"), result.mark >= 0 && result.mark <= 5);
    }
    if (part("curves")) {
        const MkCurveDeviation::Result result = MkCurveDeviation::arcText();
        addRow(QStringLiteral("arc text (TrueType, 10 mm): farthest point of the marked outline from the glyphs"),
               QStringLiteral("%1 um (%2 vertices; the canvas's polygon: %3 um)").arg(result.mark, 0, 'f', 2).arg(result.vertices)
                       .arg(result.canvas, 0, 'f', 1),
               QStringLiteral("<= 5 um"), result.mark >= 0 && result.mark <= 5);
    }

    if (part("editor")) {
        QTemporaryDir folder;
        MkEditorBench::Result result;
        QString error;
        if (MkEditorBench::measure(folder.path(), &result, &error)) {
            addRow(QStringLiteral("editor: %1 items (1,000 texts) open").arg(result.items),
                   QStringLiteral("%1 ms").arg(result.openMs, 0, 'f', 0), QStringLiteral("<= 1000 ms"), result.openMs <= 1000);
            addRow(QStringLiteral("editor: repaints with all selected"), QStringLiteral("%1 /s (%2 /s by CPU time)").arg(result.selectAllFps, 0, 'f', 1).arg(result.selectAllCpuFps, 0, 'f', 1),
                   QStringLiteral(">= 30 /s"), result.selectAllFps >= 30);
            addRow(QStringLiteral("editor: repaints while the selection is dragged"),
                   QStringLiteral("%1 /s (%2 /s by CPU time)").arg(result.dragFps, 0, 'f', 1).arg(result.dragCpuFps, 0, 'f', 1), QStringLiteral(">= 30 /s"), result.dragFps >= 30);
            addRow(QStringLiteral("editor: save and reopen"), QStringLiteral("%1 ms").arg(result.roundTripMs, 0, 'f', 0),
                   QStringLiteral("<= 1000 ms"), result.roundTripMs <= 1000);
        } else {
            std::fprintf(stderr, "editor: %s\n", qPrintable(error));
        }
    }

    printTable();
    return 0;
}
