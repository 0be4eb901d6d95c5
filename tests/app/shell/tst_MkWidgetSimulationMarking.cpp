#include "MkAbstractGraphicsItem.h"
#include "MkFindChild.h"
#include "MkParamRangeManager.h"
#include "MkProgramFolder.h"
#include "MkScreenshot.h"
#include "MkSettingsManager.h"
#include "MkShapeManager.h"
#include "MkSlotNameGuard.h"
#include "MkTestProgramItemTypes.h"
#include "MkWidgetSimulationMarking.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// The simulation view repainted by hand: timers never run while a test
// steps it, so each repaint is exactly one step.
class tst_MkWidgetSimulationMarking : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir *folder = nullptr;
    MkShapeManager *job = nullptr;
    QStackedWidget *stack = nullptr;
    MkWidgetSimulationMarking *view = nullptr;

    template <typename T = QAbstractButton>
    T *child(const char *name) const { return mkFindChild<T>(view, name); }

    MkAbstractGraphicsItem *addRect(const QRectF &rect)
    {
        MkAbstractGraphicsItem *item = job->addShape(ShapeType::Rect, rect);
        item->setPenId(1);
        return item;
    }

    // Lets the path build finish without running a timer.
    bool waitForPaths() const
    {
        QElapsedTimer clock;
        clock.start();
        while (view->simulationDevice()->isBuilding() && clock.elapsed() < 10000) {
            QThread::msleep(2);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        }
        return !view->simulationDevice()->isBuilding();
    }

    void play()
    {
        child("checkBox")->click();
        QVERIFY(view->isPlaying());
        QVERIFY(waitForPaths());
    }

    // Every point of the built paths in playing order, each polyline a list.
    QList<QVector<QPoint>> polylines() const
    {
        QList<QVector<QPoint>> lines;
        for (const MkPathRecord &record : view->simulationDevice()->getBuildingList().records) {
            for (const MkPolyline &line : record.outlineLines + record.fillLines) {
                if (!line.isEmpty())
                    lines.append(line);
            }
        }
        return lines;
    }
    QVector<QPoint> allPoints() const
    {
        QVector<QPoint> points;
        for (const QVector<QPoint> &line : polylines())
            points += line;
        return points;
    }

    QVector<QPoint> step()
    {
        view->repaint();
        return view->lastPoints();
    }

    static int darkPixels(const QImage &image)
    {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 64;
        }
        return dark;
    }

    void setAxisFlags(int flags)
    {
        MkGalvoParam galvo = *MkSettingsManager::getInstance()->getGalvoParam();
        galvo.setXYSwap(flags & 1);
        galvo.setXReverse(flags & 2);
        galvo.setYReverse(flags & 4);
        MkSettingsManager::getInstance()->setGalvoParam(galvo);
    }

private slots:
    void initTestCase()
    {
        registerProgramItemTypes();
    }

    void init()
    {
        folder = new QTemporaryDir;
        QVERIFY(folder->isValid());
        MkProgramFolder::setPath(folder->path());
        MkParamRangeManager::release();
        MkParamRangeManager::getInstance()->load();
        MkSettingsManager::release();
        MkSettingsManager::getInstance()->load();
        MkPenMap *pens = MkSettingsManager::getInstance()->getPens();
        for (auto &pen : *pens)
            pen.second.setRunSpeed(200);
        job = new MkShapeManager;
        MkSlotNameGuard slotNames;
        stack = new QStackedWidget;
        view = new MkWidgetSimulationMarking;
        stack->addWidget(view);
        stack->addWidget(new QWidget);
        stack->resize(500, 400);
        stack->show();
        QVERIFY(QTest::qWaitForWindowExposed(stack));
        view->setShapeManager(job);
    }

    void cleanup()
    {
        delete stack;
        stack = nullptr;
        view = nullptr;
        delete job;
        job = nullptr;
        MkProgramFolder::setPath(QString());
        delete folder;
        folder = nullptr;
    }

    void formAsBuilt()
    {
        QCOMPARE(child("BackBtn")->text(), QStringLiteral("back"));
        QCOMPARE(view->findChild<QLabel *>("label_2")->text(), QString::fromUtf8("speed："));
        QCOMPARE(child<QSpinBox>("spinBox")->value(), 2);
        QCOMPARE(child<QSpinBox>("spinBox")->maximum(), 999);
        QCOMPARE(child("cb_auto")->text(), QStringLiteral("auto"));
        QCOMPARE(child("cb_CL")->text(), QStringLiteral("draw connect line"));
        QCOMPARE(child("checkBox")->text(), QStringLiteral("play"));
        QVERIFY(!view->isPlaying());
        view->repaint();
        QVERIFY(view->lastPoints().isEmpty());
    }

    // Each repaint appends speed + 1 points in playing order, the count
    // carrying over from one polyline to the next; the drawn points carry the
    // axis flags.
    void pointsPerRepaint_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("flags");
        QTest::newRow("speed 0") << 0 << 0;
        QTest::newRow("speed 2") << 2 << 0;
        QTest::newRow("speed 4, X and Y swapped") << 4 << 1;
        QTest::newRow("speed 2, X reversed") << 2 << 2;
        QTest::newRow("speed 2, Y reversed") << 2 << 4;
        QTest::newRow("speed 3, all flags") << 3 << 7;
    }
    void pointsPerRepaint()
    {
        QFETCH(int, speed);
        QFETCH(int, flags);
        setAxisFlags(flags);
        addRect(QRectF(-3, -2, 6, 4));
        child<QSpinBox>("spinBox")->setValue(speed);
        play();
        const QList<QVector<QPoint>> lines = polylines();
        QVERIFY(lines.size() >= 4);
        // A polyline length that is no multiple of the tick makes a repaint
        // end inside the next polyline.
        bool crossed = false;
        QVector<QPoint> played;
        int repaints = 0;
        const QVector<QPoint> expected = allPoints();
        while (played.size() < expected.size() && repaints < 100000) {
            const QVector<QPoint> points = step();
            ++repaints;
            if (played.size() + points.size() < expected.size())
                QCOMPARE(points.size(), speed + 1);
            int before = played.size();
            played += points;
            int start = 0;
            for (const QVector<QPoint> &line : lines) {
                if (before < start + line.size() && played.size() > start + line.size())
                    crossed = true;
                start += line.size();
            }
        }
        QVERIFY(speed == 0 || crossed);
        QCOMPARE(played.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            int x = expected.at(i).x();
            int y = expected.at(i).y();
            if (flags & 1) {
                const int t = x;
                x = -y;
                y = -t;
            }
            if (flags & 2)
                x = -x;
            if (flags & 4)
                y = -y;
            QCOMPARE(played.at(i), QPoint(x, y));
        }
        // At the end the playback rests, the timer still running.
        QVERIFY(step().isEmpty());
        QVERIFY(view->isPlaying());
    }

    // A jump is counted once, only when longer than 3 pixels: the joints of
    // one rectangle are not, the way to a second one is.
    void jumpsAreCountedOnce()
    {
        addRect(QRectF(-20, -20, 6, 6));
        addRect(QRectF(10, 10, 6, 6));
        child("cb_CL")->click();
        child<QSpinBox>("spinBox")->setValue(0);
        play();
        const int start = view->jumpCount();
        const QList<QVector<QPoint>> lines = polylines();
        QCOMPARE(lines.size(), 8);
        int first = 0;
        for (int i = 0; i < 4; ++i)
            first += lines.at(i).size();
        // The jump from the origin to the first point counts; after it the
        // whole first rectangle adds nothing, however often drawn: its
        // joints are no longer than 3 pixels.
        step();
        const int afterFirst = view->jumpCount();
        QCOMPARE(afterFirst, start + 1);
        for (int i = 1; i < first; ++i)
            step();
        QCOMPARE(view->jumpCount(), afterFirst);
        // The way to the second rectangle counts, once.
        QVector<QPoint> points;
        while (points.isEmpty())
            points = step();
        QCOMPARE(points, QVector<QPoint>{lines.at(4).first()});
        const int afterSecond = view->jumpCount();
        QVERIFY(afterSecond > afterFirst);
        QVERIFY(lines.at(4).size() > 20);
        for (int i = 0; i < 20; ++i)
            step();
        QCOMPARE(view->jumpCount(), afterSecond);

        // Stopping keeps the count; playing again starts at the first point
        // on a white image, and the count grows again on the way to the
        // second rectangle.
        child("checkBox")->click();
        QVERIFY(!view->isPlaying());
        QCOMPARE(view->jumpCount(), afterSecond);
        QVERIFY(darkPixels(view->image()) > 0);
        play();
        QCOMPARE(darkPixels(view->image()), 0);
        QCOMPARE(step(), QVector<QPoint>{lines.first().first()});
        for (int i = 1; i < first + 2; ++i)
            step();
        QVERIFY(view->jumpCount() > afterSecond);
    }

    // The image keeps every point drawn until a resize replaces it.
    void imageAccumulates()
    {
        addRect(QRectF(-10, -10, 20, 20));
        child<QSpinBox>("spinBox")->setValue(20);
        play();
        step();
        const int once = darkPixels(view->image());
        for (int i = 0; i < 5; ++i)
            step();
        QVERIFY(darkPixels(view->image()) > once);
        stack->resize(520, 420);
        QCOMPARE(view->image().size(), view->size());
        QCOMPARE(darkPixels(view->image()), 0);
    }

    // "auto" starts again from the first record at the end, on a white image.
    void autoRestarts()
    {
        addRect(QRectF(-2, -2, 4, 4));
        child("cb_auto")->click();
        child<QSpinBox>("spinBox")->setValue(999);
        play();
        const QVector<QPoint> all = allPoints();
        QCOMPARE(step(), all);
        QVERIFY(step().isEmpty());
        QVERIFY(view->simulationDevice()->isBuilding());
        QCOMPARE(darkPixels(view->image()), 0);
        QVERIFY(waitForPaths());
        QCOMPARE(step(), all);
    }

    // "back" shows the mark page and keeps playing; the view takes no step
    // while hidden and goes on where it was.
    void backKeepsPlaying()
    {
        addRect(QRectF(-10, -10, 20, 20));
        child<QSpinBox>("spinBox")->setValue(1);
        play();
        const QVector<QPoint> all = allPoints();
        QCOMPARE(step(), all.mid(0, 2));
        stack->setCurrentIndex(0);
        child("BackBtn")->click();
        QCOMPARE(stack->currentIndex(), 1);
        QVERIFY(view->isPlaying());
        QTest::qWait(120);
        QCOMPARE(view->lastPoints(), all.mid(0, 2));
        // Shown again it goes on (showing may repaint once itself).
        stack->setCurrentIndex(0);
        const QVector<QPoint> next = step();
        QVERIFY2(next == all.mid(2, 2) || next == all.mid(4, 2), "not where it was");
        QVERIFY(MkScreenshot::save(stack, QStringLiteral("simulation-view")));
    }

    void screenshotMidPlay()
    {
        addRect(QRectF(-40, -25, 30, 20));
        job->addShape(ShapeType::Ellipse, QRectF(5, -20, 30, 30))->setPenId(1);
        child("cb_CL")->click();
        child<QSpinBox>("spinBox")->setValue(40);
        stack->resize(760, 420);
        play();
        for (int i = 0; i < 40; ++i)
            step();
        QVERIFY(MkScreenshot::save(stack, QStringLiteral("simulation-view-playing")));
    }
};

QTEST_MAIN(tst_MkWidgetSimulationMarking)
#include "tst_MkWidgetSimulationMarking.moc"
