// z540-bench: throughput of the marking chain on the reference job.
//
// For each stage (mark graph, point sort, path generation, point packing and
// the whole chain) it reports the points of the job produced per second
// ("points/s") and the ratio of the job's marking time at the controller's
// rate of one point per 10 µs to the time the stage takes ("ratio"); then the
// time from a repeat tick's mark request to the first frame on the wire.
// With MK_BENCH_OBJECTS set it also lists the mark objects of the job.

#include "MkAbstractMarkDevice.h"
#include "MkPointSort.h"
#include "MkReferenceJob.h"
#include "MkSendPenPointPack.h"
#include "MkShapeManager.h"
#include "MkTickToWire.h"

#include <QApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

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
    measure(state, [] {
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
    measure(state, [&] {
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

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));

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
                " bounds %.0f, %.0f to %.0f, %.0f mark units\n",
                s_graph.objects.size(), static_cast<unsigned long long>(s_points), s_points * SecondsPerPoint,
                bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
    std::fflush(stdout);
    if (qEnvironmentVariableIsSet("MK_BENCH_OBJECTS")) {
        for (const MkMarkObject &object : s_graph.objects)
            std::printf("pen %d: %.0f %.0f %.0f x %.0f, %d outlines, %d fill lines\n", object.penId,
                        object.bounds.x(), object.bounds.y(), object.bounds.width(), object.bounds.height(),
                        object.outline.size(), object.fillLines.size());
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    QList<MkTickToWire::Result> results;
    QString error;
    if (!MkTickToWire::measure(job.document(), job.programFolder(), 5, &results, &error)) {
        std::fprintf(stderr, "tick to wire: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("\nrepeat tick to wire (fake controller on loopback, %d runs):\n", results.size());
    for (const MkTickToWire::Result &result : qAsConst(results))
        std::printf("  first frame %.2f ms, first point packet %.2f ms, mark request %.2f ms\n",
                    result.firstFrameMs, result.firstPointsMs, result.requestMs);
    return 0;
}
