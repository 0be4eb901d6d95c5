#include "MkAbstractGraphicsItem.h"
#include "MkFactoryDefaults.h"
#include "MkFakeController.h"
#include "MkFileDialogs.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsScene.h"
#include "MkProgramFolder.h"
#include "MkSettingsManager.h"
#include "MkStartup.h"
#include "MkStartupFiles.h"
#include "MkWidgetAboutSet.h"
#include "MkWidgetEditor.h"
#include "MkWidgetGeometricItem.h"
#include "Z540.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QCheckBox>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstdio>

// The power button ends the program, so each case runs the program as it
// starts (MkStartup) in a child process, this test again: the child draws a
// document through the editor's buttons, leaves by the power button or by
// the System page's service quit, answers each question with the next of its
// answers and reports on its standard output what it saw; the parent watches
// whether the program ended and what the document file holds.
namespace {
const char childFlag[] = "--closing-child";

void report(const QString &line)
{
    printf("%s\n", qPrintable(line));
    fflush(stdout);
}

// Answers every question by the text of a button ("wait" leaves it open),
// reporting it first as "box: <text> [<buttons>]"; the service prompt gets
// the quit code.
class QuestionAnswerer : public QObject
{
public:
    explicit QuestionAnswerer(QStringList answers)
        : answers(std::move(answers))
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { poll(); });
        timer->start(20);
    }
    bool exhausted() const { return answers.isEmpty(); }

private:
    void poll()
    {
        if (auto *prompt = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            prompt->setTextValue(MkFactoryDefaults::serviceQuitCode());
            prompt->accept();
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == answered)
            return;
        answered = box;
        // Left to right as shown.
        QList<QAbstractButton *> shown = box->buttons();
        std::sort(shown.begin(), shown.end(), [box](QAbstractButton *a, QAbstractButton *b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        QStringList texts;
        for (QAbstractButton *button : shown)
            texts << button->text();
        report(QStringLiteral("box: %1 [%2]").arg(box->text(), texts.join(QStringLiteral(", "))));
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        // Left open, as by an operator gone away.
        if (answer == QLatin1String("wait"))
            return;
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == answer) {
                button->click();
                return;
            }
        }
        box->reject();
    }

    QStringList answers;
    QPointer<QMessageBox> answered;
};

// <test> --closing-child <program folder> <ask 0|1> <named|untitled|empty> <answer,answer,... or -> <power|service>
int runChild(int argc, char **argv)
{
    if (argc < 7)
        return 3;
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const bool ask = qstrcmp(argv[3], "1") == 0;
    const QString document = QString::fromLocal8Bit(argv[4]);
    QStringList answers = QString::fromLocal8Bit(argv[5]).split(QLatin1Char(','), Qt::SkipEmptyParts);
    answers.removeAll(QStringLiteral("-"));
    const bool service = qstrcmp(argv[6], "service") == 0;

    MkProgramFolder::setPath(folder);
    MkStartup startup(app);
    if (!startup.run({ QStringLiteral("Z540") }))
        return 2;
    Z540 *window = startup.mainWindow();
    window->on_language(1);
    MkSettingsManager::getInstance()->getSystemParam()->setAskSaveOnClose(ask);
    auto *editor = window->findChild<MkWidgetEditor *>(QStringLiteral("widgetEditor"));
    const QString path = folder + QStringLiteral("/job.sld");
    MkFileDialogs::Choosers choosers;
    choosers.saveFile = [path](QWidget *) { return path; };
    MkFileDialogs::install(choosers);

    QuestionAnswerer answerer(answers);
    QTimer::singleShot(0, window, [&] {
        if (document != QLatin1String("empty")) {
            editor->findChild<QPushButton *>(QStringLiteral("btnGeometric"))->click();
            editor->shapePicker()->findChild<QPushButton *>(QStringLiteral("btnRectangle"))->click();
        }
        if (document == QLatin1String("named")) {
            editor->findChild<QPushButton *>(QStringLiteral("btnSaveFile"))->click();
            QFile::copy(path, folder + QStringLiteral("/before.sld"));
            // Moved 10 mm to the right after the save.
            editor->itemList().first()->setSelected(true);
            editor->findChild<QPushButton *>(QStringLiteral("btnRight"))->click();
        }
        QPushButton *leave = window->findChild<QPushButton *>(QStringLiteral("pushButton_5"));
        if (service) {
            // The service prompt of the System page, the page changed first:
            // it is stored on the way out.
            window->findChild<QPushButton *>(QStringLiteral("btnSetings"))->click();
            window->findChild<QPushButton *>(QStringLiteral("btnAbout"))->click();
            window->findChild<MkWidgetAboutSet *>()->findChild<QCheckBox *>(QStringLiteral("checkBox"))->click();
            leave = window->findChild<QPushButton *>(QStringLiteral("btnTestMode"));
        }
        do {
            leave->click();
            QCoreApplication::processEvents();
            // A save at closing runs beside the screen; the window closes once it is over.
            while (window->isClosing())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (!window->isVisible())
                return;
            report(QStringLiteral("open"));
        } while (!answerer.exhausted());
    });
    const int code = app.exec();
    // What the settings file holds of the System page.
    MkSettingsManager::getInstance()->load();
    const bool stored = MkSettingsManager::getInstance()->getSystemParam()->isAskSaveOnClose();
    startup.finish();
    if (service)
        report(QStringLiteral("ask to save stored: %1").arg(stored ? 1 : 0));
    report(QStringLiteral("ended"));
    return code;
}

QByteArray md5(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
}
} // namespace

class tst_Z540Closing : public QObject
{
    Q_OBJECT

private slots:
    void thePowerButtonKeepsTheDocument_data();
    void thePowerButtonKeepsTheDocument();
};

void tst_Z540Closing::thePowerButtonKeepsTheDocument_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("answers");
    // What the child reports, up to the point where it must end or is ended.
    QTest::addColumn<QStringList>("seen");
    // Whether the program ends by the power button alone (else it is
    // terminated once the child has reported this line).
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QString>("terminatedAt");
    QTest::addColumn<bool>("fileChanged");

    const QString question = QStringLiteral("box: save file [Save, Not save, Cancel]");
    QTest::newRow("unasked: a named document is saved as after a mark")
        << "power" << false << "named" << "" << QStringList() << true << "" << true;
    QTest::newRow("unasked: an untitled document is asked about, Cancel keeps it")
        << "power" << false << "untitled" << "Cancel,Not save" << QStringList{ question, "open", question } << true
        << "" << false;
    QTest::newRow("unasked: nothing drawn, nothing asked")
        << "power" << false << "empty" << "" << QStringList() << true << "" << false;
    QTest::newRow("asked: Cancel keeps the window, Save then ends")
        << "power" << true << "named" << "Cancel,Save" << QStringList{ question, "open", question } << true << ""
        << true;
    QTest::newRow("asked: Cancel keeps the window with its untitled document")
        << "power" << true << "untitled" << "Cancel" << QStringList{ question, "open" } << false << "open" << false;
    // SIGTERM, which cannot wait for an answer, closes the question and
    // saves the named document as it does unasked.
    QTest::newRow("asked: SIGTERM while the question waits saves the document")
        << "power" << true << "named" << "wait" << QStringList{ question } << false << question << true;
    // The service quit takes the power button's way, storing the System page.
    const QString stored = QStringLiteral("ask to save stored: 1");
    QTest::newRow("service quit: a named document is saved as by the power button")
        << "service" << false << "named" << "" << QStringList{ stored } << true << "" << true;
    QTest::newRow("service quit: an untitled document is asked about, Cancel keeps it")
        << "service" << false << "untitled" << "Cancel" << QStringList{ question, "open", stored } << false << "open"
        << false;
}

void tst_Z540Closing::thePowerButtonKeepsTheDocument()
{
    QFETCH(QString, way);
    QFETCH(bool, ask);
    QFETCH(QString, document);
    QFETCH(QString, answers);
    QFETCH(QStringList, seen);
    QFETCH(bool, ends);
    QFETCH(QString, terminatedAt);
    QFETCH(bool, fileChanged);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    MkFakeController controller;
    QVERIFY(controller.listen());
    QVERIFY(MkStartupFiles::write(folder.path(), controller.port()));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                { childFlag, folder.path(), ask ? "1" : "0", document, answers.isEmpty() ? "-" : answers, way });
    QVERIFY(child.waitForStarted());

    QStringList lines;
    const auto readLines = [&] {
        while (child.canReadLine())
            lines << QString::fromLocal8Bit(child.readLine()).trimmed();
    };
    if (ends) {
        QVERIFY2(child.waitForFinished(30000), qPrintable(lines.join('\n')));
    } else {
        QVERIFY(QTest::qWaitFor([&] {
            child.waitForReadyRead(100);
            readLines();
            return lines.contains(terminatedAt) || child.state() == QProcess::NotRunning;
        }, 30000));
        // Still running a while after the answer: the window stayed open.
        QTest::qWait(500);
        QCOMPARE(child.state(), QProcess::Running);
        ::kill(pid_t(child.processId()), SIGTERM);
        QVERIFY(child.waitForFinished(30000));
    }
    readLines();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(lines.last(), QStringLiteral("ended"));
    lines.removeLast();
    QCOMPARE(lines, seen);

    const QString job = folder.filePath("job.sld");
    if (document == "named") {
        QVERIFY(QFile::exists(job));
        QCOMPARE(md5(job) != md5(folder.filePath("before.sld")), fileChanged);
    } else {
        QVERIFY(!QFile::exists(job));
    }
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], childFlag) == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    tst_Z540Closing test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Z540Closing.moc"
