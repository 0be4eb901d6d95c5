#include "MkDocumentFile.h"
#include "MkEventLoopPulse.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkGraphicsView.h"
#include "MkItemHandOver.h"
#include "MkItemModel.h"
#include "MkPaintLog.h"
#include "MkProgramWindowFixture.h"
#include "MkRectangleStream.h"
#include "MkScreenshot.h"
#include "MkSendObjectNumber.h"
#include "MkSerialText.h"
#include "MkShapeBase.h"
#include "MkSlicedUndo.h"
#include "MkTestProgramItemTypes.h"
#include "MkWidgetClosingSave.h"
#include "ViewportMouse.h"

#include <QApplication>
#include <QPainter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>

namespace {
// The largest job the tests build: a serial text over this many rectangles.
constexpr int Rectangles = 86000;
}

// The largest job on the main window, untitled: a serial text over 86,000
// rectangles, the text alone selected, or nothing selected and the whole
// job marked. Its hand-over to the mark page, every Mark, the way back to
// the editor and the closing save leave the screen answering: one turn of
// its event loop works or waits less than half a second.
class tst_Z540LargeJob : public QObject, MkProgramWindowFixture
{
    Q_OBJECT

private:
    // The job in the editor, its serial text ("SN1", ...) on top and selected.
    MkGraphicsTextItem *makeJob(bool inField = false, int rectangles = Rectangles)
    {
        MkMarkTestBench::setPens(2000);
        bench->controller.setMarkDuration(1);
        // Close enough for the marking field to hold them, or one unit apart.
        QDataStream in(inField ? rectangleStream(rectangles, QPointF(-95, -95), 0.6) : rectangleStream(rectangles));
        if (!editor()->document()->itemMag()->load(in))
            return nullptr;
        MkGraphicsTextItem *text = addText();
        if (!text)
            return nullptr;
        giveSerialNumbers(text, 1, 999999);
        text->setSelected(true);
        return text;
    }

    bool waitFor(const std::function<bool()> &done) { return QTest::qWaitFor(done, MkMarkTestBench::WaitMs); }

    // A large job is painted in bands, one paint each.
    static int bandsOfTheJob() { return 1 + (Rectangles + 2) / MkGraphicsView::ItemsPerBand; }

    static QByteArray busyText(const MkEventLoopPulse &pulse)
    {
        return QByteArray::number(pulse.longestBusyMs()) + " ms of work or wait in one turn";
    }

    // The editor's view zoomed out to show the whole job, and a pointer on it.
    QRectF showWholeJob()
    {
        MkGraphicsView *view = editor()->document()->view();
        const QRectF all = editor()->document()->scene()->itemsBoundingRect();
        view->setScale(qMin(view->viewport()->width() / all.width(), view->viewport()->height() / all.height()) * 0.8);
        view->centerOn(all.center());
        QApplication::processEvents();
        return all;
    }

    // A rubber band from one corner of area to the other, a move a turn.
    void band(const QRectF &area)
    {
        MkGraphicsView *view = editor()->document()->view();
        ViewportMouse mouse(view);
        const QPoint from = view->mapFromScene(area.topLeft());
        const QPoint to = view->mapFromScene(area.bottomRight());
        mouse.press(from);
        QApplication::processEvents();
        for (int i = 1; i <= 6; ++i) {
            mouse.move(from + (to - from) * i / 6);
            QApplication::processEvents();
        }
        mouse.release(to);
        QApplication::processEvents();
    }

    // The object list's items, row by row.
    QList<MkAbstractGraphicsItem *> rows() const
    {
        auto *model = static_cast<MkItemModel *>(editor()->document()->itemMag()->itemModel());
        QList<MkAbstractGraphicsItem *> items;
        for (int row = 0; row < model->rowCount(); ++row)
            items.append(model->itemAt(row));
        return items;
    }

    // Runs an action and waits until what it started is over and the turns
    // after it (the index built again, the job painted) have come; keeps
    // the longest turn of work or wait among all actions so measured. The
    // checks between actions are the test's own work, not measured.
    bool measured(const std::function<void()> &action, qint64 *longest, const std::function<void()> &onBeat = {})
    {
        auto *sliced = editor()->findChild<MkSlicedUndo *>();
        MkEventLoopPulse pulse(20, onBeat);
        pulse.start();
        action();
        const bool settled = waitFor([sliced] { return !sliced->isRunning(); })
                             && waitFor([&pulse] { return pulse.beatCount() > 15; });
        pulse.stop();
        *longest = qMax(*longest, pulse.longestBusyMs());
        return settled;
    }
    bool measuredPress(const char *button, qint64 *longest, const std::function<void()> &onBeat = {})
    {
        return measured([this, button] { child(button)->click(); }, longest, onBeat);
    }
    static QByteArray busyText(qint64 ms) { return QByteArray::number(ms) + " ms of work or wait in one turn"; }

    // The window with closing's progress over it, as the panel shows them.
    bool saveClosingShot(MkWidgetClosingSave *progress, const QString &name) const
    {
        QPixmap shot = window->grab();
        QPainter painter(&shot);
        painter.drawPixmap(window->mapFromGlobal(progress->mapToGlobal(QPoint())), progress->grab());
        painter.end();
        return shot.save(MkScreenshot::path(name), "PNG");
    }

private slots:
    void initTestCase() { registerProgramItemTypes(); }
    void init() { QVERIFY(startWindow()); }
    void cleanup() { stopWindow(); }

    // Marking takes the job over in slices while a bar shows how far; a
    // Mark pressed meanwhile waits for the whole job and marks it once.
    void theHandOverComesInSlicesAndAMarkWaitsForIt()
    {
        window->resize(800, 480);
        const QList<MkAbstractGraphicsItem *> order = [this] {
            makeJob();
            return editor()->itemList();
        }();
        QCOMPARE(order.size(), Rectangles + 1);
        setLanguage(1);
        MkEventLoopPulse pulse(100);
        pulse.start();
        child("btnMarking")->click();
        auto *bar = markPage()->findChild<QProgressBar *>("progressMark");
        QVERIFY(markPage()->isTakingJob());
        QVERIFY(bar->isVisible());
        QVERIFY(bar->format().startsWith("Taking the job over"));
        QVERIFY(waitFor([bar] { return bar->value() > 0; }));
        QVERIFY(MkScreenshot::save(window, QStringLiteral("z540-mark-taking-job-800x480")));
        // The page waits: Preview and Start Mark for the job, the settings for the page.
        QVERIFY(!markButton("btnPreview")->isEnabled());
        QVERIFY(!markButton("btnHandler")->isEnabled());
        child("btnSetings")->click();
        QVERIFY(markPage()->isVisible());
        markButton("btnMark")->click();
        QCOMPARE(markButton("btnMark")->text(), QStringLiteral("Stop"));
        QCOMPARE(bench->controller.marksBegun(), 0);

        QVERIFY(waitFor([this] { return bench->controller.completedMarks() == 1 && !markPage()->isBusy(); }));
        QVERIFY(waitFor([&pulse] { return pulse.beatCount() > 0; }));
        pulse.stop();
        qInfo("%s", busyText(pulse).constData());
        QVERIFY2(pulse.longestBusyMs() < 500, busyText(pulse));
        QVERIFY(!bar->isVisible());
        QVERIFY(markButton("btnPreview")->isEnabled());
        QList<MkAbstractGraphicsItem *> ascending = markPage()->items();
        std::reverse(ascending.begin(), ascending.end());
        QVERIFY(ascending == order);
        QCOMPARE(bench->controller.marksBegun(), 1);
    }

    // The job goes back to the editor at once, and closing saves it where
    // it is, at every moment of its way to the mark page: while it is taken
    // over, as that ends (before the page paints it) and once it is drawn.
    // The screen answers throughout; the editor shows the job whole, in its
    // stacking order, its selection kept; closing keeps the window up while
    // it saves the job beside the screen, says how far over every page, and
    // ends once the file holds it whole.
    void theWayBackAndTheClosingSaveLeaveTheScreenAnswering_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("closing");
        for (const char *moment : {"while taken over", "as taken over", "once drawn"}) {
            QTest::addRow("home %s", moment) << QString(moment) << false;
            QTest::addRow("closing %s", moment) << QString(moment) << true;
        }
    }
    void theWayBackAndTheClosingSaveLeaveTheScreenAnswering()
    {
        QFETCH(QString, moment);
        QFETCH(bool, closing);
        window->resize(800, 480);
        MkGraphicsTextItem *text = makeJob();
        QVERIFY(text);
        if (closing)
            setLanguage(0);
        const QString path = bench->folder.filePath("large.sld");
        saveAs(path);
        // A change since the save, which closing saves.
        editor()->document()->slotCreateShape(int(ShapeType::Ellipse));
        editor()->document()->scene()->clearSelection();
        text->setSelected(true);
        const QList<MkAbstractGraphicsItem *> order = editor()->itemList();
        QCOMPARE(order.size(), Rectangles + 2);

        auto *handOver = markPage()->findChild<MkItemHandOver *>();
        MkPaintLog markPaints(markPage()->document()->view()->viewport());
        MkPaintLog editorPaints(editor()->document()->view()->viewport());
        bool done = false;
        int markPaintsBefore = -1;
        QElapsedTimer sinceClose;
        const auto act = [&] {
            markPaintsBefore = markPaints.count();
            if (closing) {
                sinceClose.start();
                // It stays up while the job is saved, and says so over the page.
                QVERIFY(!window->close());
                QVERIFY(window->isClosing());
                auto *progress = window->findChild<MkWidgetClosingSave *>();
                QVERIFY(progress && progress->isVisible());
                QCOMPARE(QApplication::activeModalWidget(), progress);
            } else {
                child("btnHome")->click();
            }
            done = true;
        };
        if (moment == "as taken over")
            connect(handOver, &MkItemHandOver::done, this, [&] { QTimer::singleShot(0, this, act); });
        // What closing showed of its save, and a shot of it on the way.
        QSet<QString> words;
        bool shot = false;
        MkEventLoopPulse pulse(20, [&] {
            auto *progress = window->findChild<MkWidgetClosingSave *>();
            if (!progress || !progress->isVisible())
                return;
            words << progress->findChild<QProgressBar *>("progressSaving")->text();
            if (!shot && progress->percent() > 0 && moment == "once drawn")
                shot = saveClosingShot(progress, QStringLiteral("z540-closing-save-mark-page-800x480-zh"));
        });
        pulse.start();
        child("btnMarking")->click();
        QVERIFY(markPage()->isTakingJob());
        if (moment == "while taken over") {
            QVERIFY(waitFor([&] { return handOver->remaining() < Rectangles / 2; }));
            QVERIFY(markPage()->isTakingJob());
            act();
        } else if (moment == "once drawn") {
            QVERIFY(waitFor([&] { return !markPage()->isTakingJob() && markPaints.count() >= bandsOfTheJob(); }));
            act();
        }
        QVERIFY(waitFor([&] { return done; }));
        if (moment == "as taken over")
            QCOMPARE(markPaintsBefore, 0);

        if (closing) {
            QVERIFY(waitFor([&] { return !window->isVisible(); }));
            qInfo("closed %lld ms after the close, the job file written", sinceClose.elapsed());
            QVERIFY(waitFor([&pulse] { return pulse.beatCount() > 5; }));
        } else {
            // At once.
            QVERIFY(editor()->isVisible());
            QVERIFY(!markPage()->isTakingJob());
            QCOMPARE(editor()->document()->scene(), text->scene());
            QVERIFY(waitFor([&] { return editorPaints.count() >= bandsOfTheJob(); }));
        }
        pulse.stop();
        qInfo("%s", busyText(pulse).constData());
        QVERIFY2(pulse.longestBusyMs() < 500, busyText(pulse));
        if (!closing) {
            // Whole, stacked as it was, the text still selected.
            QVERIFY(markPage()->items().isEmpty());
            QVERIFY(editor()->itemList() == order);
            QVERIFY(text->isSelected());
            return;
        }

        // Told as it went, in the language shown.
        QVERIFY2(std::any_of(words.cbegin(), words.cend(),
                             [](const QString &word) { return word.startsWith(QString::fromUtf8(u8"正在保存作业：")); }),
                 qPrintable(QStringList(words.values()).join(", ")));
        QVERIFY(!window->findChild<MkWidgetClosingSave *>());
        MkShapeManager saved;
        QVERIFY(readDocument(path, saved));
        const QList<MkAbstractGraphicsItem *> items = saved.storedItems();
        QCOMPARE(items.size(), Rectangles + 2);
        QCOMPARE(items.first()->getShapeBase()->getShapeType(), ShapeType::Rect);
        QCOMPARE(items.at(Rectangles)->getShapeBase()->getShapeType(), ShapeType::Text);
        QCOMPARE(items.last()->getShapeBase()->getShapeType(), ShapeType::Ellipse);
        QVERIFY(!editor()->hasUnsavedChanges());
    }

    // All 86,001 items, selected by a rubber band round them (the editor has
    // no select-all) and deleted: the deletion runs a piece a turn behind a
    // progress window, is one undo step, and Undo puts every item back where
    // it was (place, stacking, row) the same way; Redo takes them out again.
    // The screen answers throughout.
    void deletingTheWholeJobAndUndoingItLeaveTheScreenAnswering()
    {
        window->resize(800, 480);
        MkGraphicsTextItem *text = makeJob();
        QVERIFY(text);
        const QRectF all = showWholeJob();
        const QList<MkAbstractGraphicsItem *> order = editor()->itemList();
        const QList<MkAbstractGraphicsItem *> rowsBefore = rows();
        QVector<QPointF> places;
        for (MkAbstractGraphicsItem *item : order)
            places.append(item->pos());
        QUndoStack *stack = editor()->document()->undoStack();
        const int steps = stack->count();
        MkGraphicsScene *scene = editor()->document()->scene();

        qint64 longest = 0;
        QVERIFY(measured([&] { band(all.adjusted(-5, -5, 5, 5)); }, &longest));
        QCOMPARE(scene->selectedItems().size(), Rectangles + 1);

        bool progressShown = false;
        QVERIFY(measuredPress("btnDelete", &longest, [&] {
            auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (progress && !progressShown)
                progressShown = MkScreenshot::save(progress, QStringLiteral("z540-editor-deleting"));
        }));
        QVERIFY(progressShown);
        QVERIFY(editor()->itemList().isEmpty());
        QCOMPARE(rows().size(), 0);
        QCOMPARE(stack->count(), steps + 1);
        QVERIFY(editor()->hasUnsavedChanges());

        QVERIFY(measuredPress("btnUndo", &longest));
        QVERIFY(editor()->itemList() == order);
        QVERIFY(rows() == rowsBefore);
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(order.at(i)->pos(), places.at(i));
        QCOMPARE(stack->index(), steps);

        QVERIFY(measuredPress("btnRedo", &longest));
        QVERIFY(editor()->itemList().isEmpty());
        QVERIFY(measuredPress("btnUndo", &longest));
        QVERIFY(editor()->itemList() == order);
        qInfo("%s", busyText(longest).constData());
        QVERIFY2(longest < 500, busyText(longest));
    }

    // A rubber band round about 22,800 of the 86,000, the frame dragged and
    // nudged, the part deleted and put back: the rest keep their stacking.
    void tensOfThousandsSelectedMoveAndGoWithTheScreenAnswering()
    {
        window->resize(800, 480);
        QVERIFY(makeJob());
        const QRectF all = showWholeJob();
        MkGraphicsScene *scene = editor()->document()->scene();
        scene->clearSelection();
        const QList<MkAbstractGraphicsItem *> order = editor()->itemList();
        QApplication::processEvents();

        qint64 longest = 0;
        // From outside the job to about 151 columns and rows in.
        QVERIFY(measured([&] { band(QRectF(all.topLeft() - QPointF(5, 5), QSizeF(155.5, 155.5))); }, &longest));
        const QList<QGraphicsItem *> selected = scene->selectedItems();
        QVERIFY2(selected.size() > 20000 && selected.size() < 26000, QByteArray::number(selected.size()));
        MkGraphicsResizeItem *frame = scene->getGraphicsResizeItem();
        QGraphicsItem *one = selected.first();
        const QPointF start = one->pos();

        MkGraphicsView *view = editor()->document()->view();
        ViewportMouse mouse(view);
        const QPoint grip = view->mapFromScene(frame->sceneBoundingRect().center());
        QVERIFY(measured([&] {
            mouse.press(grip);
            QApplication::processEvents();
            for (int i = 1; i <= 6; ++i) {
                mouse.move(grip + QPoint(4 * i, 3 * i));
                QApplication::processEvents();
            }
            mouse.release(grip + QPoint(24, 18));
        }, &longest));
        const QPointF dragged = one->pos();
        QVERIFY(dragged != start);
        QVERIFY(editor()->document()->undoStack()->canUndo());

        QVERIFY(measuredPress("btnRight", &longest));
        QVERIFY(one->pos().x() > dragged.x());

        QVERIFY(measuredPress("btnDelete", &longest));
        QCOMPARE(editor()->itemList().size(), order.size() - selected.size());
        QVERIFY(measuredPress("btnUndo", &longest));
        QVERIFY(editor()->itemList() == order);
        qInfo("%s", busyText(longest).constData());
        QVERIFY2(longest < 500, busyText(longest));
    }

    // Repeated marks of the job: each counted, each serial number marked once.
    void repeatedMarksLeaveTheScreenAnswering()
    {
        MkGraphicsTextItem *text = makeJob();
        QVERIFY(text);
        child("btnMarking")->click();
        QVERIFY(waitFor([this] { return !markPage()->isTakingJob(); }));
        QVERIFY(bench->settle());
        // What each mark leaves to show: the number its next mark takes.
        QStringList next;
        connect(bench->device, &MkAbstractMarkDevice::sigUpdateFinish, this, [&] { next << text->text(); });

        MkEventLoopPulse pulse(100);
        pulse.start();
        const int marks = 4;
        for (int i = 1; i <= marks; ++i) {
            markButton("btnMark")->click();
            QVERIFY(waitFor([&] { return bench->controller.completedMarks() == i && !markPage()->isBusy(); }));
        }
        QVERIFY(waitFor([&pulse] { return pulse.beatCount() > marks; }));
        pulse.stop();
        qInfo("%s", busyText(pulse).constData());
        QVERIFY2(pulse.longestBusyMs() < 500, busyText(pulse));
        QCOMPARE(bench->controller.marksBegun(), marks);
        QCOMPARE(bench->device->markCount(), marks);
        QCOMPARE(next, (QStringList{"SN2", "SN3", "SN4", "SN5"}));
    }

    // Named and changed since its save, the job is saved whole, with its
    // counts, in slices beside the screen at its first Mark, while the bar
    // says so; the next Marks store its counts alone. One write a mark, and
    // the screen answers throughout.
    void aNamedJobIsStoredBesideTheScreen()
    {
        window->resize(800, 480);
        MkGraphicsTextItem *text = makeJob();
        QVERIFY(text);
        setLanguage(1);
        const QString path = bench->folder.filePath("large.sld");
        saveAs(path);
        QVERIFY(!editor()->hasUnsavedChanges());
        editor()->document()->slotCreateShape(int(ShapeType::Ellipse));
        editor()->document()->scene()->clearSelection();
        text->setSelected(true);
        child("btnMarking")->click();
        QVERIFY(waitFor([this] { return !markPage()->isTakingJob(); }));
        QVERIFY(bench->settle());

        // The job file's writes, told from the lens table's by their size.
        QAtomicInt writes;
        MkDocumentFile::Io io;
        io.write = [&writes](QFile &file, const QByteArray &bytes) {
            if (bytes.size() > 10000000)
                writes.ref();
            return file.write(bytes);
        };
        MkDocumentFile::setIo(io);
        const auto noIo = qScopeGuard([] { MkDocumentFile::setIo({}); });
        auto *bar = markPage()->findChild<QProgressBar *>("progressMark");
        QSet<QString> words;
        MkEventLoopPulse pulse(100, [&] {
            if (bar->isVisible())
                words << bar->format();
        });
        pulse.start();
        for (int i = 1; i <= 3; ++i) {
            markButton("btnMark")->click();
            QVERIFY(waitFor([&] { return bench->controller.completedMarks() == i && !markPage()->isBusy(); }));
            QCOMPARE(writes.loadAcquire(), i);
            QCOMPARE(editor()->hasUnsavedChanges(), false);
        }
        QVERIFY(waitFor([&pulse] { return pulse.beatCount() > 3; }));
        pulse.stop();
        qInfo("%s", busyText(pulse).constData());
        QVERIFY2(pulse.longestBusyMs() < 500, busyText(pulse));
        QVERIFY2(words.contains(QStringLiteral("Saving the job: %p%")), qPrintable(QStringList(words.values()).join(", ")));
        QCOMPARE(text->text(), QStringLiteral("SN4"));
    }

    // The whole job marked, nothing selected (as many objects as the
    // controller takes in one job: 65,534 rectangles and the text): before
    // its paths are built a Mark works out its mark graph and checks every
    // item, in slices while the bar says so. A Stop meanwhile sends nothing
    // and takes no number; the first mark, and a repeat, are each counted.
    void wholeJobMarksLeaveTheScreenAnswering()
    {
        window->resize(800, 480);
        MkGraphicsTextItem *text = makeJob(true, MkSendObjectNumber::MaxCount - 1);
        QVERIFY(text);
        text->setSelected(false);
        setLanguage(1);
        // Fast pens: a few points a rectangle keep the wire short.
        MkMarkTestBench::setPens(100000);
        child("btnMarking")->click();
        QVERIFY(waitFor([this] { return !markPage()->isTakingJob(); }));
        QVERIFY(bench->settle());
        QVERIFY(markPage()->findChild<QWidget *>("widgetSelection")->isHidden());

        auto *bar = markPage()->findChild<QProgressBar *>("progressMark");
        markButton("btnMark")->click();
        QVERIFY(bench->device->isPreparing());
        QVERIFY(bar->isVisible());
        QVERIFY(MkScreenshot::save(window, QStringLiteral("z540-mark-preparing-job-800x480")));
        markButton("btnMark")->click();
        QCOMPARE(markStatus(), QStringLiteral("Mark stopped"));
        QVERIFY(!bench->device->isBusy());

        QSet<QString> words;
        MkEventLoopPulse pulse(20, [&] {
            if (bench->device->isPreparing() && bar->isVisible())
                words << bar->format();
        });
        pulse.start();

        for (int i = 1; i <= 2; ++i) {
            markButton("btnMark")->click();
            QVERIFY(waitFor([&] { return bench->controller.completedMarks() == i && !markPage()->isBusy(); }));
        }
        QVERIFY(waitFor([&pulse] { return pulse.beatCount() > 10; }));
        pulse.stop();
        qInfo("%s", busyText(pulse).constData());
        QVERIFY2(pulse.longestBusyMs() < 500, busyText(pulse));
        QCOMPARE(bench->controller.marksBegun(), 2);
        QCOMPARE(bench->device->markCount(), 2);
        QCOMPARE(text->text(), QStringLiteral("SN3"));
        QVERIFY(words.contains(QStringLiteral("Preparing the job: %p%")));
        QVERIFY(words.contains(QStringLiteral("Checking the marking field: %p%")));
    }
};

QTEST_MAIN(tst_Z540LargeJob)
#include "tst_Z540LargeJob.moc"
