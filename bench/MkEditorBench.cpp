#include "MkEditorBench.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDocumentFile.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkGraphicsView.h"
#include "MkPaintLog.h"
#include "MkReferenceJob.h"
#include "MkShapeManager.h"
#include "MkWidgetEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainterPath>
#include <QTest>

#include <ctime>

namespace {

// MK_BENCH_FRAMES sets the frames of each repaint measure.
int frames(int standard)
{
    const int asked = qEnvironmentVariableIntValue("MK_BENCH_FRAMES");
    return asked > 0 ? asked : standard;
}

constexpr int Items = 10000;

bool writeDocument(const QString &path, QString *error)
{
    MkShapeManager document;
    const ShapeType kinds[] = {ShapeType::Rect, ShapeType::Ellipse, ShapeType::Polygon, ShapeType::Line};
    for (int i = 0; i < Items; ++i) {
        const bool text = i % 10 == 0;
        MkAbstractGraphicsItem *item = document.addShape(text ? ShapeType::Text : kinds[i % 4], QRectF(0, 0, 1.5, 1));
        if (!item) {
            *error = QStringLiteral("item %1 was not created").arg(i);
            return false;
        }
        if (text)
            static_cast<MkGraphicsTextItem *>(item)->setFixedText(QStringLiteral("T%1").arg(i));
        item->setPos(MkReferenceJob::mmToScene(-70 + (i % 100) * 1.4, -70 + (i / 100) * 1.4));
        item->setPenId(1 + i % 16);
    }
    return MkDocumentFile::save(document, path, error);
}

// Repaints of the canvas per second over frames frames: each frame runs
// step() and shows the canvas once. A step that lets the event loop run has
// the canvas painted there; the others get one repaint.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Repaints of the canvas per second over frames frames, by wall time and by
// the CPU time of this thread: each frame runs step() and shows the canvas
// once. A step that lets the event loop run has the canvas painted there;
// the others get one repaint.
template<typename Step>
void repaintRate(QWidget *viewport, int frames, Step step, double *wallRate, double *cpuRate)
{
    MkPaintLog counter(viewport);
    QElapsedTimer timer;
    timer.start();
    const double cpu = threadCpuMs();
    for (int i = 0; i < frames; ++i) {
        const int painted = counter.count();
        step(i);
        if (counter.count() == painted)
            viewport->repaint();
    }
    const double elapsed = timer.nsecsElapsed() / 1e6;
    *cpuRate = frames * 1000.0 / qMax(0.001, threadCpuMs() - cpu);
    *wallRate = frames * 1000.0 / qMax(0.001, elapsed);
    viewport->removeEventFilter(&counter);
}

} // namespace

bool MkEditorBench::measure(const QString &folder, Result *result, QString *error)
{
    const QString path = folder + QStringLiteral("/editor-10000.sld");
    if (!writeDocument(path, error))
        return false;

    MkWidgetEditor editor;
    editor.resize(1280, 800);
    editor.show();
    QApplication::processEvents();
    QWidget *viewport = editor.document()->view()->viewport();

    QElapsedTimer timer;
    timer.start();
    if (!editor.loadFile(path)) {
        *error = QStringLiteral("the editor did not open the document");
        return false;
    }
    viewport->repaint();
    QApplication::processEvents();
    result->openMs = timer.nsecsElapsed() / 1e6;
    result->items = editor.itemList().size();

    MkGraphicsScene *scene = editor.document()->scene();
    QPainterPath everything;
    everything.addRect(scene->itemsBoundingRect().adjusted(-1, -1, 1, 1));
    scene->setSelectionArea(everything);
    QApplication::processEvents();
    repaintRate(viewport, frames(20), [](int) {}, &result->selectAllFps, &result->selectAllCpuFps);

    // A drag of the selection by its frame, 5 pixels a step. The moves carry
    // the held button, as the window system's would (QTest::mouseMove sends
    // none, and the frame would not move).
    MkAbstractGraphicsItem *grip = editor.itemList().value(Items / 2);
    const QPoint start = grip ? editor.document()->view()->mapFromScene(grip->sceneBoundingRect().center())
                              : viewport->rect().center();
    const QPointF startPos = scene->getGraphicsResizeItem()->pos();
    timer.restart();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    viewport->repaint();
    result->pressMs = timer.nsecsElapsed() / 1e6;
    QPoint at = start;
    repaintRate(viewport, frames(30), [&](int) {
        at += QPoint(5, 3);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QApplication::processEvents();
    }, &result->dragFps, &result->dragCpuFps);
    timer.restart();
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    viewport->repaint();
    result->releaseMs = timer.nsecsElapsed() / 1e6;
    if (scene->getGraphicsResizeItem()->pos() == startPos) {
        *error = QStringLiteral("the drag did not move the selection");
        return false;
    }

    timer.restart();
    editor.savefile();
    if (!editor.loadFile(path)) {
        *error = QStringLiteral("the saved document did not open again");
        return false;
    }
    viewport->repaint();
    QApplication::processEvents();
    result->roundTripMs = timer.nsecsElapsed() / 1e6;
    return true;
}
