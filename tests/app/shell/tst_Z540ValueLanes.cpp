#include "MkAccountsFile.h"
#include "MkFileDialogs.h"
#include "MkFreeUdpUrl.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsTextItem.h"
#include "MkLogMag.h"
#include "MkMarkTestBench.h"
#include "MkMessageHandler.h"
#include "MkParamRangeManager.h"
#include "MkProgramFolder.h"
#include "MkShapeManager.h"
#include "MkTestProgramItemTypes.h"
#include "MkUdpSource.h"
#include "MkValueJournal.h"
#include "MkVariantText.h"
#include "MkWidgetEditor.h"
#include "MkWidgetMark.h"
#include "Z540.h"

#include <QDirIterator>
#include <QNetworkDatagram>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <csignal>
#include <unistd.h>

// A device that waits for each "ok" sends values while the program marks
// them, and the program is killed (kill -9) at random moments, again and
// again: every value answered "ok" is marked once, whatever the moment.
//
// Each lane is this test's own program run as a child ("--lane"): the main
// window on a fake controller of its own, the job of one text fed by
// datagrams, marking as fast as values come. It writes down, on the disk,
// the value each job shows as its frames reach the controller.
namespace {
const char LaneArgument[] = "--lane";

// The child: marks the job at path, made first when it is missing, from
// the program folder folder; marks: where each marked value is written.
int runLane(const QString &folder, const QString &path, const QString &marks, quint16 port, bool last)
{
    registerProgramItemTypes();
    MkMarkTestBench bench;
    if (!bench.start(0))
        return 2;
    MkMarkTestBench::setPens(2000);
    bench.controller.setMarkDuration(2);
    // From here on the lane's own folder: the journal, the log, the job.
    MkProgramFolder::setPath(folder);
    MkMessageHandler::install();
    MkLogMag::getInstance();
    MkParamRangeManager::getInstance()->load();
    MkAccountsFile::forgetSessionLogin();
    MkAccountsFile::writeFirstAccount(true);
    MkValueJournal::open(folder);
    auto *window = new Z540;
    window->resize(800, 600);
    window->show();
    auto *editor = window->findChild<MkWidgetEditor *>(QStringLiteral("widgetEditor"));
    if (QFile::exists(path)) {
        if (!editor->loadFile(path))
            return 3;
    } else {
        auto *text = static_cast<MkGraphicsTextItem *>(
            editor->document()->itemMag()->addShape(ShapeType::Text, QRectF(0, 0, 10, 4)));
        text->setEnableVariantText(true);
        auto *datagrams = new MkUdpSource(QUrl(QStringLiteral("udp://127.0.0.1:%1").arg(port)));
        text->getVariantText()->addSource(datagrams);
        datagrams->initUdp();
        MkFileDialogs::Choosers choosers;
        choosers.saveFile = [path](QWidget *) { return path; };
        MkFileDialogs::install(choosers);
        editor->on_btnSaveFile_clicked();
        if (!QFile::exists(path))
            return 4;
    }
    MkGraphicsTextItem *text = nullptr;
    for (MkAbstractGraphicsItem *item : editor->itemList())
        text = text ? text : dynamic_cast<MkGraphicsTextItem *>(item);
    if (!text)
        return 5;

    // Each job's value (the text it shows once its graph is built, before
    // it goes) on the disk as its frames reach the controller.
    QFile written(marks);
    if (!written.open(QIODevice::Append))
        return 6;
    QString built;
    QObject::connect(bench.device, &MkAbstractMarkDevice::sigMarkState, &written, [&built, text](MkMarkState state) {
        if (state == GraphBuilt)
            built = text->text();
    });
    QObject::connect(&bench.controller, &MkFakeController::payloadReceived, &written,
                     [&written, &built](const QByteArray &payload) {
                         if (!payload.startsWith(QByteArray::fromHex("801101")))
                             return;
                         written.write(built.toUtf8() + '\n');
                         written.flush();
                         ::fsync(written.handle());
                     });

    window->findChild<QPushButton *>(QStringLiteral("btnMarking"))->click();
    // The device may send now.
    QFile ready(QDir(folder).filePath(QStringLiteral("ready-%1").arg(QCoreApplication::applicationPid())));
    if (!ready.open(QIODevice::WriteOnly))
        return 7;
    ready.close();
    auto *mark = window->findChild<MkWidgetMark *>(QStringLiteral("widgetMarking"))
                     ->findChild<QPushButton *>(QStringLiteral("btnMark"));
    QTimer presses;
    int idleTurns = 0;
    QObject::connect(&presses, &QTimer::timeout, [&] {
        MkWidgetMark *page = window->findChild<MkWidgetMark *>(QStringLiteral("widgetMarking"));
        if (page->isBusy() || !bench.device->isIdle() || mark->isChecked())
            return;
        auto *source = static_cast<MkIOSource *>(text->getVariantText()->getSource(0));
        if (source->getDataNum() == 0) {
            // The last lane ends once nothing has come for a while.
            if (last && ++idleTurns > 150)
                QCoreApplication::quit();
            return;
        }
        idleTurns = 0;
        mark->click();
    });
    presses.start(10);
    const int ended = QCoreApplication::exec();
    delete window;
    MkValueJournal::close();
    return ended;
}

// The values each line of the program's log says a job took from the device.
QStringList takenInLog(const QString &folder, quint16 port)
{
    QStringList taken;
    const QRegularExpression value(QStringLiteral("takes Udp 127\\.0\\.0\\.1:%1 \"([^\"]*)\"").arg(port));
    QDirIterator files(QDir(folder).filePath(QStringLiteral("log")), QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (auto it = value.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
            taken << it.next().captured(1);
    }
    return taken;
}

// A device that sends its next value once the last is answered, and sends
// the one still waiting again when the program is back (each sending under
// its own name, "v7#2"), as a scanner that times out does.
struct WaitingDevice
{
    QUdpSocket socket;
    quint16 port;
    int value = 1;
    int sending = 0;
    // The values it sends in all.
    int values = 30;
    QStringList answered;

    explicit WaitingDevice(quint16 port)
        : port(port)
    {
        socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] { read(); });
    }
    // Every answer waiting in the socket.
    void read()
    {
        while (socket.hasPendingDatagrams()) {
            if (socket.receiveDatagram().data() != "ok" || sending == 0)
                continue;
            answered << current();
            ++value;
            sending = 0;
            if (!done())
                send();
        }
    }
    bool done() const { return answered.size() >= values; }
    QString current() const { return QStringLiteral("v%1#%2").arg(value).arg(sending); }
    void send()
    {
        if (done())
            return;
        ++sending;
        socket.writeDatagram("\x02" + current().toUtf8() + "\x03", QHostAddress::LocalHost, port);
    }
};
} // namespace

class tst_Z540ValueLanes : public QObject
{
    Q_OBJECT

private slots:
    void everyValueAnsweredIsMarkedOnceWhereverTheProgramIsKilled();
};

void tst_Z540ValueLanes::everyValueAnsweredIsMarkedOnceWhereverTheProgramIsKilled()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("job.sld"));
    const QString marks = folder.filePath(QStringLiteral("marks.txt"));
    const quint16 port = quint16(mkFreeUdpUrl().port());
    WaitingDevice device(port);
    const auto lane = [&](QProcess &process, bool last) {
        process.setProgram(QCoreApplication::applicationFilePath());
        process.setArguments({LaneArgument, folder.path(), path, marks, QString::number(port),
                              last ? QStringLiteral("last") : QString()});
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForStarted())
            return false;
        // Up: the value still waiting goes again.
        const QString ready = folder.filePath(QStringLiteral("ready-%1").arg(process.processId()));
        if (!QTest::qWaitFor([&] { return QFile::exists(ready) || process.state() != QProcess::Running; },
                             MkTestWait::LongMs)
            || !QFile::exists(ready))
            return false;
        device.send();
        return true;
    };

    // Killed at a random moment once it has answered a value (or, the
    // device done, while it marks), lane after lane; the device goes on
    // sending meanwhile.
    QRandomGenerator random(20261215);
    const int lanes = 10;
    for (int i = 0; i < lanes; ++i) {
        QProcess process;
        QVERIFY(lane(process, false));
        const int before = device.answered.size();
        QVERIFY(QTest::qWaitFor([&] { return device.answered.size() > before || device.done(); }, MkTestWait::LongMs));
        QTest::qWait(int(random.bounded(50, 900)));
        ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished(MkTestWait::LongMs));
        // What it answered before it went counts.
        device.read();
    }
    // The last lane takes what is left, then ends.
    QProcess process;
    QVERIFY(lane(process, true));
    QVERIFY(QTest::qWaitFor([&] { return device.done(); }, MkTestWait::LongMs));
    QVERIFY(process.waitForFinished(MkTestWait::LongMs * 2));
    QCOMPARE(process.exitCode(), 0);

    QFile file(marks);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList marked = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    const QStringList taken = takenInLog(folder.path(), port);
    // No value marked twice, and every value answered "ok" marked, or
    // taken by a job whose store was on the disk when the lane was killed
    // before its frames went (a number the job took is skipped then, never
    // repeated).
    QSet<QString> seen;
    for (const QString &value : marked) {
        QVERIFY2(!seen.contains(value), qPrintable(value + " marked twice"));
        seen.insert(value);
    }
    int notSent = 0;
    for (const QString &value : device.answered) {
        if (seen.contains(value))
            continue;
        QVERIFY2(taken.contains(value), qPrintable(value + " was answered \"ok\" and neither marked nor taken"));
        ++notSent;
    }
    qInfo().noquote() << device.answered.size() << "values answered," << marked.size() << "marked," << notSent
                      << "taken by jobs killed before they went";
    QCOMPARE(device.answered.size(), device.values);
    QVERIFY(marked.size() >= device.answered.size() - lanes);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() >= 6 && arguments.at(1) == QLatin1String(LaneArgument))
        return runLane(arguments.at(2), arguments.at(3), arguments.at(4), quint16(arguments.at(5).toUInt()),
                       arguments.value(6) == QLatin1String("last"));
    QTEST_SET_MAIN_SOURCE_PATH
    tst_Z540ValueLanes test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Z540ValueLanes.moc"
