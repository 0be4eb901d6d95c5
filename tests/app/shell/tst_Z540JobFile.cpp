#include "MkDocumentFile.h"
#include "MkEventLoopPulse.h"
#include "MkFileLog.h"
#include "MkFreeUdpUrl.h"
#include "MkHeldFileWrites.h"
#include "MkFullDisk.h"
#include "MkHeldFileWrites.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsScene.h"
#include "MkAbstractGraphicsTextItem.h"
#include "MkGraphicsTextItem.h"
#include "MkLogMag.h"
#include "MkMessageHandler.h"
#include "MkMessageLog.h"
#include "MkLayoutCheck.h"
#include "MkModalDriver.h"
#include "MkDrawEngineLib.h"
#include "MkNextStartNotice.h"
#include "MkSerialNumberSource.h"
#include "MkProgramWindowFixture.h"
#include "MkReopenedDocument.h"
#include "MkScreenshot.h"
#include "MkSerialText.h"
#include "MkSettingsManager.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkShapeRecordCheck.h"
#include "MkStartup.h"
#include "MkTcpServerSource.h"
#include "MkTestProgramItemTypes.h"
#include "MkUdpSource.h"
#include "MkWidgetEditor.h"
#include "MkWidgetLogin.h"
#include "MkWidgetMark.h"
#include "MkWidgetNotice.h"
#include "StreamBytes.h"
#include "Z540.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QAtomicInt>
#include <QLineEdit>
#include <QMutex>
#include <QScopeGuard>
#include <QPushButton>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>
#include <QUndoStack>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>

#include <sys/resource.h>

// The job's file as marking and closing keep it, in the main window on the
// fake controller: the numbers a job takes are stored before its first frame
// leaves, a store that fails sends nothing, a login without Save File marks
// any job nobody changed, a file changed outside the program takes nothing,
// a save owed stays with its job, and closing keeps what devices sent.
namespace {

// The fake controller in a thread of its own, so that what it receives it
// sees while the program's thread is still busy.
class ControllerThread
{
public:
    explicit ControllerThread(MkFakeController &controller)
        : controller(controller)
    {
        controller.moveToThread(&thread);
        thread.start();
    }
    ~ControllerThread()
    {
        QThread *home = QCoreApplication::instance()->thread();
        QMetaObject::invokeMethod(&controller, [this, home] { controller.moveToThread(home); },
                                  Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

private:
    MkFakeController &controller;
    QThread thread;
};

// Writes to files fail beyond bytes while it lives, as on a full disk: the
// limit's signal, at its default, is what the program's start-up makes of it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_DFL);
        MkStartup::ignoreFileSizeSignal();
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limited = old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }

private:
    rlimit old{};
};

bool putBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What each text (or code) of the document in bytes shows, and the value
// its next mark gives, as "shown/next", in the file's order.
QStringList textsIn(const QByteArray &bytes)
{
    const MkReopenedDocument reopened(bytes);
    if (!reopened.isOpen())
        return {QStringLiteral("<not a document>")};
    QStringList texts;
    for (MkAbstractGraphicsItem *item : reopened.items()) {
        if (auto *text = dynamic_cast<MkAbstractGraphicsTextItem *>(item))
            texts << item->text() + QLatin1Char('/') + text->getVariantText()->getNext();
    }
    return texts;
}

// bytes with every text that shows shown (the item's, its variable text's
// and its sources') showing instead, as a file written by another program
// may; the source's type name, which precedes the one source's record, stays.
QByteArray showingInstead(QByteArray bytes, const QString &shown, const QString &instead)
{
    const QByteArray from = StreamBytes::bytesOf(shown);
    const QByteArray typeName = StreamBytes::bytesOf(qint32(1)) + StreamBytes::bytesOf(qint32(0)) + from;
    QList<int> at;
    for (int i = bytes.indexOf(from); i >= 0; i = bytes.indexOf(from, i + 1)) {
        if (i < 8 || bytes.mid(i - 8, typeName.size()) != typeName)
            at.prepend(i);
    }
    for (int i : qAsConst(at))
        bytes.replace(i, from.size(), StreamBytes::bytesOf(instead));
    return bytes;
}

// Whether bytes are a document the program opens.
bool opens(const QByteArray &bytes)
{
    return MkReopenedDocument(bytes).isOpen();
}

// How many values the first item of the document in bytes, a text, holds
// queued in its first source.
int queuedIn(const QByteArray &bytes)
{
    const MkReopenedDocument reopened(bytes);
    if (!reopened.isOpen() || reopened.items().isEmpty())
        return -1;
    auto *text = dynamic_cast<MkAbstractGraphicsTextItem *>(reopened.items().first());
    auto *source = text ? dynamic_cast<MkIOSource *>(text->getVariantText()->getSource(0)) : nullptr;
    return source ? source->getDataNum() : -1;
}

// A log sink that takes its time over the lines naming what a job takes,
// as a busy log thread may: the file sink after it gets them late.
class SlowOverJobLines : public MkLog
{
public:
    void myMessageOutput(Msg msg) override
    {
        if (msg.msg.startsWith(QLatin1String("job ")))
            QThread::msleep(300);
    }
};

// A log sink whose lines never reach the disk, as on a failing one.
class UnsyncedLog : public MkLog
{
public:
    void myMessageOutput(Msg) override {}
    bool sync() override { return false; }
};

// What the program's log files in folder hold, oldest first.
QByteArray logFilesIn(const QString &folder)
{
    const QDir logs(folder + QStringLiteral("/log"));
    QByteArray lines;
    for (const QString &name : logs.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile log(logs.filePath(name));
        if (log.open(QIODevice::ReadOnly))
            lines += log.readAll();
    }
    return lines;
}

// The rows of a test run by a login that may save the job, and by one
// that may not.
void saveFileRows()
{
    QTest::addColumn<bool>("saveFile");
    QTest::newRow("Save File") << true;
    QTest::newRow("no Save File") << false;
}

} // namespace

class tst_Z540JobFile : public QObject, MkProgramWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aJobsNumbersAreStoredBeforeItsFirstFrame_data();
    void aJobsNumbersAreStoredBeforeItsFirstFrame();
    void aStoreThatFailsSendsNothing_data();
    void aStoreThatFailsSendsNothing();
    void withoutSaveFileAMarkStoresOnlyTheCounts_data();
    void withoutSaveFileAMarkStoresOnlyTheCounts();
    void jobsNobodyChangedMarkWithoutSaveFile_data();
    void jobsNobodyChangedMarkWithoutSaveFile();
    void aMarkWritesItsJobFileOnce_data();
    void aMarkWritesItsJobFileOnce();
    void aFailedSaveStaysWithItsJob();
    void aJobStoppedWhileItsNumbersAreStoredGivesThemBack();
    void theLogNamesWhatAJobTakesOnTheDiskBeforeItsFileIsWritten_data();
    void theLogNamesWhatAJobTakesOnTheDiskBeforeItsFileIsWritten();
    void aJobLineNotOnTheDiskIsToldOnce();
    void closingStoresWhatTheFileCanTakeAndTellsNothingNotLost();
    void aLongDeviceValueNeitherSpoilsTheFileNorStopsTheLine_data();
    void aLongDeviceValueNeitherSpoilsTheFileNorStopsTheLine();
    // Its termination row last: it ends the test's event loops for good.
    void closingKeepsTheValuesReceived_data();
    void closingKeepsTheValuesReceived();
    // It terminates too.
    void aFailedClosingSaveIsToldAtTheNextStart_data();
    void aFailedClosingSaveIsToldAtTheNextStart();
    void everyValueAnsweredDuringClosingIsMarkedOnceAfterwards();
    void textsSharingADeviceTakeEachFrameTogether();
    void aDeviceTextWithoutAValueRefusesTheMark();
    void aDeletedTextNeitherHoldsItsDeviceNorKeepsItsValues();

private:
    // "SN" and a serial number from 7, beside rectangles, saved to path; the
    // text is selected, so that a mark takes it alone.
    MkGraphicsTextItem *makeSerialJob(const QString &path, int rectangles = 1)
    {
        MkMarkTestBench::setPens(2000);
        MkGraphicsTextItem *text = addText();
        giveSerialNumbers(text, 7, 99999);
        for (int i = 0; i < rectangles; ++i)
            editor()->document()->itemMag()->addShape(ShapeType::Rect, QRectF(i % 50, i / 50, 1, 1));
        saveAs(path);
        text->setSelected(true);
        return text;
    }
    // One Mark with the controller in a thread of its own, so that it sees
    // the job's first frame while the program's thread is still busy;
    // atFirstFrame: what the file at path held when that frame came. False
    // when no job was sent, or the controller saw no first frame of it.
    bool markOnceWatching(const QString &path, QByteArray *atFirstFrame)
    {
        QMutex mutex;
        bool seen = false;
        // Its end drops the watch, once the thread has stopped.
        QObject watch;
        ControllerThread thread(bench->controller);
        connect(&bench->controller, &MkFakeController::payloadReceived, &watch,
                [&](const QByteArray &payload) {
                    const QMutexLocker locker(&mutex);
                    if (!seen && payload.startsWith(QByteArray::fromHex("801101"))) {
                        seen = true;
                        *atFirstFrame = fileBytes(path);
                    }
                },
                Qt::DirectConnection);
        return markOnce() && QTest::qWaitFor([&] {
            const QMutexLocker locker(&mutex);
            return seen;
        }, MkMarkTestBench::WaitMs);
    }
    // The commands of jobs the controller received: work mode 1 and object counts.
    QStringList jobFrames() const
    {
        QStringList frames = bench->commands().filter(QRegularExpression("^(11:01|03)$"));
        return frames;
    }
    // A text fed by datagrams on loopback, then "SN" and a serial number
    // from 7, saved to path; datagrams null when its port did not open.
    struct DeviceAndSerialJob
    {
        QUrl url;
        MkGraphicsTextItem *device = nullptr;
        MkUdpSource *datagrams = nullptr;
        MkGraphicsTextItem *serial = nullptr;

        // Values "v1" to "v<count>" sent to the device, as a peer sends them.
        void send(int count) const
        {
            QUdpSocket sender;
            for (int i = 1; i <= count; ++i)
                sender.writeDatagram("\x02v" + QByteArray::number(i) + "\x03", QHostAddress::LocalHost,
                                     quint16(url.port()));
        }
    };
    // The next start over the same bench and program folder: what the last
    // closing kept is posted, and a new main window shows it; the window
    // to read it, once it opens (null when none does).
    MkWidgetNotice *startAgain()
    {
        restartWindow([] { MkNextStartNotice::postKept(); });
        setLanguage(1);
        MkWidgetNotice *notice = nullptr;
        (void)QTest::qWaitFor([&] { return (notice = shownNotice()) != nullptr; }, MkMarkTestBench::WaitMs);
        return notice;
    }
    MkWidgetNotice *shownNotice() const
    {
        for (MkWidgetNotice *notice : window->findChildren<MkWidgetNotice *>()) {
            if (notice->isVisible())
                return notice;
        }
        return nullptr;
    }
    DeviceAndSerialJob makeDeviceAndSerialJob(const QString &path)
    {
        DeviceAndSerialJob job;
        job.url = mkFreeUdpUrl();
        job.device = addText();
        job.device->setEnableVariantText(true);
        auto *datagrams = new MkUdpSource(job.url);
        job.device->getVariantText()->addSource(datagrams);
        if (datagrams->initUdp())
            job.datagrams = datagrams;
        job.serial = addText();
        giveSerialNumbers(job.serial, 7, 99999);
        saveAs(path);
        return job;
    }
    // The job's device feeds text too, with the second field of its frames.
    static MkUdpSource *takeSecondField(MkGraphicsTextItem *text, const DeviceAndSerialJob &job)
    {
        text->setEnableVariantText(true);
        auto *field = static_cast<MkUdpSource *>(job.datagrams->clone());
        field->setHomologNo(2);
        text->getVariantText()->addSource(field);
        return field;
    }
};

void tst_Z540JobFile::initTestCase()
{
    registerProgramItemTypes();
}

void tst_Z540JobFile::init()
{
    QVERIFY(startWindow());
    setLanguage(1);
    bench->controller.setMarkDuration(5);
}

void tst_Z540JobFile::cleanup()
{
    MkDocumentFile::setIo({});
    stopWindow();
}

// At the moment the controller receives a job's first frame, the job file
// already holds the next serial number, and shows it, with Save File (whose
// whole save follows the mark) and without; the file is large enough that
// its save takes longer than many pauses of the link.
void tst_Z540JobFile::aJobsNumbersAreStoredBeforeItsFirstFrame_data()
{
    saveFileRows();
}

void tst_Z540JobFile::aJobsNumbersAreStoredBeforeItsFirstFrame()
{
    QFETCH(bool, saveFile);
    const QString path = bench->folder.filePath("job.sld");
    makeSerialJob(path, 3000);
    QVERIFY2(QFileInfo(path).size() > 500000, qPrintable(QString::number(QFileInfo(path).size())));
    if (!saveFile)
        logInWithoutSaveFile();
    child("btnMarking")->click();

    QByteArray atFirstFrame;
    QVERIFY2(markOnceWatching(path, &atFirstFrame), qPrintable(markStatus()));
    QCOMPARE(bench->device->markCount(), 1);
    QCOMPARE(textsIn(atFirstFrame), QStringList{"SN8/SN8"});
    QCOMPARE(textsIn(fileBytes(path)), QStringList{"SN8/SN8"});
    QCOMPARE(editor()->hasUnsavedChanges(), false);
}

// A store that fails (a file-size limit, as on a full disk) sends nothing:
// the controller hears no part of the job, repeat marking ends, the page and
// a message say why, and the number is the next good mark's. A job file
// replaced outside the program since it was opened, with its size and time
// kept, is not written over either; once opened again, its number marks.
void tst_Z540JobFile::aStoreThatFailsSendsNothing_data()
{
    QTest::addColumn<bool>("saveFile");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("box");
    const QString limit = "Not marked: the job's numbers could not be stored: the job file %1 could not be written";
    const QString replaced = "the job file %1 was changed outside the program";
    QTest::newRow("file-size limit, Save File") << true << "limit" << limit << true;
    QTest::newRow("file-size limit, no Save File") << false << "limit" << limit << true;
    QTest::newRow("replaced, Save File") << true << "replaced" << "Not marked: the job's numbers could not be stored: " + replaced << true;
    // Refused before the texts advance.
    QTest::newRow("replaced, no Save File") << false << "replaced" << "Not marked: " + replaced << false;
}

void tst_Z540JobFile::aStoreThatFailsSendsNothing()
{
    QFETCH(bool, saveFile);
    QFETCH(QString, cause);
    QFETCH(QString, said);
    QFETCH(bool, box);
    const QString path = bench->folder.filePath("job.sld");
    makeSerialJob(path);
    if (!saveFile)
        logInWithoutSaveFile();
    MkFlyParam fly = *MkSettingsManager::getInstance()->getFlyParam();
    fly.setRecycleMark(true);
    fly.setRecycleTime(100);
    MkSettingsManager::getInstance()->setFlyParam(fly);
    child("btnMarking")->click();
    markButton("btnStaticMark")->click();

    QByteArray stands = fileBytes(path);
    if (cause == "replaced") {
        // Another job of the same size and time: its serial number is 100.
        const QDateTime time = QFileInfo(path).lastModified();
        const QByteArray entry = [&] {
            const MkReopenedDocument stored(stands);
            auto *text = dynamic_cast<MkGraphicsTextItem *>(stored.items().first());
            return MkVariantText::saveEntry(*text->getVariantText()->getSource(1));
        }();
        std::unique_ptr<MkAbstractDataSource> other(MkVariantText::loadEntry(entry));
        other->setCurrent(100);
        QCOMPARE(stands.count(entry), 1);
        stands.replace(entry, MkVariantText::saveEntry(*other));
        QCOMPARE(stands.size(), fileBytes(path).size());
        QVERIFY(putBytes(path, stands));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(QFileInfo(path).lastModified(), time);
    }

    MkModalDriver driver;
    {
        std::unique_ptr<FileSizeLimit> limit(cause == "limit" ? new FileSizeLimit(0) : nullptr);
        markButton("btnMark")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!markPage()->isBusy() && bench->device->isIdle(), MkMarkTestBench::WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(driver.boxes().size(), box ? 1 : 0, MkMarkTestBench::WaitMs);
    }
    const QString words = said.arg(QDir::toNativeSeparators(path));
    QVERIFY2(markStatus().startsWith(words), qPrintable(markStatus()));
    if (box)
        QVERIFY2(driver.boxes().first().startsWith("Mark: " + words), qPrintable(driver.boxes().first()));
    QVERIFY(markStatus().contains(cause == "limit" ? "The next Mark tries again."
                                  : saveFile      ? "Open the job again, or save it."
                                                  : "Open the job again, or have it saved by an account that may save files."));
    QVERIFY(MkScreenshot::save(window, "z540-marking-not-stored-" + cause));
    QTest::qWait(300);
    QCOMPARE(jobFrames(), QStringList());
    QVERIFY(!bench->device->isAutoMarking());
    QCOMPARE(bench->device->markCount(), 0);
    QCOMPARE(fileBytes(path), stands);

    // The cause gone, the next good mark marks the number kept back.
    if (cause == "replaced") {
        child("btnHome")->click();
        openFile(path);
        QTRY_COMPARE_WITH_TIMEOUT(editor()->currentFilePath(), path, MkMarkTestBench::WaitMs);
        // Opened again: the refusal of the job as it was is no more shown.
        child("btnMarking")->click();
        QVERIFY2(markStatus().isEmpty(), qPrintable(markStatus()));
    }
    markButton("btnStaticMark")->click();
    QVERIFY(markOnce());
    QCOMPARE(bench->device->markCount(), 1);
    QCOMPARE(textsIn(fileBytes(path)), QStringList{cause == "limit" ? "SN8/SN8" : "SN101/SN101"});
    QVERIFY(markStatus().isEmpty());
}

// Without Save File a mark writes no edit: the file keeps its items as they
// are and takes the serial number's place and shown text only, so that
// reopened it shows the number the next mark uses. A counting text set up
// anew (no change the undo list shows), or one added since the save, is
// not marked, and the page says why and what helps.
void tst_Z540JobFile::withoutSaveFileAMarkStoresOnlyTheCounts_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("denied");
    QTest::addColumn<QString>("refusal");
    const QString setUpAnew = "Not marked: the counting text of item %1 of the object list (Text) is not as the "
                              "job's file holds it";
    const QString added = "Not marked: item %1 of the object list (Text) was added after the job's file was last saved";
    QTest::newRow("an ellipse added") << "ellipse" << QStringList() << "";
    // What helps is only what the account may do.
    QTest::newRow("the serial set up anew") << "serial" << QStringList()
                                            << setUpAnew + "%2Undo the change, open the job again, or have it saved "
                                                           "by an account that may save files.";
    QTest::newRow("the serial set up anew, no Undo") << "serial" << QStringList{"Undo"}
                                                     << setUpAnew + "%2Open the job again, or have it saved by an "
                                                                    "account that may save files.";
    QTest::newRow("a serial text added, no Open File") << "text" << QStringList{"Open File"}
                                                       << added + "%2Undo the change, or have the job saved by an "
                                                                  "account that may save files.";
    QTest::newRow("a serial text added, neither") << "text" << QStringList{"Undo", "Open File"}
                                                  << added + "%2Have the job saved by an account that may save files.";
}

void tst_Z540JobFile::withoutSaveFileAMarkStoresOnlyTheCounts()
{
    QFETCH(QString, edit);
    QFETCH(QStringList, denied);
    QFETCH(QString, refusal);
    const QString path = bench->folder.filePath("job.sld");
    MkGraphicsTextItem *text = makeSerialJob(path);
    text->setSelected(false);
    const QByteArray before = fileBytes(path);
    logInWithout(denied);
    MkGraphicsTextItem *changed = text;
    if (edit == "serial") {
        static_cast<MkSerialNumberSource *>(text->getVariantText()->getSource(1))->setEnd(500);
    } else if (edit == "text") {
        changed = addText();
        giveSerialNumbers(changed, 1, 99);
    } else {
        editor()->document()->slotCreateShape(int(ShapeType::Ellipse));
    }

    const bool marked = markOnce();
    if (!refusal.isEmpty()) {
        QVERIFY(!marked);
        QCOMPARE(markStatus(), refusal.arg(changed->getShapeBase()->getId())
                                   .arg(", and this account may not save the job: the next start would mark its "
                                        "numbers again. "));
        QVERIFY(MkScreenshot::save(window, "z540-marking-counts-not-kept"));
        QCOMPARE(jobFrames(), QStringList());
        QCOMPARE(fileBytes(path), before);
        return;
    }
    QVERIFY(marked);
    // The file's items as they were, byte for byte, but for the text's record.
    const QByteArray after = fileBytes(path);
    QVector<MkCountingPlaces::Record> was, is;
    QVERIFY(MkCountingPlaces::index(before, &was));
    QVERIFY(MkCountingPlaces::index(after, &is));
    QCOMPARE(is.size(), 2);
    QCOMPARE(after.left(int(is[0].begin)), before.left(int(was[0].begin)));
    QCOMPARE(after.mid(int(is[1].begin)), before.mid(int(was[1].begin)));
    QVERIFY(editor()->hasUnsavedChanges());
    QVERIFY(markOnce());
    QCOMPARE(textsIn(fileBytes(path)), QStringList{"SN9/SN9"});

    // Opened again (the edit given up), the editor and its object list show
    // the number the next mark uses.
    child("btnHome")->click();
    MkModalDriver driver;
    driver.setAnswer(QStringLiteral("Don't save"));
    openFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(editor()->itemList().size(), 2, MkMarkTestBench::WaitMs);
    QCOMPARE(driver.boxes().size(), 1);
    QStringList shown;
    QAbstractItemModel *list = editor()->document()->itemMag()->itemModel();
    for (int row = 0; row < list->rowCount(); ++row) {
        for (int column = 0; column < list->columnCount(); ++column)
            shown << list->index(row, column).data().toString();
    }
    QVERIFY2(shown.contains("SN9"), qPrintable(shown.join('|')));
    for (MkAbstractGraphicsItem *item : editor()->itemList()) {
        if (auto *reopened = dynamic_cast<MkGraphicsTextItem *>(item))
            QCOMPARE(reopened->text(), QStringLiteral("SN9"));
    }
}

// Jobs nobody changed mark without Save File: two counting texts stored
// under one shape id (the document renumbers the second on opening), a
// device queue stored beyond the bound it now has (cut on opening, carried
// as cut), and a text or code fed by a device whatever its file shows (the
// source's name, as this program writes it, no text or an older value, as
// another may): what a text shows is never a change. The log names what
// each job took.
void tst_Z540JobFile::jobsNobodyChangedMarkWithoutSaveFile_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("stored");
    const int text = int(ShapeType::Text);
    const QStringList next{"v2/v2"};
    QTest::newRow("two counting texts of one shape id") << "ids" << text << "" << QStringList{"SN8/SN8", "SN101/SN101"};
    QTest::newRow("a stored queue beyond the bound") << "queue" << text << "" << QStringList{"1/1"};
    QTest::newRow("a device text whose file shows its source's name") << "device" << text << "Udp" << next;
    QTest::newRow("a device text whose file shows no text") << "device" << text << "" << next;
    QTest::newRow("a device text whose file shows an older value") << "device" << text << "v0" << next;
    QTest::newRow("a device barcode whose file shows no text") << "device" << int(ShapeType::BarCode) << "" << next;
}

void tst_Z540JobFile::jobsNobodyChangedMarkWithoutSaveFile()
{
    QFETCH(QString, job);
    QFETCH(int, type);
    QFETCH(QString, shown);
    QFETCH(QStringList, stored);
    const QString path = bench->folder.filePath("job.sld");
    const QUrl url = mkFreeUdpUrl();
    MkMarkTestBench::setPens(2000);
    if (job == "device") {
        QByteArray bytes;
        {
            MkShapeManager original;
            auto *item = dynamic_cast<MkAbstractGraphicsTextItem *>(
                original.addShape(ShapeType(type), QRectF(0, 0, 10, 10)));
            QVERIFY(item);
            item->setEnableVariantText(true);
            auto *datagrams = new MkUdpSource(url);
            QVERIFY(datagrams->initUdp());
            item->getVariantText()->addSource(datagrams);
            // As the variable-text dialog leaves it: showing what comes next.
            item->getVariantText()->getNext();
            item->fromVariantTextSetText();
            QCOMPARE(item->text(), QStringLiteral("Udp"));
            QDataStream out(&bytes, QIODevice::WriteOnly);
            original.save(out);
        }
        QVERIFY(putBytes(path, showingInstead(bytes, "Udp", shown)));
    } else if (job == "ids") {
        MkGraphicsTextItem *first = addText();
        giveSerialNumbers(first, 7, 99999);
        MkGraphicsTextItem *second = addText();
        giveSerialNumbers(second, 100, 99999);
        second->getShapeBase()->setId(first->getShapeBase()->getId());
        saveAs(path);
    } else {
        QByteArray bytes;
        {
            MkShapeManager original;
            auto *text = dynamic_cast<MkGraphicsTextItem *>(original.addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
            QVERIFY(text);
            text->setEnableVariantText(true);
            auto *datagrams = new MkUdpSource(mkFreeUdpUrl());
            QVERIFY(datagrams->initUdp());
            datagrams->setCacheNum(1000);
            for (int i = 0; i < 5000; ++i)
                datagrams->insertData({QString::number(i)});
            text->getVariantText()->addSource(datagrams);
            text->fromVariantTextSetText();
            QDataStream out(&bytes, QIODevice::WriteOnly);
            original.save(out);
        }
        // Stored with a cache limit of 1000; the bound of 256 now is 2560 values.
        const int at = bytes.indexOf(StreamBytes::bytesOf(qint32(1000)) + StreamBytes::bytesOf(QString(QChar(0x03))));
        QVERIFY(at > 0);
        StreamBytes::putInt32(bytes, at, 256);
        QVERIFY(putBytes(path, bytes));
    }
    QVERIFY(editor()->loadFile(path));
    if (job == "ids") {
        QSet<int> ids;
        for (MkAbstractGraphicsItem *item : editor()->itemList())
            ids << item->getShapeBase()->getId();
        QCOMPARE(ids.size(), 2);
    }
    logInWithoutSaveFile();
    if (job == "device") {
        auto *item = dynamic_cast<MkAbstractGraphicsTextItem *>(editor()->itemList().value(0));
        QVERIFY(item);
        auto *source = dynamic_cast<MkIOSource *>(item->getVariantText()->getSource(0));
        QUdpSocket device;
        for (const QByteArray &value : {QByteArray("v1"), QByteArray("v2")})
            device.writeDatagram("\x02" + value + "\x03", QHostAddress::LocalHost, quint16(url.port()));
        QTRY_COMPARE_WITH_TIMEOUT(source->getDataNum(), 2, MkMarkTestBench::WaitMs);
    }

    MkMessageLog log;
    QVERIFY2(markOnce(), qPrintable(markStatus()));
    QCOMPARE(bench->device->markCount(), 1);
    QVERIFY2(markStatus().isEmpty(), qPrintable(markStatus()));
    QCOMPARE(textsIn(fileBytes(path)), stored);
    if (job == "queue")
        QCOMPARE(queuedIn(fileBytes(path)), 2559);
    if (job == "device") {
        QCOMPARE(queuedIn(fileBytes(path)), 1);
        const QString taken = QStringLiteral("job %1 takes Udp 127.0.0.1:%2 \"v1\"")
                                  .arg(QDir::toNativeSeparators(path))
                                  .arg(url.port());
        QCOMPARE(log.all().filter(taken).size(), 1);
    }
}

// A mark writes its job file once: the store before it is sent carries
// its numbers, with the whole document when a login with Save File has
// changed it; nothing is written after the mark. Without Save File a change
// is never written.
void tst_Z540JobFile::aMarkWritesItsJobFileOnce_data()
{
    QTest::addColumn<bool>("saveFile");
    QTest::addColumn<bool>("changed");
    QTest::newRow("Save File") << true << false;
    QTest::newRow("Save File, the job changed") << true << true;
    QTest::newRow("no Save File, the job changed") << false << true;
}

void tst_Z540JobFile::aMarkWritesItsJobFileOnce()
{
    QFETCH(bool, saveFile);
    QFETCH(bool, changed);
    const QString path = bench->folder.filePath("job.sld");
    makeSerialJob(path, 10);
    if (!saveFile)
        logInWithoutSaveFile();
    if (changed)
        editor()->document()->slotCreateShape(int(ShapeType::Ellipse));
    QAtomicInt writes;
    MkDocumentFile::Io io;
    // The job file's writes (the journal of device values writes beside it).
    io.write = [&writes](QFile &file, const QByteArray &bytes) {
        const QString writing = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(file.handle()));
        if (QFileInfo(writing).fileName().startsWith(QLatin1String(".job.sld.")))
            writes.ref();
        return file.write(bytes);
    };
    MkDocumentFile::setIo(io);
    for (int mark = 1; mark <= 3; ++mark) {
        QVERIFY2(markOnce(), qPrintable(markStatus()));
        QCOMPARE(bench->device->markCount(), mark);
        QCOMPARE(writes.loadAcquire(), mark);
        QCOMPARE(textsIn(fileBytes(path)), QStringList{QStringLiteral("SN%1/SN%1").arg(7 + mark)});
    }
    MkDocumentFile::setIo({});
    const MkReopenedDocument stored(fileBytes(path));
    QCOMPARE(stored.items().size(), saveFile && changed ? 12 : 11);
    QCOMPARE(editor()->hasUnsavedChanges(), changed && !saveFile);
}

// A whole save before sending that fails (a changed job, a login with Save
// File) refuses the job and stays with it: New and Open ask about the
// changes, opening another job drops the refusal, the other job marks, and
// the first job's file keeps the number it had.
void tst_Z540JobFile::aFailedSaveStaysWithItsJob()
{
    const QString first = bench->folder.filePath("first.sld");
    const QString second = bench->folder.filePath("second.sld");
    editor()->document()->itemMag()->addShape(ShapeType::Rect, QRectF(0, 0, 5, 5));
    saveAs(second);
    child("btnNewFile")->click();
    makeSerialJob(first);
    const QByteArray had = fileBytes(first);
    editor()->document()->slotCreateShape(int(ShapeType::Ellipse));
    QVERIFY(editor()->hasUnsavedChanges());

    MkDocumentFile::Io io;
    io.write = [](QFile &, const QByteArray &) { return qint64(-1); };
    MkDocumentFile::setIo(io);
    MkModalDriver driver;
    QVERIFY(!markOnce());
    QTRY_COMPARE_WITH_TIMEOUT(driver.boxes().size(), 1, MkMarkTestBench::WaitMs);
    QVERIFY2(driver.boxes().first().startsWith("Mark: Not marked: the job's numbers could not be stored: the job "
                                               "file " + QDir::toNativeSeparators(first) + " could not be written"),
             qPrintable(driver.boxes().first()));
    QVERIFY(markStatus().contains("Nothing was sent and marking has stopped. The next Mark tries again."));
    QCOMPARE(jobFrames(), QStringList());
    QCOMPARE(fileBytes(first), had);
    MkDocumentFile::setIo({});

    child("btnHome")->click();
    driver.setAnswer(QStringLiteral("Don't save"));
    openFile(second);
    QTRY_COMPARE_WITH_TIMEOUT(editor()->currentFilePath(), second, MkMarkTestBench::WaitMs);
    QCOMPARE(driver.boxes().size(), 2);
    QVERIFY(driver.boxes().last().contains("Save the changes to this document before opening another one?"));
    // The first job's reason stays with it.
    child("btnMarking")->click();
    QVERIFY2(markStatus().isEmpty(), qPrintable(markStatus()));

    QVERIFY(markOnce());
    QCOMPARE(bench->device->markCount(), 1);
    QVERIFY2(markStatus().isEmpty(), qPrintable(markStatus()));
    QCOMPARE(driver.boxes().size(), 2);
    QCOMPARE(fileBytes(first), had);
}

// The store before sending runs beside the screen's thread: while its write
// takes long the screen answers and the job waits; stopped meanwhile, the
// job sends nothing and its file takes its number back once written, so
// the next mark marks it.
void tst_Z540JobFile::aJobStoppedWhileItsNumbersAreStoredGivesThemBack()
{
    const QString path = bench->folder.filePath("job.sld");
    makeSerialJob(path);
    // The job file's writes, beside the screen's thread, wait.
    std::optional<MkHeldFileWrites> held(std::in_place);
    child("btnMarking")->click();
    MkEventLoopPulse pulse(100);
    pulse.start();
    markButton("btnMark")->click();
    QVERIFY(QTest::qWaitFor([&] { return held->begun() > 0; }, MkMarkTestBench::WaitMs));
    const int beats = pulse.beatCount();
    QVERIFY(QTest::qWaitFor([&] { return pulse.beatCount() >= beats + 3; }, MkMarkTestBench::WaitMs));
    QVERIFY(bench->device->isBusy());
    QCOMPARE(jobFrames(), QStringList());

    markButton("btnMark")->click();
    held->letGo(2);
    QVERIFY(QTest::qWaitFor([&] { return held->begun() == 2; }, MkMarkTestBench::WaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(textsIn(fileBytes(path)), QStringList{"SN7/SN7"}, MkMarkTestBench::WaitMs);
    pulse.stop();
    held.reset();
    QCOMPARE(jobFrames(), QStringList());
    QCOMPARE(bench->device->markCount(), 0);

    QVERIFY2(markOnce(), qPrintable(markStatus()));
    QCOMPARE(bench->device->markCount(), 1);
    QCOMPARE(textsIn(fileBytes(path)), QStringList{"SN8/SN8"});
}

// The log names what a job takes before the job's file takes it, and that
// line is in the log file once the new file is written and synced, before
// it replaces the old one: a power cut after that leaves numbers stored and
// never marked, and the line that names them. The write is cut off there
// (it does not read back): nothing is sent. With Save File the job is saved
// whole, without it its counts alone are written.
void tst_Z540JobFile::theLogNamesWhatAJobTakesOnTheDiskBeforeItsFileIsWritten_data()
{
    saveFileRows();
}

void tst_Z540JobFile::theLogNamesWhatAJobTakesOnTheDiskBeforeItsFileIsWritten()
{
    QFETCH(bool, saveFile);
    const QString path = bench->folder.filePath("job.sld");
    MkGraphicsTextItem *text = makeSerialJob(path);
    if (saveFile) {
        editor()->document()->slotCreateShape(int(ShapeType::Ellipse));
        text->setSelected(true);
    } else {
        logInWithoutSaveFile();
    }
    QCOMPARE(editor()->hasUnsavedChanges(), saveFile);
    const QByteArray before = fileBytes(path);
    child("btnMarking")->click();

    // The log as start-up wires it, its file in the program folder, its
    // thread slow to write the line.
    MkLogMag manager([] { return QList<MkLog *>{new SlowOverJobLines, new MkFileLog}; });
    MkMessageHandler::install();
    const auto restore = qScopeGuard([] {
        MkMessageHandler::restore();
        MkDocumentFile::setIo({});
    });
    QMutex mutex;
    QByteArray atWrite;
    int writes = 0;
    MkDocumentFile::Io io;
    // The job file is written beside the screen's thread.
    io.readBack = [&](QFile &file) {
        if (QThread::currentThread() == qApp->thread() || !file.fileName().contains(QLatin1String("job.sld")))
            return file.readAll();
        const QMutexLocker locker(&mutex);
        atWrite = logFilesIn(bench->folder.path());
        ++writes;
        return QByteArray();
    };
    MkDocumentFile::setIo(io);
    MkModalDriver driver;
    QVERIFY(!markOnce());

    const QRegularExpression line("Info: job " + QRegularExpression::escape(QDir::toNativeSeparators(path))
                                  + " takes SerialNumber [^\r\n]* \"7\"\r\n");
    const QMutexLocker locker(&mutex);
    QCOMPARE(writes, 1);
    QVERIFY2(line.match(QString::fromUtf8(atWrite)).hasMatch(), atWrite.constData());
    QCOMPARE(jobFrames(), QStringList());
    QCOMPARE(fileBytes(path), before);
    QVERIFY2(markStatus().contains("could not be written"), qPrintable(markStatus()));
}

// A job's log line that cannot reach the disk (its log cannot sync) is
// told on the screen, in a window to read, once a run; the marks go on.
void tst_Z540JobFile::aJobLineNotOnTheDiskIsToldOnce()
{
    makeSerialJob(bench->folder.filePath("job.sld"));
    MkLogMag manager([] { return QList<MkLog *>{new UnsyncedLog}; });
    MkMessageHandler::install();
    const auto restore = qScopeGuard([] { MkMessageHandler::restore(); });
    QVERIFY(markOnce());
    MkWidgetNotice *notice = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((notice = shownNotice()) != nullptr, MkMarkTestBench::WaitMs);
    QVERIFY2(notice->text().startsWith("The log line naming the numbers and values a job takes did not reach the "
                                       "disk"),
             qPrintable(notice->text()));
    MK_VERIFY_LAYOUT(notice, MkLayoutCheck::Dialog, "job-line-not-on-disk-notice");
    notice->findChild<QPushButton *>("btnClose")->click();
    QVERIFY(!shownNotice());
    QVERIFY(markOnce());
    QVERIFY(markOnce());
    QCoreApplication::processEvents();
    QVERIFY(!shownNotice());
}

// Closing without Save File, a serial text set up anew beside a text fed by
// a device: the device's values are stored all the same, the serial number
// stays as the file holds it; since the file holds every value and number
// where it stands, the next start tells nothing.
void tst_Z540JobFile::closingStoresWhatTheFileCanTakeAndTellsNothingNotLost()
{
    const QString path = bench->folder.filePath("job.sld");
    const DeviceAndSerialJob job = makeDeviceAndSerialJob(path);
    QVERIFY(job.datagrams);
    MkGraphicsTextItem *serial = job.serial;
    const QStringList before = textsIn(fileBytes(path));
    logInWithoutSaveFile();
    static_cast<MkSerialNumberSource *>(serial->getVariantText()->getSource(1))->setEnd(500);
    job.send(3);
    QTRY_COMPARE_WITH_TIMEOUT(job.datagrams->getDataNum(), 3, MkMarkTestBench::WaitMs);

    MkModalDriver driver;
    driver.setAnswer(QStringLiteral("Don't save"));
    child("pushButton_5")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), MkMarkTestBench::WaitMs);
    QCOMPARE(queuedIn(fileBytes(path)), 3);
    QCOMPARE(textsIn(fileBytes(path)), QStringList({"v1/v1", before.value(1)}));
    QVERIFY(!QFile::exists(MkNextStartNotice::filePath()));
}

// A device value too long for the reader to lay out, queued behind a short
// one: the short one marks, the job file opens at every step (the store
// before sending, the save after the mark, closing), the next Mark is
// refused for the long value with Set aside offered, and once it is set
// aside the value behind it marks; the file never holds it again.
void tst_Z540JobFile::aLongDeviceValueNeitherSpoilsTheFileNorStopsTheLine_data()
{
    saveFileRows();
}

void tst_Z540JobFile::aLongDeviceValueNeitherSpoilsTheFileNorStopsTheLine()
{
    QFETCH(bool, saveFile);
    // With Save File, closing saves the job whole without asking.
    MkSettingsManager::getInstance()->getSystemParam()->setAskSaveOnClose(false);
    MkMarkTestBench::setPens(2000);
    auto *source = new MkTcpServerSource(0);
    QVERIFY(source->init());
    MkGraphicsTextItem *text = addText();
    text->setEnableVariantText(true);
    text->setFixedText(QStringLiteral("lot"));
    text->getVariantText()->addSource(source);
    text->fromVariantTextSetText();
    const QString saved = text->text();
    const QString path = bench->folder.filePath("job.sld");
    saveAs(path);
    if (!saveFile)
        logInWithoutSaveFile();

    QTcpSocket host;
    host.connectToHost(QHostAddress::LocalHost, quint16(source->listeningPort()));
    QVERIFY(host.waitForConnected(3000));
    const QByteArray longValue(2000, 'W');
    host.write("\x02S1\x03\x02" + longValue + "\x03\x02S2\x03");
    QTRY_COMPARE_WITH_TIMEOUT(source->getDataNum(), 3, MkMarkTestBench::WaitMs);
    child("btnMarking")->click();

    MkModalDriver driver;
    MkMessageLog log;
    QByteArray atFirstFrame;
    QVERIFY2(markOnceWatching(path, &atFirstFrame), qPrintable(markStatus()));
    QCOMPARE(bench->device->markCount(), 1);
    // The page shows the long value next: a record of it the reader would refuse.
    QCOMPARE(text->text().size(), 2000);
    QVERIFY(MkShapeRecordCheck::checkWritten(*text->getShapeBase()));
    // The store before sending keeps the text the file showed, and nothing
    // is written after the mark; the queue is stored whole.
    QVERIFY(opens(atFirstFrame));
    QCOMPARE(queuedIn(atFirstFrame), 2);
    QVERIFY(textsIn(atFirstFrame).value(0).startsWith(saved + '/'));
    QVERIFY(opens(fileBytes(path)));
    QCOMPARE(queuedIn(fileBytes(path)), 2);
    QVERIFY(textsIn(fileBytes(path)).value(0).startsWith(saved + '/'));
    QVERIFY2(markStatus().isEmpty(), qPrintable(markStatus()));

    // The long value is refused by name, never by a save. The refused job's
    // store, which showed the value behind it, gives the value back: the
    // file keeps the text it showed again, and says so once more.
    const QString named = QStringLiteral("the value \"WWWWWWWWWWWWWWWWWWWWWWWW... (2000 characters)\" from TcpServer %1")
                              .arg(source->getRule());
    QVERIFY(!markOnce());
    QTRY_VERIFY2_WITH_TIMEOUT(markStatus().contains(named), qPrintable(markStatus()), MkMarkTestBench::WaitMs);
    QVERIFY(!markButton("btnSetAside")->isHidden());
    QCOMPARE(bench->device->markCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(queuedIn(fileBytes(path)), 2, MkMarkTestBench::WaitMs);
    QVERIFY(opens(fileBytes(path)));
    QCOMPARE(log.all().filter("the job file keeps the text it showed").size(), 2);

    // Set aside, and so stored: a power cut now does not bring it back.
    markButton("btnSetAside")->click();
    QCOMPARE(text->text(), QStringLiteral("S2"));
    QCOMPARE(queuedIn(fileBytes(path)), 1);
    QCOMPARE(textsIn(fileBytes(path)), QStringList{"S2/S2"});
    QVERIFY(markOnce());
    QCOMPARE(bench->device->markCount(), 2);
    QVERIFY(opens(fileBytes(path)));
    QCOMPARE(queuedIn(fileBytes(path)), 0);

    // Closing with a long value refused and shown: the file opens and keeps
    // the values received.
    host.write("\x02" + longValue + "\x03\x02S3\x03");
    QTRY_COMPARE_WITH_TIMEOUT(source->getDataNum(), 2, MkMarkTestBench::WaitMs);
    QVERIFY(!markOnce());
    QTRY_VERIFY2_WITH_TIMEOUT(markStatus().contains(named), qPrintable(markStatus()), MkMarkTestBench::WaitMs);
    QCOMPARE(text->text().size(), 2000);
    QCOMPARE(driver.boxes(), QStringList());
    driver.setAnswer(QStringLiteral("Don't save"));
    child("pushButton_5")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), MkMarkTestBench::WaitMs);
    QVERIFY(opens(fileBytes(path)));
    QCOMPARE(queuedIn(fileBytes(path)), 2);
    QCOMPARE(driver.boxes(), QStringList());
}

// Closing a job that is not saved whole (a login without Save File, or the
// operator's "Not save") keeps the values its devices sent, acknowledged,
// in the job's file; nothing else of the job is written. A job waiting in
// its trigger delay never went out: what it took goes back first. A file
// that shows no text for its device text keeps them as well.
void tst_Z540JobFile::closingKeepsTheValuesReceived_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("saveFile");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("showsNone");
    QTest::addColumn<bool>("held");
    QTest::newRow("power button, no Save File") << "power" << false << "" << false << false;
    QTest::newRow("power button, Save File, Not save") << "power" << true << "Not save" << false << false;
    QTest::newRow("power button, a job in its trigger delay") << "power" << false << "" << false << true;
    QTest::newRow("termination, no Save File") << "terminate" << false << "" << false << false;
    QTest::newRow("termination, the file showing no text, a job in its trigger delay")
        << "terminate" << false << "" << true << true;
}

void tst_Z540JobFile::closingKeepsTheValuesReceived()
{
    QFETCH(QString, way);
    QFETCH(bool, saveFile);
    QFETCH(QString, answer);
    QFETCH(bool, showsNone);
    QFETCH(bool, held);
    MkSettingsManager::getInstance()->getSystemParam()->setAskSaveOnClose(saveFile);
    const QUrl url = mkFreeUdpUrl();
    MkGraphicsTextItem *text = addText();
    text->setEnableVariantText(true);
    auto *datagrams = new MkUdpSource(url);
    QVERIFY(datagrams->initUdp());
    text->getVariantText()->addSource(datagrams);
    text->getVariantText()->getNext();
    text->fromVariantTextSetText();
    const QString path = bench->folder.filePath("job.sld");
    saveAs(path);
    if (showsNone) {
        QVERIFY(putBytes(path, showingInstead(fileBytes(path), "Udp", QString())));
        child("btnNewFile")->click();
        QVERIFY(editor()->loadFile(path));
        text = dynamic_cast<MkGraphicsTextItem *>(editor()->itemList().value(0));
        QVERIFY(text);
        datagrams = dynamic_cast<MkUdpSource *>(text->getVariantText()->getSource(0));
    }
    if (!saveFile)
        logInWithoutSaveFile();
    // An edit that is not the counts: never written.
    editor()->document()->slotCreateShape(int(ShapeType::Ellipse));
    child("btnMarking")->click();

    QUdpSocket device;
    for (int i = 1; i <= 5; ++i)
        device.writeDatagram("\x02v" + QByteArray::number(i) + "\x03", QHostAddress::LocalHost, quint16(url.port()));
    QTRY_COMPARE_WITH_TIMEOUT(datagrams->getDataNum(), 5, MkMarkTestBench::WaitMs);
    if (held) {
        MkMarkTestBench::setPens(2000);
        markPage()->findChild<QLineEdit *>("lineEdit")->setText(QStringLiteral("60000"));
        markButton("btnTriggerDelay")->click();
        markButton("btnMark")->click();
        QVERIFY(bench->device->holdsTakenTexts());
        QCOMPARE(datagrams->getDataNum(), 4);
    }

    MkModalDriver driver;
    driver.setAnswer(answer.isEmpty() ? QStringLiteral("Don't save") : answer);
    if (way == "power")
        child("pushButton_5")->click();
    else
        window->terminate();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), MkMarkTestBench::WaitMs);
    QCOMPARE(textsIn(fileBytes(path)), QStringList{"v1/v1"});
    const MkReopenedDocument reopened(fileBytes(path));
    QVERIFY(reopened.isOpen());
    QCOMPARE(reopened.items().size(), 1);
    QCOMPARE(queuedIn(fileBytes(path)), 5);
}

void tst_Z540JobFile::aFailedClosingSaveIsToldAtTheNextStart_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("nothing lost") << "mark";
    QTest::newRow("changes lost, values kept") << "edit";
    QTest::newRow("an older copy put back") << "put back";
}

// With Save File, a closing save that fails (every write of the job's file,
// as on a full disk; or a file put back outside the program) is told at the
// next start in a window to read, in the language shown then, and only what
// the job's file on the disk does not hold is named lost: the job's changes,
// the values a device sent that it does not hold, the numbers it holds below
// one a job took. Read whole on every panel in both languages.
void tst_Z540JobFile::aFailedClosingSaveIsToldAtTheNextStart()
{
    QFETCH(QString, before);
    // What the job holds when it is opened again: the values its file does
    // not hold come back from the journal, unless the file was put back.
    const int waitingAgain = before == "put back" ? 0 : before == "mark" ? 2 : 3;
    const QString path = bench->folder.filePath("job.sld");
    const DeviceAndSerialJob job = makeDeviceAndSerialJob(path);
    QVERIFY(job.datagrams);
    const QByteArray saved = fileBytes(path);
    job.send(3);
    QTRY_COMPARE_WITH_TIMEOUT(job.datagrams->getDataNum(), 3, MkMarkTestBench::WaitMs);
    if (before == "edit") {
        editor()->document()->slotCreateShape(int(ShapeType::Ellipse));
    } else {
        QVERIFY(markOnce());
        QCOMPARE(job.datagrams->getDataNum(), 2);
    }
    const QByteArray held = before == "mark" ? fileBytes(path) : saved;
    if (before == "put back")
        QVERIFY(putBytes(path, saved));
    else
        MkDocumentFile::setIo(mkFullDiskFor(QStringLiteral("job.sld")));
    const QString file = QDir::toNativeSeparators(path);
    const int deviceItem = job.device->getShapeBase()->getId();
    const int serialItem = job.serial->getShapeBase()->getId();
    const QString deviceSource = job.datagrams->sourceName();
    const QString serialSource = job.serial->getVariantText()->getSource(1)->sourceName();
    window->terminate();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), MkMarkTestBench::WaitMs);
    MkDocumentFile::setIo({});
    QCOMPARE(fileBytes(path), held);
    QVERIFY(QFile::exists(MkNextStartNotice::filePath()));

    MkWidgetNotice *notice = startAgain();
    QVERIFY(notice);
    QVERIFY(!QFile::exists(MkNextStartNotice::filePath()));
    const QString head = QStringLiteral("When the program last closed, the job file %1 could not be saved.\n").arg(file);
    const QString values = QStringLiteral("\n\nValues received from devices that the file does not hold are lost:\n"
                                          "\u2022 item %1 of the object list (Text), %2: %3 values")
                               .arg(deviceItem)
                               .arg(deviceSource);
    QString english;
    QString system = QStringLiteral("No space left on device");
    if (before == "mark") {
        english = head + QStringLiteral("The file holds every change of the job: none was lost.\nNo number or device "
                                        "value of the job was lost.");
    } else if (before == "edit") {
        // The values the device was answered for are in the journal, not lost.
        english = head + QStringLiteral("The job's changes since it was last saved are lost.\nNo number or device "
                                        "value of the job was lost.");
    } else {
        english = head + QStringLiteral("The file was changed outside the program.") + values.arg(2)
                  + QStringLiteral("\n\nIts next mark may repeat numbers already marked:\n\u2022 item %1 of the "
                                   "object list (Text), %2")
                        .arg(serialItem)
                        .arg(serialSource);
        system.clear();
    }
    QCOMPARE(notice->text(), english);
    QCOMPARE(notice->systemWords(), system);
    MK_VERIFY_LAYOUT(notice, MkLayoutCheck::Dialog, QStringLiteral("next-start-notice-") + before.replace(' ', '-'));

    setLanguage(0);
    QVERIFY2(notice->text().startsWith(QString::fromUtf8(u8"程序上次关闭时，作业文件 %1 未能保存。\n").arg(file)),
             qPrintable(notice->text()));
    if (!system.isEmpty())
        QCOMPARE(notice->systemWords(), QString::fromUtf8(u8"设备上没有剩余空间"));
    notice->findChild<QPushButton *>("btnClose")->click();
    QVERIFY(!shownNotice());

    // Opened again, the job takes back what the journal kept for its file.
    setLanguage(1);
    openFile(path);
    MkIOSource *reopened = nullptr;
    for (MkAbstractGraphicsItem *item : editor()->itemList()) {
        auto *text = dynamic_cast<MkGraphicsTextItem *>(item);
        if (text && text->getVariantText() && text->getVariantText()->count() > 0)
            reopened = reopened ? reopened : dynamic_cast<MkIOSource *>(text->getVariantText()->getSource(0));
    }
    QVERIFY(reopened);
    QCOMPARE(reopened->getDataNum(), waitingAgain);
}


namespace {
// The device values the log says each job took ("... takes Udp ... "v3""), in order.
QStringList valuesTaken(const QStringList &log, const QString &device)
{
    QStringList taken;
    const QRegularExpression value(QRegularExpression::escape(device) + QStringLiteral(" \"([^\"]*)\""));
    for (const QString &line : log) {
        if (!line.contains(QLatin1String(" takes ")))
            continue;
        for (auto it = value.globalMatch(line); it.hasNext();)
            taken << it.next().captured(1);
    }
    return taken;
}

// A device on loopback that sends its next value only once the last was
// answered "ok", as a scanner that waits does.
struct WaitingDatagrams
{
    QUdpSocket socket;
    quint16 port = 0;
    int next = 1;
    QStringList answered;
    // Once off, an answer brings no next value.
    bool sending = true;

    explicit WaitingDatagrams(quint16 port)
        : port(port)
    {
        socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams()) {
                if (socket.receiveDatagram().data() == "ok") {
                    answered << QStringLiteral("v%1").arg(next - 1);
                    if (sending)
                        send();
                }
            }
        });
    }
    void send()
    {
        socket.writeDatagram("\x02v" + QByteArray::number(next++) + "\x03", QHostAddress::LocalHost, port);
    }
};
} // namespace

// Closing writes the job beside the screen while its device goes on
// sending: every value answered "ok" meanwhile is kept (in the journal the
// job's file does not hold), and once the job is opened again each is
// marked once, after those marked before; none twice, none lost.
void tst_Z540JobFile::everyValueAnsweredDuringClosingIsMarkedOnceAfterwards()
{
    const QString path = bench->folder.filePath("job.sld");
    const DeviceAndSerialJob job = makeDeviceAndSerialJob(path);
    QVERIFY(job.datagrams);
    const QString device = job.datagrams->sourceName();
    MkMessageLog log;
    WaitingDatagrams peer(quint16(job.url.port()));
    peer.send();
    QTRY_VERIFY_WITH_TIMEOUT(peer.answered.size() >= 3, MkMarkTestBench::WaitMs);
    QVERIFY2(markOnce(), qPrintable(markStatus()));
    QVERIFY2(markOnce(), qPrintable(markStatus()));

    // The closing save's write is held, as a slow card holds it; the device
    // is answered meanwhile.
    {
        MkHeldFileWrites held;
        child("pushButton_5")->click();
        QTRY_VERIFY_WITH_TIMEOUT(held.begun() >= 1, MkMarkTestBench::WaitMs);
        const int before = peer.answered.size();
        QTRY_VERIFY_WITH_TIMEOUT(peer.answered.size() >= before + 5, MkMarkTestBench::WaitMs);
        QVERIFY(bench->device->isIdle());
        held.letGo(1 << 10);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), MkMarkTestBench::WaitMs);
    }
    // The device stops once its last value is answered.
    peer.sending = false;
    QTRY_COMPARE_WITH_TIMEOUT(peer.answered.size(), peer.next - 1, MkMarkTestBench::WaitMs);
    const QStringList answered = peer.answered;

    restartWindow();
    setLanguage(1);
    openFile(path);
    QCOMPARE(editor()->currentFilePath(), path);
    for (int mark = 0; mark < answered.size() && markOnce(); ++mark) {
    }
    QTRY_VERIFY2_WITH_TIMEOUT(markStatus().contains(QStringLiteral("has no value from %1").arg(device)),
                              qPrintable(markStatus()), MkMarkTestBench::WaitMs);
    QCOMPARE(valuesTaken(log.all(), device), answered);
}

// Two texts take the two fields of one device's frames. Marked by a
// selection, one uses each frame whole: the other's field of it is spent,
// and never marked on a later part. Marked together, every part shows the
// fields of one frame.
void tst_Z540JobFile::textsSharingADeviceTakeEachFrameTogether()
{
    const QString path = bench->folder.filePath("job.sld");
    const DeviceAndSerialJob job = makeDeviceAndSerialJob(path);
    QVERIFY(job.datagrams);
    MkGraphicsTextItem *second = addText();
    MkUdpSource *field2 = takeSecondField(second, job);
    saveAs(path);
    QUdpSocket sender;
    for (int i = 1; i <= 6; ++i)
        sender.writeDatagram(QByteArray("\x02") + "A" + QByteArray::number(i) + ".B" + QByteArray::number(i) + "\x03",
                             QHostAddress::LocalHost, quint16(job.url.port()));
    QTRY_COMPARE_WITH_TIMEOUT(field2->getDataNum(), 6, MkMarkTestBench::WaitMs);

    MkMessageLog log;
    editor()->document()->scene()->clearSelection();
    job.device->setSelected(true);
    for (int mark = 0; mark < 2; ++mark)
        QVERIFY2(markOnce(), qPrintable(markStatus()));
    QCOMPARE(field2->getDataNum(), 4);
    child("btnHome")->click();
    QTRY_VERIFY_WITH_TIMEOUT(job.device->scene() == editor()->document()->scene(), MkMarkTestBench::WaitMs);
    editor()->document()->scene()->clearSelection();
    for (int mark = 0; mark < 4; ++mark)
        QVERIFY2(markOnce(), qPrintable(markStatus()));
    const QString device = job.datagrams->sourceName();
    QCOMPARE(valuesTaken(log.all(), device).join(' '), QStringLiteral("A1 A2 A3 B3 A4 B4 A5 B5 A6 B6"));
}

// A text fed by a device with no value yet is refused in words naming it
// and its device: nothing is sent, no number taken. Once a value comes,
// the next Mark marks it.
void tst_Z540JobFile::aDeviceTextWithoutAValueRefusesTheMark()
{
    const QString path = bench->folder.filePath("job.sld");
    const DeviceAndSerialJob job = makeDeviceAndSerialJob(path);
    QVERIFY(job.datagrams);
    const QStringList stored = textsIn(fileBytes(path));
    QVERIFY(!markOnce());
    QTRY_VERIFY2_WITH_TIMEOUT(markStatus().contains(QStringLiteral("has no value from %1 yet")
                                                        .arg(job.datagrams->sourceName())),
                              qPrintable(markStatus()), MkMarkTestBench::WaitMs);
    QVERIFY(markStatus().contains(QStringLiteral("item %1 of the object list").arg(job.device->getShapeBase()->getId())));
    QVERIFY(MkScreenshot::save(window, "z540-marking-no-device-value"));
    QCOMPARE(jobFrames(), QStringList());
    QCOMPARE(textsIn(fileBytes(path)), stored);

    job.send(1);
    QTRY_COMPARE_WITH_TIMEOUT(job.datagrams->getDataNum(), 1, MkMarkTestBench::WaitMs);
    QVERIFY2(markOnce(), qPrintable(markStatus()));
    QVERIFY2(textsIn(fileBytes(path)).last().endsWith(QLatin1String("SN8")), qPrintable(textsIn(fileBytes(path)).join(' ')));
}

// A text deleted and kept for undo leaves its device: it holds no value of
// its own and never holds the device's replies back, however many values
// the other text marks. Put back by Undo, it takes its field of the frames
// the device holds.
void tst_Z540JobFile::aDeletedTextNeitherHoldsItsDeviceNorKeepsItsValues()
{
    const QString path = bench->folder.filePath("job.sld");
    const DeviceAndSerialJob job = makeDeviceAndSerialJob(path);
    QVERIFY(job.datagrams);
    MkGraphicsTextItem *second = addText();
    MkUdpSource *field2 = takeSecondField(second, job);
    job.datagrams->setCacheNum(2);
    saveAs(path);
    editor()->document()->scene()->clearSelection();
    second->setSelected(true);
    editor()->findChild<QPushButton *>("btnDelete")->click();
    QCOMPARE(second->scene(), nullptr);

    // A device that waits for each "ok": with the deleted text holding its
    // field of each frame, it would wait for ever at the cache limit.
    WaitingDatagrams peer(quint16(job.url.port()));
    peer.send();
    QTRY_COMPARE_WITH_TIMEOUT(peer.answered.size(), 2, MkMarkTestBench::WaitMs);
    for (int mark = 0; mark < 4; ++mark)
        QVERIFY2(markOnce(), qPrintable(markStatus()));
    QTRY_VERIFY_WITH_TIMEOUT(peer.answered.size() >= 6, MkMarkTestBench::WaitMs);
    QCOMPARE(field2->getDataNum(), 0);

    child("btnHome")->click();
    QTRY_VERIFY_WITH_TIMEOUT(job.device->scene() == editor()->document()->scene(), MkMarkTestBench::WaitMs);
    editor()->document()->undoStack()->undo();
    QCOMPARE(second->scene(), editor()->document()->scene());
    QCOMPARE(field2->getDataNum(), job.datagrams->getDataNum());

    // With no text of the job left on it, the device is closed: nobody is
    // answered for values no text would keep.
    editor()->document()->scene()->clearSelection();
    second->setSelected(true);
    job.device->setSelected(true);
    editor()->findChild<QPushButton *>("btnDelete")->click();
    QVERIFY(!job.datagrams->isOpen() && !field2->isOpen());
    editor()->document()->undoStack()->undo();
    QVERIFY(job.datagrams->isOpen() || field2->isOpen());
}

QTEST_MAIN(tst_Z540JobFile)
#include "tst_Z540JobFile.moc"
