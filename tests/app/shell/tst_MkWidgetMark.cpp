#include "MkClock.h"
#include "MkClockTextFollower.h"
#include "MkCoord.h"
#include "MkDateSource.h"
#include "MkShiftsSource.h"
#include "MkTimeSource.h"
#include "MkDeviceQueues.h"
#include "MkDeviceTextFollower.h"
#include "MkEnglishText.h"
#include "MkFindChild.h"
#include "MkHeldFileWrites.h"
#include "MkMarkTestBench.h"

#include "MkGraphicsBarCodeItem.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkGraphicsView.h"
#include "MkItemModel.h"
#include "MkJobStore.h"
#include "MkParamRangeManager.h"
#include "MkPermissionTable.h"
#include "MkRights.h"
#include "MkScreenshot.h"
#include "MkSerialNumberSource.h"
#include "MkSerialText.h"
#include "MkShapeManager.h"
#include "MkSlotNameGuard.h"
#include "MkStringSource.h"
#include "MkMessageLog.h"
#include "MkTcpServerSource.h"
#include "MkTcpSource.h"
#include "MkTestProgramItemTypes.h"
#include "MkTranslations.h"
#include "MkVariantText.h"
#include "MkPixmap.h"
#include "MkVariantTextManager.h"
#include "MkWidgetEditor.h"
#include "MkWidgetMark.h"
#include "MkWidgetSimulationMarking.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtEndian>

#include <optional>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTranslator>
#include <QtTest>

// Marks every text it is asked for, so a test sees which texts a form takes
// from its translator.
class MkBracketTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "MkWidgetMark") != 0)
            return QString();
        return QStringLiteral("[%1]").arg(QString::fromUtf8(sourceText));
    }
    bool isEmpty() const override { return false; }
};

// The mark page as the main window drives it, on a job saved to a mark file
// and reopened in an editor page: a serial-number text and a hatched
// rectangle marked on the fake controller.
class tst_MkWidgetMark : public QObject
{
    Q_OBJECT

private:
    MkMarkTestBench *bench = nullptr;
    MkWidgetEditor *editor = nullptr;
    MkWidgetMark *page = nullptr;
    int afterMarks = 0;
    // False for jobs handed to the page without the editor.
    bool editorHoldsTheJob = true;
    // The store answers before the job is prepared: its write is waited for.
    bool storeAnswersAtOnce = false;

    template <typename T = QPushButton>
    T *child(const char *name) const { return mkFindChild<T>(page, name); }
    QString label(const char *name) const { return child<QLabel>(name)->text(); }
    MkGraphicsTextItem *textItem() const
    {
        for (MkAbstractGraphicsItem *item : page->items()) {
            if (auto *text = dynamic_cast<MkGraphicsTextItem *>(item))
                return text;
        }
        return nullptr;
    }
    QString jobPath() const { return bench->folder.filePath(QStringLiteral("job.sld")); }
    // A port nothing listens on.
    static int freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::Any, 0);
        return probe.serverPort();
    }
    // A TCP listener on port, set up as its page sets it up, feeding text;
    // null when it could not listen.
    static MkTcpSource *listenOn(MkGraphicsTextItem *text, int port)
    {
        auto *source = new MkTcpSource;
        source->setUrl(QUrl(QStringLiteral("//127.0.0.1:%1").arg(port)));
        source->setTcpType(MkTcpSource::Server);
        if (!source->init()) {
            delete source;
            return nullptr;
        }
        text->getVariantText()->addSource(source);
        return source;
    }
    // Whether the page's view shows the whole job.
    bool wholeJobInView() const
    {
        const QGraphicsView *view = page->document()->view();
        return view->mapToScene(view->viewport()->rect()).boundingRect().contains(page->document()->itemsRect());
    }
    // The login's rights as the main window applies them.
    void grantAllBut(const QStringList &denied)
    {
        QSet<QString> functions;
        for (const QString &id : MkPermissionTable::allFunctionIds()) {
            if (!denied.contains(id))
                functions.insert(id);
        }
        MkRights::setGranted(functions);
        MkRights::apply();
        page->stopDeniedControls();
    }

    // The page on screen with the whole job in view.
    bool shown()
    {
        page->show();
        if (!QTest::qWaitForWindowExposed(page))
            return false;
        page->document()->slotViewDisplayItem();
        return true;
    }

    // A square of 20 mm about the origin, hatched with lines that far apart (mm).
    static MkAbstractGraphicsItem *hatchedSquare(MkShapeManager &job, double spacing)
    {
        MkAbstractGraphicsItem *square = job.addShape(ShapeType::Rect, QRectF(-10, -10, 20, 20));
        MkFillParam fill = square->getFillParam();
        fill.fillType = int(FillType::Line);
        fill.spac = spacing;
        square->setFillParam(fill);
        return square;
    }

    // A serial-number text ("SN" 7, 8, ... serialEnd) over a hatched
    // rectangle, saved and opened in the editor; with an ellipse past the
    // marking field too.
    void openJob(bool pastTheField = false, quint64 serialEnd = 999)
    {
        MkShapeManager job;
        hatchedSquare(job, 2.0);
        auto *text = dynamic_cast<MkGraphicsTextItem *>(job.addShape(ShapeType::Text, QRectF(-5, 12, 10, 5)));
        QVERIFY(text);
        giveSerialNumbers(text, 7, serialEnd);
        if (pastTheField) {
            // Its left edge 70 mm right of the centre: the field reaches 65.5 mm.
            job.addShape(ShapeType::Ellipse, QRectF(0, 0, 10, 10))->setPos(MkCoord::getInstance()->mm2pix(70), 0);
        }
        QFile file(jobPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        job.save(out);
        file.close();
        QVERIFY(editor->loadFile(jobPath()));
        QCOMPARE(editor->itemList().size(), pastTheField ? 3 : 2);
    }
    // The value the next mark takes, as the job's file holds it.
    QString nextInFile() const
    {
        MkShapeManager reopened;
        QFile file(jobPath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QDataStream in(&file);
        if (!reopened.load(in))
            return QString();
        for (QGraphicsItem *item : reopened.scene()->items()) {
            if (auto *text = dynamic_cast<MkGraphicsTextItem *>(item))
                return text->getVariantText()->getNext();
        }
        return QString();
    }

    // The main window entering the mark page, and its after-mark sequence.
    void enterPage()
    {
        if (page->items().isEmpty())
            page->setItems(editor->itemList());
    }
    // Waits for the parameters each hand-over sends, then forgets what the
    // controller received.
    void settle()
    {
        QVERIFY(bench->settle());
    }
    void afterMark()
    {
        ++afterMarks;
        if (!editorHoldsTheJob)
            return;
        page->refreshVariableTexts();
    }

    // The object count of each job the controller received.
    QList<int> jobObjectCounts() const
    {
        QList<int> counts;
        for (const QByteArray &payload : bench->controller.payloads()) {
            if (payload.startsWith(QByteArray::fromHex("8003")))
                counts.append(qFromLittleEndian<quint16>(payload.constData() + 2));
        }
        return counts;
    }

        QList<QByteArray> pointPayloads() const
    {
        QList<QByteArray> points;
        for (const QByteArray &payload : bench->controller.payloads()) {
            if (payload.mid(1, 1) == QByteArray("\x01", 1))
                points.append(payload);
        }
        return points;
    }

    static QMap<QString, QByteArray> folderFiles()
    {
        QMap<QString, QByteArray> files;
        QDir folder(MkProgramFolder::path());
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
            QFile file(folder.filePath(name));
            files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return files;
    }

    void setFly(bool recycle)
    {
        MkFlyParam fly = *MkSettingsManager::getInstance()->getFlyParam();
        fly.setRecycleMark(recycle);
        fly.setRecycleTime(100);
        fly.setRedRunSpeed(2000);
        MkSettingsManager::getInstance()->setFlyParam(fly);
    }

    bool atRest() const
    {
        return !page->isBusy() && child("btnMark")->text() == QLatin1String("Mark") && child("btnMark")->isEnabled()
            && child("btnPreview")->isEnabled() && child("btnHandler")->isEnabled()
            && child<QRadioButton>("btnStaticMark")->isEnabled() && child("btnFocusing")->isEnabled();
    }

private slots:
    void initTestCase()
    {
        registerProgramItemTypes();
    }

    void init()
    {
        bench = new MkMarkTestBench;
        QVERIFY(bench->start());
        MkParamRangeManager::release();
        MkParamRangeManager::getInstance()->load();
        MkSettingsManager::release();
        MkSettingsManager::getInstance()->load();
        MkMarkTestBench::setPens(2000);
        setFly(false);
        bench->controller.setMarkDuration(42);
        MkSlotNameGuard slotNames;
        editor = new MkWidgetEditor;
        page = new MkWidgetMark;
        // The job's numbers go into its file before it is sent, as the main
        // window has them stored.
        const QPointer<MkJobStore> store(new MkJobStore(editor, [this] {
            const QList<MkAbstractGraphicsItem *> marking = page->items();
            return marking.isEmpty() ? editor->document()->itemMag()->storedItems() : marking;
        }, editor));
        bench->device->setBeforeSend(
            [this, store](const QList<MkAbstractGraphicsItem *> &items, const MkAbstractMarkDevice::StoreDone &done) {
                if (!store) {
                    done(true, MkAbstractMarkDevice::Wording());
                    return;
                }
                store->storeBeforeSend(items, done);
                if (storeAnswersAtOnce)
                    store->finishWrites();
            },
            [store] {
                if (store)
                    store->jobNotSent();
            });
        page->resize(800, 420);
        afterMarks = 0;
        editorHoldsTheJob = true;
        storeAnswersAtOnce = false;
        connect(bench->device, &MkAbstractMarkDevice::sigUpdateFinish, this, &tst_MkWidgetMark::afterMark,
                Qt::DirectConnection);
        openJob();
    }

    void cleanup()
    {
        if (bench->device)
            bench->device->stopAutoMark();
        delete page;
        page = nullptr;
        delete editor;
        const QStringList all = MkPermissionTable::allFunctionIds();
        MkRights::setGranted(QSet<QString>(all.begin(), all.end()));
        editor = nullptr;
        delete bench;
        bench = nullptr;
        MkVariantTextManager::getInstance()->deleteAll();
        MkClock::setNow(QDateTime());
    }

    // Handing over enables Mark and Preview and keeps the stacking order
    // both ways; variable texts show their next value and nothing advances.
    void handingItemsOver()
    {
        // The device has the page's document from the start, an empty job too.
        QCOMPARE(bench->device->shapeManager(), page->document()->itemMag());
        page->setItems({});
        QCOMPARE(bench->device->shapeManager(), page->document()->itemMag());
        QVERIFY(!child("btnMark")->isEnabled());
        QVERIFY(!child("btnPreview")->isEnabled());

        const QList<MkAbstractGraphicsItem *> editorOrder = editor->itemList();
        enterPage();
        QVERIFY(child("btnMark")->isEnabled());
        QVERIFY(child("btnPreview")->isEnabled());
        QVERIFY(editor->isEmpty());
        QList<MkAbstractGraphicsItem *> ascending = page->items();
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(ascending, editorOrder);
        QCOMPARE(textItem()->text(), QStringLiteral("SN7"));
        QCOMPARE(bench->device->shapeManager(), page->document()->itemMag());

        for (int round = 0; round < 3; ++round)
            afterMark();
        QCOMPARE(textItem()->text(), QStringLiteral("SN7"));
        ascending = page->items();
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(ascending, editorOrder);
        // The pens and parameters went out with the hand-over.
        QTRY_VERIFY_WITH_TIMEOUT(bench->commands().count(QStringLiteral("09")) >= 1, MkMarkTestBench::WaitMs);
        // Back in the editor, in their order, showing the next value.
        editor->restoreItems(page->items());
        QCOMPARE(editor->itemList(), editorOrder);
        QCOMPARE(page->items(), QList<MkAbstractGraphicsItem *>());
    }

    // One mark: "Stop" while it runs, then back to rest with the count and
    // the duration; the wire carries the job in order, and the file on disk
    // and the page show the next serial number.
    void singleMark()
    {
        enterPage();
        settle();
        child("btnMark")->click();
        QCOMPARE(child("btnMark")->text(), QStringLiteral("Stop"));
        QVERIFY(page->isBusy());
        QVERIFY(!child("btnPreview")->isEnabled());
        QVERIFY(!child("btnHandler")->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
        QVERIFY(atRest());
        QCOMPARE(label("labelMarkTime"), QStringLiteral("42"));
        QCOMPARE(afterMarks, 1);
        QTRY_VERIFY_WITH_TIMEOUT(bench->commands().contains(QStringLiteral("11:00")), MkMarkTestBench::WaitMs);
        QStringList runs = bench->commandRuns();
        runs.removeAll(QStringLiteral("09"));
        for (const char *parameter : {"04", "06", "07", "0a"})
            runs.removeAll(QLatin1String(parameter));
        QCOMPARE(runs.mid(0, 3), (QStringList{"11:01", "03", "02"}));
        QCOMPARE(runs.last(), QStringLiteral("11:00"));
        QCOMPARE(textItem()->text(), QStringLiteral("SN8"));

        MkShapeManager reopened;
        QFile file(jobPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDataStream in(&file);
        QVERIFY(reopened.load(in));
        bool found = false;
        for (QGraphicsItem *item : reopened.scene()->items()) {
            if (auto *text = dynamic_cast<MkGraphicsTextItem *>(item)) {
                QCOMPARE(text->getVariantText()->getNext(), QStringLiteral("SN8"));
                found = true;
            }
        }
        QVERIFY(found);
        QVERIFY(bench->controller.errors().isEmpty());

        child("btnReset")->click();
        QCOMPARE(label("labelMarkTotal"), QStringLiteral("0"));
        QCOMPARE(label("labelMarkTime"), QStringLiteral("0"));
        QCOMPARE(label("labelLeakyCount"), QStringLiteral("0"));
        QCOMPARE(bench->device->markCount(), 0);
    }

    // Static marking repeats while the fly record asks for it, else it marks once.
    // Repeat marking is the login's only with "Continue Mark": without it
    // Static Mark marks once.
    void staticMark_data()
    {
        QTest::addColumn<bool>("recycle");
        QTest::addColumn<bool>("continueMark");
        QTest::newRow("repeat on") << true << true;
        QTest::newRow("repeat off") << false << true;
        QTest::newRow("repeat on, without Continue Mark") << true << false;
    }
    void staticMark()
    {
        QFETCH(bool, recycle);
        QFETCH(bool, continueMark);
        setFly(recycle);
        if (!continueMark)
            grantAllBut({"Continue Mark"});
        enterPage();
        child<QRadioButton>("btnStaticMark")->click();
        QVERIFY(child<QRadioButton>("btnStaticMark")->isChecked());
        child("btnMark")->click();
        if (!recycle || !continueMark) {
            QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
            QVERIFY(atRest());
            QTest::qWait(300);
            QCOMPARE(bench->device->markCount(), 1);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(bench->device->markCount() >= 2, MkMarkTestBench::WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(label("labelMarkTotal").toInt() >= 2, MkMarkTestBench::WaitMs);
        QCOMPARE(child("btnMark")->text(), QStringLiteral("Stop"));
        QVERIFY(child("btnMark")->isChecked());
        child("btnMark")->click();
        QVERIFY(atRest());
        QVERIFY(!bench->device->isAutoMarking());
        QTRY_VERIFY_WITH_TIMEOUT(bench->device->isIdle(), MkMarkTestBench::WaitMs);
        // A mark stopped in flight is not counted, but the number it used stays used.
        const int marked = bench->device->markCount();
        const QString text = textItem()->text();
        QVERIFY2(text == QStringLiteral("SN%1").arg(7 + marked) || text == QStringLiteral("SN%1").arg(8 + marked),
                 qPrintable(text));
    }

    // The preview's red light runs until switched off; a duration reported
    // during it is handed back to the device but not shown.
    void preview()
    {
        enterPage();
        settle();
        child("btnPreview")->click();
        QCOMPARE(child("btnPreview")->text(), QStringLiteral("Stop"));
        QVERIFY(page->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(bench->commands().count(QStringLiteral("03")) >= 2, MkMarkTestBench::WaitMs);
        QCOMPARE(bench->commands().first(), QStringLiteral("11:08"));
        QTRY_COMPARE_WITH_TIMEOUT(bench->device->markDuration(), 42, MkMarkTestBench::WaitMs);
        QCOMPARE(label("labelMarkTime"), QStringLiteral("0"));
        child("btnPreview")->click();
        QCOMPARE(child("btnPreview")->text(), QStringLiteral("Preview"));
        QVERIFY(!page->isBusy());
        QTRY_COMPARE_WITH_TIMEOUT(bench->commands().last(), QStringLiteral("11:00"), MkMarkTestBench::WaitMs);
        QCOMPARE(bench->device->markCount(), 0);
    }

    // Controls the login may not use stay disabled whatever the page enables
    // again: on entering, after a mark, when a preview stops. A denied
    // control that runs stops, and Mark does not start however it is called.
    void deniedControlsStayDisabled()
    {
        enterPage();
        settle();
        child("btnPreview")->click();
        QVERIFY(page->isBusy());
        grantAllBut({"Static Mark", "Preview"});
        QVERIFY(!page->isBusy());
        QCOMPARE(child("btnPreview")->text(), QStringLiteral("Preview"));
        QVERIFY(!bench->device->isPreview());

        editor->restoreItems(page->items());
        enterPage();
        QVERIFY(child("btnMark")->isEnabled());
        QVERIFY(!child("btnPreview")->isEnabled());
        QVERIFY(!child<QRadioButton>("btnStaticMark")->isEnabled());
        child("btnMark")->click();
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
        QVERIFY(!page->isBusy());
        QVERIFY(child("btnMark")->isEnabled());
        QVERIFY(child("btnHandler")->isEnabled());
        QVERIFY(child("btnFocusing")->isEnabled());
        QVERIFY(!child("btnPreview")->isEnabled());
        QVERIFY(!child<QRadioButton>("btnStaticMark")->isEnabled());

        // Mark denied: the next hand-over leaves it off and Preview, allowed
        // again, follows the page once more.
        grantAllBut({"Mark"});
        afterMark();
        QVERIFY(!child("btnMark")->isEnabled());
        QVERIFY(child("btnPreview")->isEnabled());
        child("btnMark")->setChecked(true);
        page->on_btnMark_clicked(true);
        QVERIFY(!page->isBusy());
        QTest::qWait(200);
        QCOMPARE(bench->device->markCount(), 1);

        // Given back, the page's own state returns.
        grantAllBut({});
        QVERIFY(child("btnMark")->isEnabled());
        QVERIFY(child<QRadioButton>("btnStaticMark")->isEnabled());
    }

    // The spin box maps -100..100 onto the focus value; each change of the
    // button switches focusing over, and the fly record keeps the value
    // without a save. Mark switches focusing off first.
    void focusing_data()
    {
        QTest::addColumn<int>("assist");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("50") << 50 << QByteArray("80 11 07 ff bf");
        QTest::newRow("0") << 0 << QByteArray("80 11 07 ff 7f");
        QTest::newRow("100") << 100 << QByteArray("80 11 07 ff ff");
        QTest::newRow("-100") << -100 << QByteArray("80 11 07 00 00");
    }
    void focusing()
    {
        QFETCH(int, assist);
        QFETCH(QByteArray, payload);
        enterPage();
        const QMap<QString, QByteArray> files = folderFiles();
        settle();
        child<QSpinBox>("spinBoxAssistFocus")->setValue(assist);
        child("btnFocusing")->click();
        QTRY_COMPARE_WITH_TIMEOUT(bench->controller.payloads().size(), 1, MkMarkTestBench::WaitMs);
        QCOMPARE(bench->controller.payloads().at(0).toHex(' '), payload);
        QCOMPARE(MkSettingsManager::getInstance()->getFlyParam()->getAssistFocus(), assist);
        QCOMPARE(folderFiles(), files);

        child("btnMark")->click();
        QVERIFY(!child("btnFocusing")->isChecked());
        QVERIFY(!bench->device->isFocus());
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
        QCOMPARE(bench->commands().mid(0, 2), (QStringList{"11:07", "11:00"}));
    }

    void assistFocusIsStoredAndRestored()
    {
        child<QSpinBox>("spinBoxAssistFocus")->setValue(-30);
        page->storeAssistFocus();
        MkSettingsManager::release();
        MkSettingsManager::getInstance()->load();
        QCOMPARE(MkSettingsManager::getInstance()->getFlyParam()->getAssistFocus(), -30);
        child<QSpinBox>("spinBoxAssistFocus")->setValue(0);
        page->restoreAssistFocus();
        QCOMPARE(child<QSpinBox>("spinBoxAssistFocus")->value(), -30);
    }

    // The delay field takes whole numbers up to 100000; the device hears of
    // the delay when the button is clicked and when editing finishes.
    void triggerDelay()
    {
        enterPage();
        auto *field = child<QLineEdit>("lineEdit");
        field->clear();
        QTest::keyClicks(field, QStringLiteral("1000001"));
        QCOMPARE(field->text(), QStringLiteral("100000"));
        field->setText(QStringLiteral("400"));
        child<QRadioButton>("btnTriggerDelay")->click();
        QElapsedTimer clock;
        clock.start();
        child("btnMark")->click();
        // The mark waits for the delay before it starts.
        QVERIFY(bench->device->isIdle());
        QVERIFY(bench->device->isBusy());
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
        QVERIFY(clock.elapsed() >= 400);

        // Unchecked, then the field edited: the mark starts at once.
        child<QRadioButton>("btnTriggerDelay")->click();
        field->setText(QString());
        emit field->editingFinished();
        child("btnMark")->click();
        QVERIFY(!bench->device->isIdle());
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("2"), MkMarkTestBench::WaitMs);
    }

    // Start Mark with nothing to mark stays checked and busy, silently;
    // with a job it previews and marks on every trigger. Static Mark ends it
    // whole.
    void startMark()
    {
        page->setItems({});
        child("btnHandler")->click();
        QVERIFY(child("btnHandler")->isChecked());
        QCOMPARE(child("btnHandler")->text(), QStringLiteral("Start Mark"));
        QVERIFY(page->isBusy());
        child("btnHandler")->click();
        QVERIFY(!page->isBusy());

        enterPage();
        child("btnHandler")->click();
        QCOMPARE(child("btnHandler")->text(), QStringLiteral("Stop Mark"));
        QVERIFY(child("btnPreview")->isChecked());
        QVERIFY(!child<QLineEdit>("lineEdit")->isEnabled());
        QVERIFY(!child<QRadioButton>("btnTriggerDelay")->isEnabled());
        QVERIFY(bench->device->isAutoTrigger());
        QTRY_VERIFY_WITH_TIMEOUT(bench->commands().contains(QStringLiteral("03")), MkMarkTestBench::WaitMs);
        emit bench->device->sigMarkState(MarkTrigger);
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
        QVERIFY(child("btnHandler")->isChecked());
        QCOMPARE(textItem()->text(), QStringLiteral("SN8"));

        child<QRadioButton>("btnStaticMark")->click();
        QVERIFY(!child("btnHandler")->isChecked());
        QCOMPARE(child("btnHandler")->text(), QStringLiteral("Start Mark"));
        QVERIFY(!child("btnPreview")->isChecked());
        QVERIFY(child<QLineEdit>("lineEdit")->isEnabled());
        QVERIFY(child<QRadioButton>("btnTriggerDelay")->isEnabled());
        QVERIFY(!bench->device->isAutoTrigger());
        QVERIFY(!page->isBusy());
        QTRY_COMPARE_WITH_TIMEOUT(bench->commands().last(), QStringLiteral("11:00"), MkMarkTestBench::WaitMs);
        const int marks = bench->device->markCount();
        emit bench->device->sigMarkState(MarkTrigger);
        QTest::qWait(100);
        QCOMPARE(bench->device->markCount(), marks);
    }

    // "Stop" stops what runs through the device's stop: work mode 0 at once
    // and nothing after it, the mark not counted, the page at rest as soon as
    // the device is ready, and the next Mark marks.
    void stopStopsWhatRuns_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("single mark") << "single";
        QTest::newRow("repeat marking") << "repeat";
        QTest::newRow("preview") << "preview";
    }
    void stopStopsWhatRuns()
    {
        QFETCH(QString, what);
        setFly(what == QLatin1String("repeat"));
        enterPage();
        settle();
        // The controller marks each job for 8 s.
        bench->controller.setMarkDuration(8000);
        if (what == QLatin1String("repeat"))
            child<QRadioButton>("btnStaticMark")->click();
        QPushButton *button = child(what == QLatin1String("preview") ? "btnPreview" : "btnMark");
        button->click();
        QTRY_COMPARE_WITH_TIMEOUT(bench->controller.marksBegun(), 1, MkMarkTestBench::WaitMs);
        QTest::qWait(300);
        QCOMPARE(button->text(), QStringLiteral("Stop"));
        QVERIFY(bench->device->isBusy());

        const qint64 stopped = bench->controller.elapsedUs();
        button->click();
        QTRY_VERIFY_WITH_TIMEOUT(atRest(), MkMarkTestBench::WaitMs);
        QVERIFY(!bench->device->isBusy());
        QVERIFY(!bench->device->isAutoMarking());
        QTRY_COMPARE_WITH_TIMEOUT(bench->commands().last(), QStringLiteral("11:00"), MkMarkTestBench::WaitMs);
        qInfo() << what << "stopped: work mode 0 at the controller"
                << (bench->controller.records().last().arrivalUs - stopped) / 1000.0 << "ms after Stop";
        const int frames = bench->commands().size();
        QTest::qWait(300);
        QCOMPARE(bench->commands().size(), frames);
        QCOMPARE(bench->device->markCount(), 0);
        QCOMPARE(label("labelMarkTotal"), QStringLiteral("0"));
        QCOMPARE(bench->controller.completedMarks(), 0);
        // A mark stopped says so until the next mark; a preview is no mark.
        QCOMPARE(label("labelMarkStatus"), what == QLatin1String("preview") ? QString() : QStringLiteral("Mark stopped"));

        // The next Mark marks.
        if (what == QLatin1String("repeat"))
            child<QRadioButton>("btnStaticMark")->click();
        bench->controller.setMarkDuration(42);
        child("btnMark")->click();
        QCOMPARE(label("labelMarkStatus"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
        QVERIFY(atRest());
    }

    // A job with an item that cannot be built is refused before anything is
    // sent; the page says which item and why until the next mark.
    void refusedJobSaysWhy()
    {
        editorHoldsTheJob = false;
        MkShapeManager job;
        MkAbstractGraphicsItem *rect = job.addShape(ShapeType::Rect, QRectF(-10, -10, 20, 20));
        auto *code = static_cast<MkGraphicsBarCodeItem *>(job.addShape(ShapeType::BarCode, QRectF(-10, 12, 10, 10)));
        code->setBarCodeType(Ean13);
        code->setText(QStringLiteral("ABC"));
        page->setItems({rect, code});
        settle();
        child("btnMark")->click();
        QTRY_VERIFY_WITH_TIMEOUT(atRest(), MkMarkTestBench::WaitMs);
        QCOMPARE(bench->device->lastFailure(), MkAbstractMarkDevice::UnbuildableItem);
        QTRY_VERIFY2_WITH_TIMEOUT(label("labelMarkStatus").startsWith(QStringLiteral("Not marked: item 1 of the object list (BarCode): ")),
                     qPrintable(label("labelMarkStatus")), MkMarkTestBench::WaitMs);
        QVERIFY(shown());
        QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page-refused")));
        {
            // The reason shown follows a change of language, and back.
            QTranslator *chinese = MkTranslations::install(0, this);
            QTranslator *engine = MkTranslations::install(1, this);
            QCoreApplication::processEvents();
            QVERIFY2(label("labelMarkStatus").startsWith(QStringLiteral("未打标：对象列表第 1 项（条码）")),
                     qPrintable(label("labelMarkStatus")));
            child("btnMark")->click();
            QTRY_VERIFY_WITH_TIMEOUT(label("labelMarkStatus").startsWith(QStringLiteral("未打标：对象列表第 1 项（条码）")),
                                     MkMarkTestBench::WaitMs);
            QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page-refused-zh")));
            MkTranslations::remove(engine);
            MkTranslations::remove(chinese);
            QCoreApplication::processEvents();
            QVERIFY(label("labelMarkStatus").startsWith(QStringLiteral("Not marked: item 1 of the object list (BarCode): ")));
        }
        QTest::qWait(200);
        QVERIFY(bench->controller.payloads().isEmpty());
        QCOMPARE(label("labelMarkTotal"), QStringLiteral("0"));

        // Mended, the job marks and the reason goes.
        code->setBarCodeType(Code128Auto);
        child("btnMark")->click();
        QCOMPARE(label("labelMarkStatus"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
    }

    // Trigger marking stays armed while the controller is gone; each
    // trigger then counts as a missed mark.
    void triggersWhileTheControllerIsGoneAreMissed()
    {
        enterPage();
        child("btnHandler")->click();
        QVERIFY(bench->device->isAutoTrigger());
        const quint16 port = bench->controller.port();
        bench->controller.close();
        QTRY_VERIFY_WITH_TIMEOUT(!bench->device->isLinkUp(), MkMarkTestBench::WaitMs);
        emit bench->device->sigMarkState(MarkTrigger);
        emit bench->device->sigMarkState(MarkTrigger);
        QTRY_COMPARE_WITH_TIMEOUT(label("labelLeakyCount"), QStringLiteral("2"), MkMarkTestBench::WaitMs);
        QVERIFY(child("btnHandler")->isChecked());
        QVERIFY(bench->device->isAutoTrigger());
        QVERIFY(bench->controller.listen(port));
        QTRY_VERIFY_WITH_TIMEOUT(bench->device->isLinkUp(), MkMarkTestBench::WaitMs);
        emit bench->device->sigMarkState(MarkTrigger);
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
        child("btnReset")->click();
        QCOMPARE(label("labelLeakyCount"), QStringLiteral("0"));
        QCOMPARE(bench->device->missedMarks, 0);
        child("btnHandler")->click();
    }

    // Every mark the device refuses or ends uncounted returns the page to
    // rest (or leaves a mark in flight running) and says why until the next
    // mark; so does a preview refused.
    void everyFailureSaysWhy_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("text");
        QTest::newRow("controller gone") << "gone" << int(MkAbstractMarkDevice::LinkDown)
                                         << "Not marked: the controller is not connected";
        QTest::newRow("preview, controller gone") << "preview gone" << int(MkAbstractMarkDevice::LinkDown)
                                                  << "Not marked: the controller is not connected";
        QTest::newRow("trigger during a mark") << "busy" << int(MkAbstractMarkDevice::Busy)
                                               << "Not marked: a mark is still in progress";
        QTest::newRow("too many points") << "large" << int(MkAbstractMarkDevice::TooLarge)
                                         << "Not marked: the job has too many points: ";
        QTest::newRow("more objects than the controller counts") << "records" << int(MkAbstractMarkDevice::TooManyRecords)
                                                                 << "Not marked: the job holds 65,536 objects, more than "
                                                                    "the 65,535 the controller takes in one job";
        QTest::newRow("nothing to mark") << "empty" << int(MkAbstractMarkDevice::EmptyJob)
                                         << "Not marked: the job has nothing to mark";
        QTest::newRow("link dropped mid-mark") << "dropped" << int(MkAbstractMarkDevice::LinkLost)
                                               << "Mark failed: the connection to the controller was lost";
        QTest::newRow("no mark done") << "no reply" << int(MkAbstractMarkDevice::NoReply)
                                      << "Mark failed: the controller did not report the mark done";
    }
    void everyFailureSaysWhy()
    {
        QFETCH(QString, what);
        QFETCH(int, failure);
        QFETCH(QString, text);
        editorHoldsTheJob = false;
        MkShapeManager job;
        MkAbstractGraphicsItem *rect = job.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
        if (what == QLatin1String("empty")) {
            MkFillParam fill;
            fill.isEnableBorder = false;
            rect->setFillParam(fill);
        }
        page->setItems({rect});
        settle();
        MkMarkGraph line;
        if (what == QLatin1String("large")) {
            MkMarkObject object;
            object.penId = 1;
            object.outline.append(QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(double(MkAbstractMarkDevice::PointCap), 0)}));
            object.bounds = object.outline.first().boundingRect();
            line.objects.append(object);
            line.bounds = object.bounds;
            MkMarkTestBench::setPens(200);
            bench->device->setMarkGraph(true, &line);
        } else if (what == QLatin1String("records")) {
            MkMarkObject object;
            object.penId = 1;
            object.outline.append(QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(20, 0)}));
            object.bounds = object.outline.first().boundingRect();
            line.objects = QVector<MkMarkObject>(65536, object);
            line.bounds = object.bounds;
            bench->device->setMarkGraph(true, &line);
        } else if (what.endsWith(QLatin1String("gone"))) {
            bench->controller.close();
            QTRY_VERIFY_WITH_TIMEOUT(!bench->device->isLinkUp(), MkMarkTestBench::WaitMs);
        } else if (what == QLatin1String("dropped")) {
            bench->controller.setFault(MkFakeController::DropMidMark);
        } else if (what == QLatin1String("no reply")) {
            bench->device->setReplyMargin(300);
            bench->controller.setFault(MkFakeController::NoReply);
        } else if (what == QLatin1String("busy")) {
            bench->controller.setMarkDuration(8000);
        }

        child(what == QLatin1String("preview gone") ? "btnPreview" : "btnMark")->click();
        if (what == QLatin1String("busy")) {
            QTRY_COMPARE_WITH_TIMEOUT(bench->controller.marksBegun(), 1, MkMarkTestBench::WaitMs);
            // A trigger from the line while the mark runs.
            bench->device->triggerMark();
            QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkStatus"), text, MkMarkTestBench::WaitMs);
            QCOMPARE(int(bench->device->lastFailure()), failure);
            // The mark goes on until the operator stops it; the reason stays
            // until then.
            QTest::qWait(200);
            QVERIFY(page->isBusy());
            QCOMPARE(label("labelMarkStatus"), text);
            child("btnMark")->click();
            text = QStringLiteral("Mark stopped");
        } else {
            QTRY_VERIFY2_WITH_TIMEOUT(label("labelMarkStatus").startsWith(text), qPrintable(label("labelMarkStatus")),
                                      MkMarkTestBench::WaitMs);
            QCOMPARE(int(bench->device->lastFailure()), failure);
        }
        QTRY_VERIFY_WITH_TIMEOUT(atRest(), MkMarkTestBench::WaitMs);
        QCOMPARE(child("btnPreview")->text(), QStringLiteral("Preview"));
        QVERIFY(label("labelMarkStatus").startsWith(text));
        QVERIFY(child<QLabel>("labelMarkStatus")->isVisibleTo(page));
        QCOMPARE(label("labelMarkTotal"), QStringLiteral("0"));
        bench->device->setMarkGraph(false, nullptr);
    }

    // The head of the controls says whether the controller is connected,
    // and follows it when it goes and comes back.
    void linkIndicatorFollowsTheController()
    {
        enterPage();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QCOMPARE(label("labelLink"), QStringLiteral("Controller connected"));
        const quint16 port = bench->controller.port();
        bench->controller.close();
        QTRY_COMPARE_WITH_TIMEOUT(label("labelLink"), QStringLiteral("Controller not connected"),
                                  MkMarkTestBench::WaitMs);
        child("btnMark")->click();
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkStatus"), QStringLiteral("Not marked: the controller is not connected"),
                                  MkMarkTestBench::WaitMs);
        page->document()->slotViewDisplayItem();
        QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page-controller-gone")));
        {
            QTranslator *chinese = MkTranslations::install(0, this);
            QCoreApplication::processEvents();
            QCOMPARE(label("labelLink"), QStringLiteral("控制器未连接"));
            child("btnMark")->click();
            QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkStatus"), QStringLiteral("未打标：控制器未连接"), MkMarkTestBench::WaitMs);
            QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page-controller-gone-zh")));
            MkTranslations::remove(chinese);
            QCoreApplication::processEvents();
        }
        QVERIFY(bench->controller.listen(port));
        QTRY_COMPARE_WITH_TIMEOUT(label("labelLink"), QStringLiteral("Controller connected"), MkMarkTestBench::WaitMs);
        // The reason stays until the next mark, which marks.
        QVERIFY(!label("labelMarkStatus").isEmpty());
        child("btnMark")->click();
        QCOMPARE(label("labelMarkStatus"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
    }

    // Playing the simulation changes nothing of what a real mark sends.
    void simulationLeavesMarksAsTheyWere()
    {
        editorHoldsTheJob = false;
        MkShapeManager job;
        MkAbstractGraphicsItem *rect = job.addShape(ShapeType::Rect, QRectF(-10, -10, 20, 20));
        MkFillParam fill;
        fill.fillType = int(FillType::Line);
        rect->setFillParam(fill);
        page->setItems({rect});
        // Shapes build their hatch when first drawn.
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        settle();
        child("btnMark")->click();
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(bench->commands().contains(QStringLiteral("11:00")), MkMarkTestBench::WaitMs);
        const QList<QByteArray> before = pointPayloads();
        QVERIFY(!before.isEmpty());

        child("btnSimulation")->click();
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
        MkWidgetSimulationMarking *view = page->simulationView();
        QCOMPARE(view->shapeManager(), page->document()->itemMag());
        view->findChild<QAbstractButton *>("checkBox")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!view->simulationDevice()->getBuildingList().records.isEmpty(),
                                 MkMarkTestBench::WaitMs);
        QCOMPARE(page->document()->itemMag()->getScale().first, 1.0f);
        QTRY_VERIFY_WITH_TIMEOUT(!view->lastPoints().isEmpty(), MkMarkTestBench::WaitMs);
        view->findChild<QAbstractButton *>("checkBox")->click();
        view->findChild<QAbstractButton *>("BackBtn")->click();
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);

        bench->controller.clearRecords();
        child("btnMark")->click();
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("2"), MkMarkTestBench::WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(bench->commands().contains(QStringLiteral("11:00")), MkMarkTestBench::WaitMs);
        QCOMPARE(pointPayloads(), before);
    }

    // The device's list of items may outlive an item.
    void anItemDeletedAfterTheHandOver()
    {
        editorHoldsTheJob = false;
        MkShapeManager job;
        MkAbstractGraphicsItem *rect = job.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
        MkAbstractGraphicsItem *ellipse = job.addShape(ShapeType::Ellipse, QRectF(20, 0, 10, 10));
        page->setItems({rect, ellipse});
        delete ellipse;
        child("btnMark")->click();
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
    }

    // The page opens on the whole job at every panel size, and a new job
    // handed to it shows whole too; "Display" fits the whole job again,
    // whatever is selected or zoomed. The job is no smaller than half the view.
    void theWholeJobIsInView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x480") << QSize(800, 480);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void theWholeJobIsInView()
    {
        QFETCH(QSize, size);
        editorHoldsTheJob = false;
        MkGraphicsView *view = page->document()->view();
        const auto holdsTheJob = [this, view]() {
            QRectF job;
            for (MkAbstractGraphicsItem *item : page->items())
                job |= item->sceneBoundingRect();
            const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
            if (!shown.contains(job)) {
                qWarning() << "job" << job << "view" << shown;
                return false;
            }
            return job.width() >= shown.width() / 2 || job.height() >= shown.height() / 2;
        };
        const MkCoord *coord = MkCoord::getInstance();
        // A picture high up at the left, an ellipse low at the right.
        MkShapeManager job;
        QImage black(120, 90, QImage::Format_RGB32);
        black.fill(Qt::black);
        auto *picture = new MkPixmap(black);
        job.scene()->addItem(picture);
        picture->setPos(coord->mm2pix(-60), coord->mm2pix(-70));
        MkAbstractGraphicsItem *ellipse = job.addShape(ShapeType::Ellipse, QRectF(0, 0, 20, 10));
        ellipse->setPos(coord->mm2pix(40), coord->mm2pix(30));
        page->setItems({picture, ellipse});
        page->resize(size);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QVERIFY(holdsTheJob());
        QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page-whole-job-%1x%2").arg(size.width()).arg(size.height())));

        ellipse->setSelected(true);
        for (int i = 0; i < 3; ++i)
            child("btnZoomIn_1")->click();
        QVERIFY(!holdsTheJob());
        child("btnDisplay")->click();
        QVERIFY(holdsTheJob());

        // Another job, far off at the right, as the editor hands it over.
        for (MkAbstractGraphicsItem *item : page->items())
            job.scene()->addItem(item);
        MkShapeManager other;
        MkAbstractGraphicsItem *rect = other.addShape(ShapeType::Rect, QRectF(0, 0, 8, 8));
        rect->setPos(coord->mm2pix(150), coord->mm2pix(80));
        page->setItems({rect});
        QVERIFY(holdsTheJob());
        // The same job handed back after a mark stays as the operator left it.
        child("btnZoomOut_1")->click();
        const double scale = view->getDisplayScale();
        other.scene()->addItem(rect);
        page->setItems({rect});
        QCOMPARE(view->getDisplayScale(), scale);

        // A reason showing under the view makes it shorter: the whole job
        // is fitted to it again, and again once the reason goes.
        for (MkAbstractGraphicsItem *item : page->items())
            other.scene()->addItem(item);
        page->setItems({picture, ellipse});
        child("btnDisplay")->click();
        const int height = view->height();
        page->showStatus([] { return QStringLiteral("Not marked: a reason long enough to take two lines under the "
                                                    "document, as the longest reasons do on the smallest panel"); });
        QTRY_VERIFY_WITH_TIMEOUT(view->height() < height, MkMarkTestBench::WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(holdsTheJob(), MkMarkTestBench::WaitMs);
        page->clearStatus();
        QTRY_COMPARE_WITH_TIMEOUT(view->height(), height, MkMarkTestBench::WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(holdsTheJob(), MkMarkTestBench::WaitMs);
    }

    void fieldSizeAndDisplay()
    {
        MkGalvoParam galvo = *MkSettingsManager::getInstance()->getGalvoParam();
        galvo.setFieldSize(101);
        MkSettingsManager::getInstance()->setGalvoParam(galvo);
        page->filedSizeChange();
        QCOMPARE(page->document()->view()->getWorkArea(), QRect(-50, -50, 101, 101));

        enterPage();
        page->show();
        const double fitted = page->document()->view()->getDisplayScale();
        child("btnZoomIn_1")->click();
        QVERIFY(page->document()->view()->getDisplayScale() != fitted);
        child("btnDisplay")->click();
        QCOMPARE(page->document()->view()->getDisplayScale(), fitted);
        QVERIFY(!page->document()->isEnabled());
    }

    // The texts that follow the page's state come back after a language change.
    void textsFollowTheLanguage()
    {
        enterPage();
        child("btnHandler")->click();
        MkBracketTranslator translator;
        QApplication::installTranslator(&translator);
        QCoreApplication::processEvents();
        QCOMPARE(child("btnHandler")->text(), QStringLiteral("[Stop Mark]"));
        QCOMPARE(child("btnPreview")->text(), QStringLiteral("[Stop]"));
        QCOMPARE(child("btnMark")->text(), QStringLiteral("[Mark]"));
        QCOMPARE(child("btnSimulation")->text(), QStringLiteral("[Simulation]"));
        QCOMPARE(child<QRadioButton>("btnStaticMark")->text(), QStringLiteral("[Staic Mark]"));
        QApplication::removeTranslator(&translator);
        QCoreApplication::processEvents();
        QCOMPARE(child("btnHandler")->text(), QStringLiteral("Stop Mark"));
        child("btnHandler")->click();
    }

    // A selection made in the editor marks only the selected items; the page
    // says so, with how many of how many, and marks the whole job again
    // once the selection is cleared there.
    void aSelectionIsShownAndTheWholeJobIsOnePressAway()
    {
        // The text, on top of the rectangle, selected in the editor.
        editor->itemList().first()->setSelected(true);
        enterPage();
        settle();
        auto *note = child<QWidget>("widgetSelection");
        QVERIFY(note->isVisibleTo(page));
        QCOMPARE(label("labelSelection"), QStringLiteral("Only the selected items will be marked: 1 of 2"));
        QVERIFY(shown());
        QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page-selection")));
        {
            QTranslator *chinese = MkTranslations::install(0, this);
            QCoreApplication::processEvents();
            QCOMPARE(label("labelSelection"), QStringLiteral("只标记选中的对象：共 2 个中的 1 个"));
            QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page-selection-zh")));
            MkTranslations::remove(chinese);
            QCoreApplication::processEvents();
        }

        child("btnMark")->click();
        QVERIFY(!child("btnMarkWhole")->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
        QCOMPARE(jobObjectCounts(), QList<int>{1});
        // Back from the editor, the selection holds.
        QVERIFY(note->isVisibleTo(page));
        settle();

        child("btnMarkWhole")->click();
        QVERIFY(!note->isVisibleTo(page));
        QVERIFY(page->items().first()->scene()->selectedItems().isEmpty());
        child("btnMark")->click();
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("2"), MkMarkTestBench::WaitMs);
        QCOMPARE(jobObjectCounts(), QList<int>{2});
        QVERIFY(!note->isVisibleTo(page));
    }

    // While the frames go out the bar under the document shows the share
    // sent, moving at least once a second, then that the controller marks;
    // it goes with the mark done.
    void progressWhileTheJobGoesOut()
    {
        editorHoldsTheJob = false;
        MkShapeManager job;
        MkAbstractGraphicsItem *rect = hatchedSquare(job, 0.1);
        page->setItems({rect});
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        settle();
        // 10 ms after each of some 200 frames: about two seconds to send.
        bench->writeConfig(10);
        MkLinkState::setCachedPause(0);
        bench->controller.setMarkDuration(1500);
        auto *bar = child<QProgressBar>("progressMark");
        QVERIFY(!bar->isVisibleTo(page));

        child("btnMark")->click();
        QList<int> sending;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && !bar->text().startsWith(QLatin1String("Marking"))) {
            QVERIFY(bar->isVisibleTo(page));
            if (bar->text().startsWith(QLatin1String("Sending the job: ")))
                sending.append(bar->value());
            if (sending.size() == 2)
                QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page-sending")));
            QTest::qWait(500);
        }
        qInfo() << "share sent every 500 ms (of 1000):" << sending;
        QVERIFY2(sending.size() >= 3, qPrintable(QString::number(sending.size())));
        for (int i = 2; i < sending.size(); ++i)
            QVERIFY2(sending.at(i) > sending.at(i - 2), "the bar stood still for a second");
        QCOMPARE(bar->text(), QStringLiteral("Marking: waiting for the controller"));
        QCOMPARE(bar->value(), bar->maximum());
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
        QVERIFY(!bar->isVisibleTo(page));
        bench->writeConfig(1);
        MkLinkState::setCachedPause(0);
    }

    // After Stop the page says that the mark was stopped, in either
    // language. The items handed back while the mark runs leave Preview off.
    void stopIsSaidInEitherLanguage()
    {
        enterPage();
        settle();
        bench->controller.setMarkDuration(8000);
        QTranslator *chinese = MkTranslations::install(0, this);
        QCoreApplication::processEvents();
        child("btnMark")->click();
        QTRY_COMPARE_WITH_TIMEOUT(bench->controller.marksBegun(), 1, MkMarkTestBench::WaitMs);
        QCOMPARE(afterMarks, 1);
        QVERIFY(!child("btnPreview")->isEnabled());
        child("btnMark")->click();
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkStatus"), QStringLiteral("打标已停止"), MkMarkTestBench::WaitMs);
        MkTranslations::remove(chinese);
        QCoreApplication::processEvents();
    }

    // An item past the marking field refuses the job, Mark and Preview
    // alike; the page names it by the number the editor's object list shows.
    void itemPastTheFieldIsNamedAsTheObjectListNumbersIt()
    {
        auto *list = static_cast<MkItemModel *>(editor->document()->itemMag()->itemModel());
        bench->device->setObjectList(list);
        MkAbstractGraphicsItem *ellipse = editor->document()->itemMag()->addShape(ShapeType::Ellipse, QRectF(0, 0, 10, 10));
        // Its left edge 70 mm right of the centre: the field reaches 65.5 mm.
        ellipse->setPos(MkCoord::getInstance()->mm2pix(70), 0);
        const QString number = list->index(list->rowOf(ellipse), 0).data().toString();
        QCOMPARE(number, QStringLiteral("2"));
        enterPage();
        settle();
        const QString named = QStringLiteral("Not marked: item %1 of the object list (Ellipse) lies ").arg(number);
        for (const char *button : {"btnMark", "btnPreview"}) {
            child(button)->click();
            QTRY_VERIFY2_WITH_TIMEOUT(label("labelMarkStatus").startsWith(named), qPrintable(label("labelMarkStatus")),
                                      MkMarkTestBench::WaitMs);
            QVERIFY(label("labelMarkStatus").endsWith(QLatin1String(" mm outside the marking field")));
            QTRY_VERIFY_WITH_TIMEOUT(atRest(), MkMarkTestBench::WaitMs);
            QCOMPARE(bench->device->lastFailure(), MkAbstractMarkDevice::OutsideField);
            page->clearStatus();
        }
        QTest::qWait(200);
        QVERIFY(bench->controller.payloads().isEmpty());
        QCOMPARE(label("labelMarkTotal"), QStringLiteral("0"));
    }

    // What a job takes is stored while the job is prepared: a job refused on
    // the way (an item past the field) gives its number back, in the file as
    // in memory, whether its store was still writing or had written; nothing
    // is sent, and the next good mark marks that number.
    void aJobRefusedAfterItsStoreBeganGivesItsNumberBack_data()
    {
        QTest::addColumn<bool>("written");
        QTest::newRow("refused while its store writes") << false;
        QTest::newRow("refused once its store has written") << true;
    }
    void aJobRefusedAfterItsStoreBeganGivesItsNumberBack()
    {
        QFETCH(bool, written);
        openJob(true);
        QCOMPARE(nextInFile(), QStringLiteral("SN7"));
        std::optional<MkHeldFileWrites> held;
        if (written)
            storeAnswersAtOnce = true;
        else
            held.emplace();
        enterPage();
        settle();
        child("btnMark")->click();
        if (!written) {
            QVERIFY(QTest::qWaitFor([&] { return held->begun() > 0; }, MkMarkTestBench::WaitMs));
            QVERIFY(page->isBusy() || atRest());
        }
        QTRY_VERIFY_WITH_TIMEOUT(atRest(), MkMarkTestBench::WaitMs);
        QCOMPARE(bench->device->lastFailure(), MkAbstractMarkDevice::OutsideField);
        QCOMPARE(textItem()->text(), QStringLiteral("SN7"));
        if (!written) {
            // The store's write, then the one that gives its number back.
            held->letGo(2);
            QVERIFY(QTest::qWaitFor([&] { return held->begun() == 2; }, MkMarkTestBench::WaitMs));
        }
        QTRY_COMPARE_WITH_TIMEOUT(nextInFile(), QStringLiteral("SN7"), MkMarkTestBench::WaitMs);
        QTest::qWait(100);
        QVERIFY(bench->controller.payloads().isEmpty());
        QCOMPARE(label("labelMarkTotal"), QStringLiteral("0"));

        // The ellipse moved in, the next mark takes the number given back.
        held.reset();
        for (MkAbstractGraphicsItem *item : page->items()) {
            if (item->getShapeType() == ShapeType::Ellipse)
                item->setPos(0, 0);
        }
        child("btnMark")->click();
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
        QCOMPARE(textItem()->text(), QStringLiteral("SN8"));
        QCOMPARE(nextInFile(), QStringLiteral("SN8"));
    }

    // A value from a device that puts its text past the field refuses the
    // job; the refusal names the value and its source (a listener set up as
    // its page does, by its port, as the log names it), and "Set aside"
    // (under the Mark right) drops it, logged, so that the next value marks.
    void anUnmarkableDeviceValueIsSetAsideByTouch()
    {
        auto *text = dynamic_cast<MkGraphicsTextItem *>(
            editor->document()->itemMag()->addShape(ShapeType::Text, QRectF(0, 0, 10, 5)));
        QVERIFY(text);
        text->setPos(MkCoord::getInstance()->mm2pix(40), 0);
        text->setEnableVariantText(true);
        const int port = freePort();
        MkTcpSource *source = listenOn(text, port);
        QVERIFY(source);
        QTcpSocket host;
        host.connectToHost(QHostAddress::LocalHost, quint16(port));
        QVERIFY(host.waitForConnected(3000));
        const QByteArray wide(60, 'W');
        host.write("\x02" + wide + "\x03\n\x02" "B7\x03\n");
        QTRY_COMPARE_WITH_TIMEOUT(source->getDataNum(), 2, MkMarkTestBench::WaitMs);
        QByteArray replies;
        QTRY_COMPARE_WITH_TIMEOUT(replies += host.readAll(), QByteArray("okok"), MkMarkTestBench::WaitMs);
        enterPage();
        settle();

        MkMessageLog log;
        child("btnMark")->click();
        const QString named = QStringLiteral("the value \"WWWWWWWWWWWWWWWWWWWWWWWW... (60 characters)\" from TcpServer %1")
                                  .arg(port);
        QTRY_VERIFY2_WITH_TIMEOUT(label("labelMarkStatus").contains(named), qPrintable(label("labelMarkStatus")),
                                  MkMarkTestBench::WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(atRest(), MkMarkTestBench::WaitMs);
        QVERIFY(!child("btnSetAside")->isHidden());
        QCOMPARE(source->getDataNum(), 2);
        grantAllBut({QStringLiteral("Mark")});
        QVERIFY(!child("btnSetAside")->isEnabled());
        grantAllBut({});
        QVERIFY(child("btnSetAside")->isEnabled());
        QVERIFY(shown());
        QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page-value-refused")));

        child("btnSetAside")->click();
        QVERIFY(child("btnSetAside")->isHidden());
        QVERIFY2(label("labelMarkStatus").startsWith(QStringLiteral("Set aside, not marked: ") + named),
                 qPrintable(label("labelMarkStatus")));
        QCOMPARE(source->getDataNum(), 1);
        QCOMPARE(log.all().filter(QStringLiteral("TcpServer %1: value \"WWW").arg(port))
                     .filter(QStringLiteral("set aside by the operator, not marked")).size(), 1);
        QCOMPARE(text->text(), QStringLiteral("B7"));

        child("btnMark")->click();
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
        QCOMPARE(source->getDataNum(), 0);
        QCOMPARE(bench->device->lastFailure(), MkAbstractMarkDevice::NoFailure);
    }

    // A text fed by a device shows the value its next mark takes as the
    // device's queue changes, and takes none: the type name while the queue
    // is empty, its head as values come, the type name again after the
    // clear command. Values queued behind the head show nothing more, and
    // changes that come fast are shown at most once an interval. While a
    // mark holds the value it took, that value stays shown. A wider value
    // that takes the job out of view has it fitted again.
    void aDeviceTextShowsWhatItsNextMarkTakes()
    {
        auto *text = dynamic_cast<MkGraphicsTextItem *>(
            editor->document()->itemMag()->addShape(ShapeType::Text, QRectF(-5, -20, 10, 5)));
        QVERIFY(text);
        text->setEnableVariantText(true);
        const int port = freePort();
        MkTcpSource *source = listenOn(text, port);
        QVERIFY(source);
        enterPage();
        settle();
        QVERIFY(shown());
        QCOMPARE(text->text(), QStringLiteral("TcpServer"));
        auto *follower = page->findChild<MkDeviceTextFollower *>();
        QVERIFY(follower);
        QElapsedTimer clock;
        clock.start();
        QList<qint64> shownAt;
        connect(follower, &MkDeviceTextFollower::sigTextsShown, this, [&] { shownAt.append(clock.elapsed()); });
        QSignalSpy heads(MkDeviceQueues::instance(), &MkDeviceQueues::sigHeadChanged);
        QTcpSocket host;
        host.connectToHost(QHostAddress::LocalHost, quint16(port));
        QVERIFY(host.waitForConnected(3000));
        auto send = [&host](const QByteArray &frames) { QVERIFY(host.write(frames) == frames.size()); };

        send("\x02" "A1\x03\n");
        QTRY_COMPARE_WITH_TIMEOUT(text->text(), QStringLiteral("A1"), MkMarkTestBench::WaitMs);
        QCOMPARE(source->getDataNum(), 1);
        QByteArray flood;
        for (int i = 0; i < 300; ++i)
            flood += "\x02" "F" + QByteArray::number(i) + "\x03\n";
        send(flood);
        QTRY_COMPARE_WITH_TIMEOUT(source->getDataNum(), 301, MkMarkTestBench::WaitMs);
        QCOMPARE(heads.size(), 1);
        QCOMPARE(shownAt.size(), 1);
        send("\x02" "clean\x03\n");
        QTRY_COMPARE_WITH_TIMEOUT(text->text(), QStringLiteral("TcpServer"), MkMarkTestBench::WaitMs);
        QCOMPARE(shownAt.size(), 2);

        // The head changes 81 times in a row: shown once an interval at most.
        QByteArray churn;
        for (int i = 0; i < 40; ++i)
            churn += "\x02" "B" + QByteArray::number(i) + "\x03\n\x02" "clean\x03\n";
        send(churn + "\x02" "Z9\x03\n");
        QTRY_COMPARE_WITH_TIMEOUT(text->text(), QStringLiteral("Z9"), MkMarkTestBench::WaitMs);
        QCOMPARE(heads.size(), 1 + 1 + 81);
        for (int i = 1; i < shownAt.size(); ++i)
            QVERIFY2(shownAt.at(i) - shownAt.at(i - 1) >= MkDeviceTextFollower::intervalMs * 8 / 10,
                     qPrintable(QString::number(shownAt.at(i) - shownAt.at(i - 1))));

        // A mark waiting in its trigger delay holds Z9: C3 coming meanwhile
        // does not show; stopped, Z9 is given back and shown still.
        child<QLineEdit>("lineEdit")->setText(QStringLiteral("60000"));
        child<QRadioButton>("btnTriggerDelay")->click();
        child("btnMark")->click();
        QVERIFY(bench->device->holdsTakenTexts());
        send("\x02" "C3\x03\n");
        QTRY_COMPARE_WITH_TIMEOUT(source->getDataNum(), 1, MkMarkTestBench::WaitMs);
        QTest::qWait(3 * MkDeviceTextFollower::intervalMs);
        QCOMPARE(text->text(), QStringLiteral("Z9"));
        child("btnMark")->click();
        QTRY_VERIFY_WITH_TIMEOUT(atRest(), MkMarkTestBench::WaitMs);
        child<QRadioButton>("btnTriggerDelay")->click();
        QCOMPARE(source->getDataNum(), 2);
        QCOMPARE(text->text(), QStringLiteral("Z9"));

        send("\x02" "clean\x03\n");
        QTRY_COMPARE_WITH_TIMEOUT(text->text(), QStringLiteral("TcpServer"), MkMarkTestBench::WaitMs);
        QVERIFY(wholeJobInView());
        send("\x02" + QByteArray(40, 'W') + "\x03\n");
        QTRY_COMPARE_WITH_TIMEOUT(text->text(), QString(40, QLatin1Char('W')), MkMarkTestBench::WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(wholeJobInView(), MkMarkTestBench::WaitMs);
        QCOMPARE(source->getDataNum(), 1);
        QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page-device-value")));
    }

    // A date, a time and a shift show what the next mark takes as the
    // project's clock passes a minute or a day, with no mark: only the texts
    // that read the clock are looked at, and only those whose value changed
    // are shown anew. While a mark holds what it took they stay; after a
    // mark they show the next values.
    void clockTextsShowWhatTheNextMarkTakes()
    {
        MkClock::setNow(QDateTime(QDate(2027, 2, 28), QTime(23, 59, 30)));
        MkShapeManager *job = editor->document()->itemMag();
        auto addText = [job](double y, MkAbstractDataSource *source) {
            auto *text = dynamic_cast<MkGraphicsTextItem *>(job->addShape(ShapeType::Text, QRectF(-5, y, 10, 5)));
            text->setEnableVariantText(true);
            text->getVariantText()->addSource(source);
            text->showNextValue();
            return text;
        };
        auto *date = new MkDateSource;
        date->setVecDateTemplate({MkDateSource::DateTemplate{{0, 2, 4}, {"/", "/", ""}}});
        date->setIndex(0);
        auto *time = new MkTimeSource;
        time->setListTimeTemplate({MkTimeSource::TimeTemplate{{0, 2}, {":", ""}}});
        time->setIndex(0);
        time->setIsLeadingZero(true);
        auto *shift = new MkShiftsSource;
        QVERIFY(shift->addItem({QTime(6, 0), QStringLiteral("Day")}));
        QVERIFY(shift->addItem({QTime(22, 0), QStringLiteral("Night")}));
        MkGraphicsTextItem *dateText = addText(-30, date);
        MkGraphicsTextItem *timeText = addText(-40, time);
        MkGraphicsTextItem *shiftText = addText(-50, shift);
        enterPage();
        settle();
        QVERIFY(shown());
        auto shows = [&] { return QStringList({dateText->text(), timeText->text(), shiftText->text()}); };
        QCOMPARE(shows(), QStringList({"2027/2/28", "23:59", "Night"}));
        auto *follower = page->findChild<MkClockTextFollower *>();
        QVERIFY(follower);
        QCOMPARE(follower->texts().size(), 3);
        QList<QList<MkAbstractGraphicsTextItem *>> changed;
        connect(follower, &MkClockTextFollower::sigStale, this,
                [&](const QList<MkAbstractGraphicsTextItem *> &items) { changed.append(items); });

        // A day on: the shift that began yesterday is still in force.
        MkClock::setNow(QDateTime(QDate(2027, 3, 1), QTime(0, 0, 40)));
        QTRY_COMPARE_WITH_TIMEOUT(shows(), QStringList({"2027/3/1", "00:00", "Night"}), MkMarkTestBench::WaitMs);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().size(), 2);
        QCOMPARE(textItem()->text(), QStringLiteral("SN7"));
        MkClock::setNow(QDateTime(QDate(2027, 3, 1), QTime(6, 0, 10)));
        QTRY_COMPARE_WITH_TIMEOUT(shows(), QStringList({"2027/3/1", "06:00", "Day"}), MkMarkTestBench::WaitMs);
        QCOMPARE(changed.size(), 2);

        // A mark waiting in its trigger delay holds what it took.
        child<QLineEdit>("lineEdit")->setText(QStringLiteral("60000"));
        child<QRadioButton>("btnTriggerDelay")->click();
        child("btnMark")->click();
        QVERIFY(bench->device->holdsTakenTexts());
        MkClock::setNow(QDateTime(QDate(2027, 3, 1), QTime(6, 1, 10)));
        QTest::qWait(3 * MkClockTextFollower::intervalMs);
        QCOMPARE(shows(), QStringList({"2027/3/1", "06:00", "Day"}));
        child("btnMark")->click();
        QTRY_VERIFY_WITH_TIMEOUT(atRest(), MkMarkTestBench::WaitMs);
        child<QRadioButton>("btnTriggerDelay")->click();
        QTRY_COMPARE_WITH_TIMEOUT(timeText->text(), QStringLiteral("06:01"), MkMarkTestBench::WaitMs);

        // A mark in the same minute: after it the texts show the next values
        // at once, as the serial number does.
        MkClock::setNow(QDateTime(QDate(2027, 3, 1), QTime(6, 3, 0)));
        child("btnMark")->click();
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
        QCOMPARE(textItem()->text(), QStringLiteral("SN8"));
        QCOMPARE(timeText->text(), QStringLiteral("06:03"));
    }

    // A serial number that reaches the end it stays at is told under the
    // document and in the log once, in either language; later marks repeat
    // it, untold.
    void aSerialAtItsEndIsToldOnce()
    {
        openJob(false, 8);
        enterPage();
        settle();
        QVERIFY(shown());
        const MkMessageLog log;
        const QString told = QStringLiteral("Z540.MkAbstractMarkDevice: the serial number stays at its end 8: later marks repeat it");
        QStringList marked;
        for (int mark = 1; mark <= 3; ++mark) {
            marked << textItem()->text();
            child("btnMark")->click();
            QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QString::number(mark), MkMarkTestBench::WaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(atRest(), MkMarkTestBench::WaitMs);
            QCoreApplication::processEvents();
            if (mark == 2) {
                QCOMPARE(label("labelMarkStatus"),
                         QStringLiteral("The serial number stays at its end 8: later marks repeat it."));
                QVERIFY(child<QLabel>("labelMarkStatus")->isVisibleTo(page));
                QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page-serial-at-end")));
                QTranslator *chinese = MkTranslations::install(0, this);
                QCoreApplication::processEvents();
                QVERIFY(!mkReadsAsEnglish(label("labelMarkStatus")));
                QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page-serial-at-end-zh")));
                MkTranslations::remove(chinese);
                QCoreApplication::processEvents();
            } else {
                QCOMPARE(label("labelMarkStatus"), QString());
            }
        }
        QCOMPARE(marked, QStringList({"SN7", "SN8", "SN8"}));
        QCOMPARE(textItem()->text(), QStringLiteral("SN8"));
        QCOMPARE(log.count(told), 1);
    }

    void screenshots()
    {
        enterPage();
        QVERIFY(shown());
        QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page")));
        bench->controller.setMarkDuration(400);
        child("btnMark")->click();
        QVERIFY(MkScreenshot::save(page, QStringLiteral("mark-page-marking")));
        QTRY_COMPARE_WITH_TIMEOUT(label("labelMarkTotal"), QStringLiteral("1"), MkMarkTestBench::WaitMs);
    }
};

// Without "device_z540" every control does nothing harmful.
class tst_MkWidgetMarkWithoutDevice : public QObject
{
    Q_OBJECT

private slots:
    void everyControlIsHarmless()
    {
        registerProgramItemTypes();
        QTemporaryDir folder;
        MkProgramFolder::setPath(folder.path());
        MkSlotNameGuard slotNames;
        MkWidgetMark page;
        MkShapeManager job;
        MkAbstractGraphicsItem *rect = job.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
        page.setItems({rect});
        QCOMPARE(page.items().size(), 1);
        auto button = [&page](const char *name) { return page.findChild<QAbstractButton *>(QLatin1String(name)); };
        button("btnMark")->click();
        QVERIFY(!page.isBusy());
        QCOMPARE(button("btnMark")->text(), QStringLiteral("Mark"));
        for (const char *name : {"btnPreview", "btnPreview", "btnFocusing", "btnFocusing", "btnReset",
                                 "btnTriggerDelay", "btnStaticMark", "btnStaticMark", "btnSimulation"})
            button(name)->click();
        button("btnHandler")->click();
        QVERIFY(page.isBusy());
        button("btnHandler")->click();
        QVERIFY(!page.isBusy());
        page.refreshVariableTexts();
        MkProgramFolder::setPath(QString());
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    int status = 0;
    {
        tst_MkWidgetMarkWithoutDevice withoutDevice;
        status |= QTest::qExec(&withoutDevice, argc, argv);
    }
    {
        tst_MkWidgetMark page;
        status |= QTest::qExec(&page, argc, argv);
    }
    return status;
}

#include "tst_MkWidgetMark.moc"
