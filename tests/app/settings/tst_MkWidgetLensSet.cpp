/*
 * Drives the lens settings page against a fake controller bench. It checks what Load shows and
 * switches on the device, what save stores and signals, the correction file built from the page's
 * values, the laser and red tests as sent on the wire, and the ratio calculator. init builds a
 * fresh bench, reloads the range and settings managers from their files, attaches a shape manager
 * to the device and creates the page. cleanup tears all of this down again, so no test sees state
 * another test left in memory. Wire checks read the controller's recorded commands and payloads,
 * while status and refusal texts come from the page's label and the modal driver's boxes.
 */
#include "MkAbstractGraphicsItem.h"
#include "MkLensCorrection.h"
#include "MkLensRatio.h"
#include "MkMarkTestBench.h"
#include "MkMessageLog.h"
#include "MkModalDriver.h"
#include "MkParamRangeManager.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkShapeManager.h"
#include "MkSlotNameGuard.h"
#include "MkWidgetLensFile.h"
#include "MkWidgetLensRatioCalculate.h"
#include "MkWidgetLensSet.h"
#include "MkWidgetMark.h"
#include "Shape.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>
#include <QValidator>
#include <QtTest>

// The lens page against the fake controller: what a save stores and sends,
// the correction file, the test figures on the wire, and the ratio.
class tst_MkWidgetLensSet : public QObject
{
    Q_OBJECT

private:
    MkMarkTestBench *bench = nullptr;
    // The document the device holds, as in the program.
    MkShapeManager *document = nullptr;
    MkWidgetLensSet *page = nullptr;

    // These lookups go by object name, and each returns null if the page has no such child.
    QLineEdit *edit(const char *name) const { return page->findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *button(const char *name) const { return page->findChild<QPushButton *>(QLatin1String(name)); }
    // The live galvo record, fetched at each call so it follows the settings manager's release and
    // reload.
    MkGalvoParam *galvo() const { return MkSettingsManager::getInstance()->getGalvoParam(); }
    QString settingsFile() const { return MkSettingsManager::settingsFilePath(); }
    QString lensFile() const { return MkProgramFolder::filePath(QStringLiteral("lens.ctf")); }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The payloads of the last mark begun with work mode 1, up to its work mode 0.
    QList<QByteArray> lastMark() const
    {
        // Walks all recorded payloads and keeps the index of the last one that starts with the
        // mode prefix and has 1 in its third byte.
        const QList<QByteArray> payloads = bench->controller.payloads();
        const QByteArray markMode = QByteArray::fromHex("8011");
        int start = -1;
        for (int i = 0; i < payloads.size(); ++i) {
            if (payloads.at(i).startsWith(markMode) && payloads.at(i).mid(2, 1) == QByteArray(1, 1))
                start = i;
        }
        QList<QByteArray> mark;
        // From that start, collects payloads up to and including the first later one with 0 in its
        // third byte. If no start was found, the loop does not run and the list is empty. Example:
        // for A, S1, B, S0, S1, C, S0 the result is the last three.
        for (int i = qMax(start, 0); start >= 0 && i < payloads.size(); ++i) {
            mark.append(payloads.at(i));
            if (payloads.at(i).startsWith(markMode) && payloads.at(i).mid(2, 1) == QByteArray(1, 0))
                break;
        }
        return mark;
    }

    bool waitForIdleMode() const
    {
        // Polls until command 11:00 appears, the mode these tests treat as idle.
        return QTest::qWaitFor([this] { return bench->commands().contains(QStringLiteral("11:00")); }, MkMarkTestBench::WaitMs);
    }

    // Loads the page from a store whose correction switch is off, so test
    // figures go out uncorrected.
    void loadPage(bool correction = false)
    {
        // The record is copied, changed and set back, so the switch is already in the store when
        // Load reads it.
        MkGalvoParam param = *galvo();
        param.setCorrectionEnabled(correction);
        MkSettingsManager::getInstance()->setGalvoParam(param);
        page->Load();
    }

private slots:
    void init()
    {
        // A new bench for each test; everything below depends on its device.
        bench = new MkMarkTestBench;
        QVERIFY(bench->start());
        // Released and loaded again so that each test starts from the files on disk, not from
        // values an earlier test left in memory.
        MkParamRangeManager::release();
        MkParamRangeManager::getInstance()->load();
        MkSettingsManager::release();
        MkSettingsManager::getInstance()->load();
        MkMarkTestBench::setPens(2000);
        // The document the tests add shapes to, attached to the bench's device.
        document = new MkShapeManager;
        bench->device->setShapeManager(document);
        // Released so that the correction table is built afresh for each test.
        MkLensCorrection::release();
        MkSlotNameGuard slotNames;
        page = new MkWidgetLensSet;
    }

    void cleanup()
    {
        // The page goes first, then the bench. The document is deleted after the bench whose
        // device was given it.
        delete page;
        page = nullptr;
        delete bench;
        bench = nullptr;
        delete document;
        document = nullptr;
        MkLensCorrection::release();
    }

    void loadShowsTheRecordAndSwitchesTheDevice()
    {
        // A Range.xml whose Y trapezoid range starts at 0 and ends at 500.
        const QString rangePath = MkProgramFolder::filePath(QStringLiteral("Range.xml"));
        QByteArray ranges = readFile(rangePath);
        // Fails if the file no longer holds this exact line, so the replacement below cannot miss
        // without notice.
        QVERIFY(ranges.contains("<param min=\"-100\" decimal=\"3\" max=\"1000\" name=\"galvotrapeDistor1\"/>"));
        ranges.replace("<param min=\"-100\" decimal=\"3\" max=\"1000\" name=\"galvotrapeDistor1\"/>",
                       "<param min=\"0\" decimal=\"3\" max=\"500\" name=\"galvotrapeDistor1\"/>");
        QFile rangeFile(rangePath);
        QVERIFY(rangeFile.open(QIODevice::WriteOnly));
        rangeFile.write(ranges);
        rangeFile.close();
        // Reloaded so that the page's validators use the new range.
        MkParamRangeManager::getInstance()->load();

        MkGalvoParam param = *galvo();
        param.setGalvoDistor0(-12.5f);
        param.setGalvoScale1(101.02f);
        param.setYReverse(true);
        MkSettingsManager::getInstance()->setGalvoParam(param);
        // Switched off beforehand, so the check after Load shows that Load turns it on.
        bench->device->lensCorrection = false;
        page->Load();
        QCOMPARE(edit("WorkScopeEdit")->text(), QStringLiteral("60"));
        // Three decimals: -12.5 shows as -12.500 and 101.02 as 101.020.
        QCOMPARE(edit("BucketXEdit")->text(), QStringLiteral("-12.500"));
        QCOMPARE(edit("YRatioEdit_1")->text(), QStringLiteral("101.020"));
        QVERIFY(page->findChild<QRadioButton *>(QStringLiteral("YRadio"))->isChecked());
        QVERIFY(bench->device->lensCorrection);
        QVERIFY(MkScreenshot::save(page, QStringLiteral("lens-page")));

        // Distortions go down to -100 whatever the file says; the top is the file's.
        const auto validates = [this](const char *name, QString text) {
            int pos = 0;
            return edit(name)->validator()->validate(text, pos);
        };
        // TrapY uses galvotrapeDistor1. It accepts -100 although the file now says 0, refuses
        // -101, and refuses 600 above the file's 500. TrapeX keeps its own range and accepts 600.
        QCOMPARE(validates("TrapYEdit", QStringLiteral("-100")), QValidator::Acceptable);
        QCOMPARE(validates("TrapYEdit", QStringLiteral("-101")), QValidator::Invalid);
        QCOMPARE(validates("TrapYEdit", QStringLiteral("600")), QValidator::Invalid);
        QCOMPARE(validates("TrapeXEdit", QStringLiteral("600")), QValidator::Acceptable);
        QCOMPARE(validates("XRatioEdit_1", QStringLiteral("-1")), QValidator::Invalid);

        // The checkbox switches the device's correction at once but leaves the stored flag as it
        // was.
        page->findChild<QCheckBox *>(QStringLiteral("Enable"))->click();
        QVERIFY(!bench->device->lensCorrection);
        QVERIFY(galvo()->isCorrectionEnabled());
    }

    void saveStoresWhatChanged_data()
    {
        QTest::addColumn<QString>("workScope");
        QTest::addColumn<QString>("lensWide");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("workSize");
        QTest::addColumn<int>("fieldSize");
        // Expected events per row: boxes in order, then signals, then saved if the settings file
        // exists after the save.
        const QString warning = QStringLiteral("tips: please readjust lens parameter with the work scope has changed");
        QTest::newRow("field size only") << "60" << "80" << QStringList({"field", "saved"}) << 60 << 80;
        QTest::newRow("work size, warned first") << "70" << "60" << QStringList({warning, "work", "saved"}) << 70 << 60;
        // With no change there is no box, no signal and no file.
        QTest::newRow("nothing changed") << "60" << "60" << QStringList() << 60 << 60;
        // 150.5 is stored as 151.
        QTest::newRow("a fraction rounds") << "60" << "150.5" << QStringList({"field", "saved"}) << 60 << 151;
    }

    void saveStoresWhatChanged()
    {
        QFETCH(QString, workScope);
        QFETCH(QString, lensWide);
        QFETCH(QStringList, events);
        QFETCH(int, workSize);
        QFETCH(int, fieldSize);
        loadPage();
        // Cleared so that the payload checks below see only what save sends.
        bench->controller.clearRecords();
        edit("WorkScopeEdit")->setText(workScope);
        edit("LensWideEdit")->setText(lensWide);

        // Boxes, signals and the written settings file, in the order they came.
        MkModalDriver driver(QMessageBox::Yes);
        QStringList seen;
        int boxesSeen = 0;
        // Appends the boxes opened since the last call, then the event. An event that arrives
        // after the settings file exists gets a prefix, so the plain expected rows show that each
        // signal comes before the write.
        const auto note = [&](const QString &event) {
            seen.append(driver.boxes().mid(boxesSeen));
            boxesSeen = driver.boxes().size();
            if (!event.isEmpty())
                seen.append(QFile::exists(settingsFile()) ? QStringLiteral("after the save: ") + event : event);
        };
        connect(page, &MkWidgetLensSet::sigWorkSizeChange, this, [&] { note(QStringLiteral("work")); });
        connect(page, &MkWidgetLensSet::sigFiledSizeChange, this, [&] { note(QStringLiteral("field")); });
        page->save();
        // Collects boxes opened after the last signal.
        note(QString());
        if (QFile::exists(settingsFile()))
            seen.append(QStringLiteral("saved"));
        QCOMPARE(seen, events);
        QCOMPARE(galvo()->getWorkSize(), workSize);
        QCOMPARE(galvo()->getFieldSize(), fieldSize);

        if (events.isEmpty()) {
            // Gives any stray send 100 ms to arrive before checking that none came.
            QTest::qWait(100);
            QVERIFY(bench->controller.payloads().isEmpty());
        } else {
            // The lens parameters reach the controller with the save.
            QTRY_VERIFY_WITH_TIMEOUT(bench->commands().contains(QStringLiteral("0a")), MkMarkTestBench::WaitMs);
        }
    }

    void correctionWritesTheTableTheLibraryBuilds()
    {
        loadPage();
        edit("BucketXEdit")->setText(QStringLiteral("12.5"));
        edit("SlantYEdit")->setText(QStringLiteral("-3"));
        edit("TrapeXEdit")->setText(QStringLiteral("7"));
        edit("XRatioEdit_1")->setText(QStringLiteral("101"));
        MkModalDriver driver(QMessageBox::Yes);
        // No lens.ctf exists yet, so no overwrite question comes before the success box.
        button("LensTestBtn")->click();
        QCOMPARE(driver.boxes(), QStringList({"Lens Correction: Correction success"}));
        QVERIFY(MkLensCorrection::instance()->loadLens());
        const QByteArray written = readFile(lensFile());
        // The written file has the library's fixed size.
        QCOMPARE(written.size(), MkLensCorrection::FileSize);

        // The same values given to the library by hand, in its own units.
        MkLensCorrection::release();
        MkLensParam param;
        // The page's units scale into the library's: 12.5 becomes 1.25, -3 becomes -0.3, 7 becomes
        // 0.7 and 101 becomes 1.01, and the work scope of 60 becomes a field from -30 to 30.
        param.barrel[0] = 1.25f;
        param.skew[1] = -0.3f;
        param.trapezoid[0] = 0.7f;
        param.scale[0] = 1.01f;
        param.fieldRect = QRectF(-30, -30, 60, 60);
        MkLensCorrection::instance()->setParam(param);
        MkLensCorrection::instance()->refCorrection();
        const QString reference = MkProgramFolder::filePath(QStringLiteral("reference.ctf"));
        QVERIFY(MkLensCorrection::instance()->writeFile(reference));
        // The reference file built this way must match the page's file byte for byte.
        QCOMPARE(written, readFile(reference));

        // Answering No keeps the file and the table in memory.
        edit("BucketXEdit")->setText(QStringLiteral("50"));
        // 50 would give barrel 5.0. With No, the file stays and the table in memory keeps 1.25.
        driver.clear();
        driver.setAnswer(QMessageBox::No);
        button("LensTestBtn")->click();
        QCOMPARE(driver.boxes(), QStringList({"Correction file: File already exists whether overwrite"}));
        QCOMPARE(readFile(lensFile()), written);
        QCOMPARE(MkLensCorrection::instance()->Param().barrel[0], 1.25f);
    }

    void aCorrectionThatCannotBeWrittenSaysSoAndKeepsTheTable()
    {
        loadPage();
        // A folder at the lens file's path means the overwrite question is asked, and even
        // answering Yes cannot write the file.
        QVERIFY(QDir().mkpath(lensFile()));
        MkModalDriver driver(QMessageBox::Yes);
        button("LensTestBtn")->click();
        QCOMPARE(driver.boxes(), QStringList({"Correction file: File already exists whether overwrite",
                                              "Lens Correction: Correction failure"}));
        // The table built before the failed write is kept and still loads.
        QVERIFY(MkLensCorrection::instance()->loadLens());
        QVERIFY(QFileInfo(lensFile()).isDir());
    }

    void laserTestMarksTheFigureOfTheScope()
    {
        loadPage();
        edit("WorkScopeEdit")->setText(QStringLiteral("20"));
        button("LaserTestBtn")->click();
        // The laser test marks and returns to idle without writing lens.ctf.
        QVERIFY(waitForIdleMode());
        const QList<QByteArray> test = lastMark();
        QVERIFY(test.size() > 4);
        // From mark mode on, the commands run in this order and end in idle.
        QCOMPARE(bench->commandRuns().mid(bench->commandRuns().indexOf(QStringLiteral("11:01"))),
                 QStringList({"11:01", "03", "02", "01", "11:00"}));
        QVERIFY(!QFile::exists(lensFile()));

        // The figure of scope 20: frame at -9500 to 9500, built at 475 units per mm.
        bench->controller.clearRecords();
        // 20 × 475 = 9500, so the frame spans 19000 units each way.
        const QRectF figure(-9500, -9500, 19000, 19000);
        Shape shape;
        MkMarkObject object;
        object.penId = 1;
        object.outline = shape.addShape(figure, 475.0);
        object.bounds = figure;
        MkMarkGraph graph;
        graph.objects.append(object);
        graph.bounds = figure;
        // The same figure marked directly through the device must give the same payloads as the
        // test button did.
        bench->device->setWorkMode(MkAbstractMarkDevice::MarkMode);
        bench->device->setMarkGraph(true, &graph);
        bench->device->startMark();
        QVERIFY(waitForIdleMode());
        QCOMPARE(lastMark(), test);
    }

    void redTestPreviewsUntilSwitchedOff()
    {
        loadPage();
        QPushButton *red = button("RedTestBtn");
        red->click();
        QVERIFY(red->isChecked());
        // Two 03 commands show that the figure is sent more than once while red is on.
        QTRY_VERIFY_WITH_TIMEOUT(bench->commands().count(QStringLiteral("03")) >= 2, MkMarkTestBench::WaitMs);
        // Preview mode 11:08 must go out before the first 03.
        const int previewMode = bench->commands().indexOf(QStringLiteral("11:08"));
        QVERIFY(previewMode >= 0 && previewMode < bench->commands().indexOf(QStringLiteral("03")));

        page->stopRedTest();
        QVERIFY(!red->isChecked());
        QVERIFY(waitForIdleMode());
        // After idle, another 100 ms must bring no 01 command.
        QTest::qWait(100);
        const QStringList commands = bench->commands();
        QVERIFY(!commands.mid(commands.indexOf(QStringLiteral("11:00"))).contains(QStringLiteral("01")));
    }

    // Right after the start, before any job was shown on the mark page (the
    // page holds no item), each test sends its figure; one that cannot run
    // says why and sends nothing, and Red Test never shows running while
    // nothing goes out, also once the controller goes during it.
    void testsRightAfterTheStartSendTheirFigureOrSayWhy()
    {
        // No shape manager on the device and a new mark page, as right after the start.
        bench->device->setShapeManager(nullptr);
        MkWidgetMark markPage;
        loadPage();
        QLabel *status = page->findChild<QLabel *>(QStringLiteral("labelTestStatus"));
        QPushButton *red = button("RedTestBtn");
        const QString refused = QStringLiteral("The test was not run: the controller is not connected");
        const QString redRunning =
            QStringLiteral("Red Test: the red light traces the figure until Red Test is pressed again");

        button("LaserTestBtn")->click();
        QVERIFY(waitForIdleMode());
        // The whole list of runs is compared, not only its tail.
        QCOMPARE(bench->commandRuns(), QStringList({"11:01", "03", "02", "01", "11:00"}));
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Laser Test: the figure is marked"),
                                  MkMarkTestBench::WaitMs);

        bench->controller.clearRecords();
        // Each mark pass takes 200 ms, so the preview is still running when the controller is
        // closed.
        bench->controller.setMarkDuration(200);
        red->click();
        QVERIFY(red->isChecked());
        QCOMPARE(status->text(), redRunning);
        QTRY_VERIFY_WITH_TIMEOUT(bench->commands().count(QStringLiteral("03")) >= 2, MkMarkTestBench::WaitMs);
        QCOMPARE(bench->commands().first(), QStringLiteral("11:08"));

        // The controller goes: the test ends and says so.
        const quint16 port = bench->controller.port();
        bench->controller.close();
        QTRY_VERIFY_WITH_TIMEOUT(!red->isChecked(), MkMarkTestBench::WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("The test ended: Mark failed: the connection to the controller was lost"),
                                  MkMarkTestBench::WaitMs);

        // While it is gone neither test runs, and each says why.
        for (const char *name : {"LaserTestBtn", "RedTestBtn"}) {
            button(name)->click();
            QVERIFY(!red->isChecked());
            QCOMPARE(status->text(), refused);
            QVERIFY(!bench->device->isBusy());
            QVERIFY(!bench->device->isPreviewOn());
        }
        QVERIFY(MkScreenshot::save(page, QStringLiteral("lens-page-test-refused")));
        QVERIFY(bench->controller.listen(port));
        // After reconnecting, waits for command 0a on the new connection, then checks that no
        // refused test was sent late.
        QTRY_VERIFY_WITH_TIMEOUT(bench->device->isLinkUp(), MkMarkTestBench::WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(bench->commandsOfLastConnection().contains(QStringLiteral("0a")),
                                 MkMarkTestBench::WaitMs);
        const QStringList sent = bench->commandsOfLastConnection();
        for (const char *work : {"11:01", "11:08", "03"})
            QVERIFY2(!sent.contains(QLatin1String(work)), qPrintable(sent.join(' ')));

        // Back, the reason goes with its cause, and the next test runs.
        QCOMPARE(status->text(), QString());
        red->click();
        QVERIFY(red->isChecked());
        QCOMPARE(status->text(), redRunning);
        QTRY_VERIFY_WITH_TIMEOUT(bench->commands().contains(QStringLiteral("03")), MkMarkTestBench::WaitMs);
        red->click();
        // Switching red off clears the status again.
        QCOMPARE(status->text(), QString());
        QVERIFY(waitForIdleMode());
    }

    void testsWaitForARunningMark()
    {
        loadPage();
        // One rectangle on pen 1 gives the device a job to mark.
        document->addShape(ShapeType::Rect, QRectF(0, 0, 10, 10))->setPenId(1);
        // The controller never reports the mark as done, so the device stays busy.
        bench->controller.setAnswerMarkDone(false);
        bench->device->triggerMark();
        QVERIFY(!bench->device->isIdle());
        // Counted once the whole job is out and at the controller, the
        // mark done awaited.
        QTRY_VERIFY_WITH_TIMEOUT(bench->device->sendProgress().waiting, MkMarkTestBench::WaitMs);
        const auto delivered = [this] {
            const QList<MkFakeController::Record> received = bench->controller.records();
            // The next sequence is one past the last one received. The quint16 cast keeps the
            // match across wrap, so a last sequence of 65535 matches 0.
            return !received.isEmpty() && quint16(received.last().sequence + 1) == MkLinkState::sequence();
        };
        QTRY_VERIFY_WITH_TIMEOUT(delivered(), MkMarkTestBench::WaitMs);
        // The payload count once the whole job is delivered; the tests clicked below must add
        // nothing to it.
        const int sent = bench->controller.payloads().size();

        MkMessageLog log;
        button("LaserTestBtn")->click();
        button("RedTestBtn")->click();
        QVERIFY(!button("RedTestBtn")->isChecked());
        QTest::qWait(100);
        QCOMPARE(bench->controller.payloads().size(), sent);
        // Each refused test logs one line: two clicks give two lines.
        QCOMPARE(log.count(QStringLiteral("Z540.LogMkWidgetLensSet: lens test refused: the device is marking")), 2);
    }

    // A reason takes room kept for it above the buttons, which never move;
    // it goes when what kept the test back ends: the controller back, the
    // running mark done, the red light switched off.
    void theReasonMovesNoButtonAndGoesWithItsCause()
    {
        loadPage();
        // The panel's smallest size, where room is tightest.
        page->resize(800, 480);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QLabel *status = page->findChild<QLabel *>(QStringLiteral("labelTestStatus"));
        // Positions, relative to the page, of the five buttons, compared before and after a reason
        // is shown.
        const auto buttonsAt = [this]() {
            QList<QPoint> places;
            for (const char *name : {"LensTestBtn", "RedTestBtn", "LaserTestBtn", "ImportFileBtn", "ExportFileBtn"})
                places << button(name)->mapTo(page, QPoint());
            return places;
        };
        const QList<QPoint> before = buttonsAt();

        const quint16 port = bench->controller.port();
        bench->controller.close();
        QTRY_VERIFY_WITH_TIMEOUT(!bench->device->isLinkUp(), MkMarkTestBench::WaitMs);
        button("LaserTestBtn")->click();
        QCOMPARE(status->text(), QStringLiteral("The test was not run: the controller is not connected"));
        // A short wait lets the layout settle before the positions are compared.
        QTest::qWait(50);
        QCOMPARE(buttonsAt(), before);
        // The label is not clipped; all of it is visible.
        QCOMPARE(status->visibleRegion().boundingRect(), status->rect());
        QVERIFY(MkScreenshot::save(page, QStringLiteral("lens-page-reason-800x480")));
        QVERIFY(bench->controller.listen(port));
        QTRY_VERIFY_WITH_TIMEOUT(bench->device->isLinkUp(), MkMarkTestBench::WaitMs);
        // Once the link is back, the reason clears.
        QCOMPARE(status->text(), QString());

        document->addShape(ShapeType::Rect, QRectF(0, 0, 10, 10))->setPenId(1);
        // A 400 ms mark keeps the device busy while red is clicked.
        bench->controller.setMarkDuration(400);
        bench->device->triggerMark();
        button("RedTestBtn")->click();
        QCOMPARE(status->text(), QStringLiteral("The test was not run: a mark is in progress"));
        QCOMPARE(buttonsAt(), before);
        // Once the mark counts as done, the reason clears, and red has not started late.
        QTRY_COMPARE_WITH_TIMEOUT(bench->device->markCount(), 1, MkMarkTestBench::WaitMs);
        QCOMPARE(status->text(), QString());
        QVERIFY(!button("RedTestBtn")->isChecked());

        // The red light keeps the laser test back until it is switched off.
        button("RedTestBtn")->click();
        QVERIFY(button("RedTestBtn")->isChecked());
        button("LaserTestBtn")->click();
        QCOMPARE(status->text(), QStringLiteral("The test was not run: a mark is in progress"));
        button("RedTestBtn")->click();
        QVERIFY(!button("RedTestBtn")->isChecked());
        QCOMPARE(status->text(), QString());
    }

    void ratioFromTheCalculator_data()
    {
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("sizes");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("boxes");
        const QStringList confirm = {"Confirm"};
        // 100 × 100 / 98 = 102.0408, shown as 102.041.
        QTest::newRow("100 with 100 and 98") << "XRatioEdit_1" << "100" << QStringList({"100", "98"}) << confirm
                                              << "102.041" << QStringList();
        // 0.000 counts as 100: 100 × 100 / 102 = 98.039.
        QTest::newRow("the factory 0 counts as 100") << "YRatioEdit_1" << "0.000" << QStringList({"100", "102"})
                                                     << confirm << "98.039" << QStringList();
        // 101 × 50 / 49.5 = 102.0202, shown as 102.020.
        QTest::newRow("current 101 with 50 and 49.5") << "XRatioEdit_1" << "101" << QStringList({"50", "49.5"})
                                                      << confirm << "102.020" << QStringList();
        // An actual size of 0 gives no ratio. Shown 100 means the edit keeps its current text.
        QTest::newRow("actual size 0") << "XRatioEdit_1" << "100" << QStringList({"50", "0"}) << confirm << "100"
                                       << QStringList();
        // 900 × 120 / 100 = 1080, above the range top of 1000, so a box says so and the edit keeps
        // 900.
        QTest::newRow("a ratio beyond the range is not taken")
            << "XRatioEdit_1" << "900" << QStringList({"120", "100"}) << confirm << "100"
            << QStringList({"Ratio correction: The ratio 1080.000 is outside its range (0.000 to 1000.000) and was "
                            "not taken."});
        QTest::newRow("Cancel") << "XRatioEdit_1" << "100" << QStringList({"100", "98"}) << QStringList({"Cancel"})
                                << "100" << QStringList();
        QTest::newRow("Escape") << "XRatioEdit_1" << "100" << QStringList({"100", "98"}) << QStringList({"Escape"})
                                << "100" << QStringList();
        // An empty size brings up a box asking for both sizes; Escape then closes the calculator.
        QTest::newRow("empty size, then Escape")
            << "YRatioEdit_1" << "100" << QStringList({"100", ""}) << QStringList({"Confirm", "Escape"}) << "100"
            << QStringList({"Ratio correction: Please enter the preset size or target size."});
    }

    void ratioFromTheCalculator()
    {
        QFETCH(QString, editName);
        QFETCH(QString, current);
        QFETCH(QStringList, sizes);
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(QStringList, boxes);
        loadPage();
        QLineEdit *ratio = edit(editName.toLatin1().constData());
        ratio->setText(current);

        MkModalDriver driver;
        // Only the beyond-range row saves its box as a screenshot.
        if (QByteArray(QTest::currentDataTag()) == "a ratio beyond the range is not taken")
            driver.saveBoxesAs(QStringLiteral("lens-ratio-refused"));
        QString title;
        int step = 0;
        const bool screenshot = QByteArray(QTest::currentDataTag()) == "100 with 100 and 98";
        bool saved = false;
        QStringList layout;
        bool checking = false;
        // Called for the dialogs the driver finds; step counts the actions already taken in the
        // calculator.
        driver.onDialog([&](QWidget *dialog) {
            auto *calculator = qobject_cast<MkWidgetLensRatioCalculate *>(dialog);
            // The layout check runs the event loop: the driver polls meanwhile.
            if (!calculator || step >= steps.size() || checking)
                return;
            // On the first call the title is read and both sizes are filled in; the screenshot row
            // also saves the image and checks the layout here.
            if (step == 0) {
                title = calculator->findChild<QLabel *>(QStringLiteral("TitleLab"))->text();
                calculator->findChild<QLineEdit *>(QStringLiteral("PresetSizeEdit"))->setText(sizes.at(0));
                calculator->findChild<QLineEdit *>(QStringLiteral("ActualSizeEdit"))->setText(sizes.at(1));
                if (screenshot) {
                    saved = MkScreenshot::save(calculator, QStringLiteral("lens-ratio-calculator"));
                    checking = true;
                    layout = MkLayoutCheck::problems(calculator, MkLayoutCheck::Dialog, "lens-ratio-calculator");
                    checking = false;
                }
            }
            // Each call takes the next step: Escape by key, Cancel or Confirm by button.
            const QString action = steps.at(step++);
            if (action == QLatin1String("Escape"))
                QTest::keyClick(calculator, Qt::Key_Escape);
            else
                calculator->findChild<QPushButton *>(action == QLatin1String("Cancel") ? QStringLiteral("CalcelBtn")
                                                                                       : QStringLiteral("ConfirmBtn"))
                    ->click();
        });
        // The X or Y button opens the matching calculator.
        button(editName.startsWith(QLatin1Char('X')) ? "XCalculate_1Btn" : "YCalculate_1Btn")->click();
        QCOMPARE(title, editName.startsWith(QLatin1Char('X')) ? QStringLiteral("X Ratio Calculate")
                                                              : QStringLiteral("Y Ratio Calculate"));
        // A shown value of 100 means the edit keeps the text it was given.
        QCOMPARE(ratio->text(), shown == QLatin1String("100") ? current : shown);
        QCOMPARE(driver.boxes(), boxes);
        // All steps must have run.
        QCOMPARE(step, steps.size());
        QCOMPARE(saved, screenshot);
        QVERIFY2(layout.isEmpty(), qPrintable(layout.join('\n')));
    }

    // The page at the panel's smallest size in both languages, with the
    // ratio a calculator result beyond the range would give refused.
    void pageAt800x480()
    {
        loadPage();
        page->resize(800, 480);
        QVERIFY(MkScreenshot::save(page, QStringLiteral("lens-page-800x480")));
        Q_INIT_RESOURCE(z540_zh);
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/Translation/z540_zh.qm")));
        QCoreApplication::installTranslator(&chinese);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QVERIFY(MkScreenshot::save(page, QStringLiteral("lens-page-800x480-zh")));
        // 900 with sizes 120 and 100 gives 1080, beyond the range.
        edit("XRatioEdit_1")->setText(QStringLiteral("900"));
        MkModalDriver driver;
        driver.saveBoxesAs(QStringLiteral("lens-ratio-refused-zh"));
        driver.onDialog([](QWidget *dialog) {
            if (auto *calculator = qobject_cast<MkWidgetLensRatioCalculate *>(dialog)) {
                calculator->findChild<QLineEdit *>(QStringLiteral("PresetSizeEdit"))->setText(QStringLiteral("120"));
                calculator->findChild<QLineEdit *>(QStringLiteral("ActualSizeEdit"))->setText(QStringLiteral("100"));
                calculator->findChild<QPushButton *>(QStringLiteral("ConfirmBtn"))->click();
            }
        });
        button("XCalculate_1Btn")->click();
        QCoreApplication::removeTranslator(&chinese);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // Checked after the translator is gone: one box, and the edit keeps 900.
        QCOMPARE(driver.boxes().size(), 1);
        QCOMPARE(edit("XRatioEdit_1")->text(), QStringLiteral("900"));
    }

    void theRatioRule_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<double>("measured");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<double>("result");
        // 100 × 100 / 98 = 102.0408, which rounds to 102.041.
        QTest::newRow("rounded half up") << "100" << 100.0 / 98.0 << 3 << true << 102.041;
        // Empty counts as 100: 100 × 1.02 = 102.
        QTest::newRow("empty counts as 100") << "" << 1.02 << 3 << true << 102.0;
        // -5 counts as 100: 100 × 0.5 = 50.
        QTest::newRow("negative counts as 100") << "-5" << 0.5 << 3 << true << 50.0;
        // 99.6 × 1.0, rounded to no decimals, gives 100.
        QTest::newRow("no decimals") << "99.6" << 1.0 << 0 << true << 100.0;
        // The calculator's unusable value and a negative size both return false and expect value
        // 0.
        QTest::newRow("the calculator's unusable ratio") << "100" << MkWidgetLensRatioCalculate::Unusable << 3
                                                         << false << 0.0;
        QTest::newRow("a negative size") << "100" << -2.0 << 3 << false << 0.0;
    }

    void theRatioRule()
    {
        QFETCH(QString, current);
        QFETCH(double, measured);
        QFETCH(int, decimals);
        QFETCH(bool, usable);
        QFETCH(double, result);
        double value = 0;
        // value starts at 0, so the unusable rows also check that the call leaves or sets it to 0.
        QCOMPARE(MkLensRatio::adjusted(current, measured, decimals, value), usable);
        QCOMPARE(value, result);
    }

    void importAndExportOpenTheLensFileDialog()
    {
        loadPage();
        MkModalDriver driver;
        QStringList modes;
        driver.onDialog([&modes](QWidget *dialog) {
            if (!qobject_cast<MkWidgetLensFile *>(dialog))
                return;
            // The dialog's copy button names its mode, and Cancel closes the dialog so the next
            // click can open another.
            modes.append(dialog->findChild<QPushButton *>(QStringLiteral("BtnName"))->text());
            dialog->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
        });
        button("ImportFileBtn")->click();
        button("ExportFileBtn")->click();
        QCOMPARE(modes, QStringList({"Import", "Export"}));
    }
};

QTEST_MAIN(tst_MkWidgetLensSet)
#include "tst_MkWidgetLensSet.moc"
