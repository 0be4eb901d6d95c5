#include "MkStartup.h"

#include "MkAccountsFile.h"
#include "MkBarCodeItemFactory.h"
#include "MkBarCodeParam.h"
#include "MkCmdMarkDone.h"
#include "MkCrashDump.h"
#include "MkDebugOption.h"
#include "MkDrawEngineLib.h"
#include "MkEllipseItemFactory.h"
#include "MkFactoryDefaults.h"
#include "MkFileDialogs.h"
#include "MkFillParam.h"
#include "MkFontParam.h"
#include "MkGraphicsItemFactory.h"
#include "MkInterfaceFont.h"
#include "MkJobStore.h"
#include "MkKeypadFilter.h"
#include "MkLensCorrection.h"
#include "MkLineItemFactory.h"
#include "MkLogMag.h"
#include "MkLogging.h"
#include "MkCoord.h"
#include "MkMarkDeviceMap.h"
#include "MkMarkState.h"
#include "MkMessageHandler.h"
#include "MkNextStartNotice.h"
#include "MkOperatorNotice.h"
#include "MkPanelInput.h"
#include "MkPanelScreen.h"
#include "MkParamRangeManager.h"
#include "MkPixmapFactory.h"
#include "MkPolygonItemFactory.h"
#include "MkProgramFolder.h"
#include "MkSafeFile.h"
#include "MkRecvCmdManager.h"
#include "MkRectItemFactory.h"
#include "MkRoundingParam.h"
#include "MkShxFontManager.h"
#include "MkShxFontParam.h"
#include "MkTrueTypeFonts.h"
#include "MkTdotItemFactory.h"
#include "MkTemplateFile.h"
#include "MkTextItemFactory.h"
#include "MkTouchKeyboard.h"
#include "MkValueJournal.h"
#include "MkVecGraphItemFactory.h"
#include "MkWidgetFileManager.h"
#include "MkWidgetLog.h"
#include "MkWidgetStartup.h"
#include "Mk2DCodeItemFactory.h"
#include "Mk2DCodeParam.h"
#include "Msg.h"
#include "Z540.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

MK_LOGGING_CATEGORY(MkStartup)

namespace {
const char DeviceName[] = "device_z540";

// SIGTERM and SIGINT end the event loop through this pair, so the program
// still takes itself down in order.
int terminationPipe[2] = { -1, -1 };

void (*s_beforeExit)() = nullptr;

void onTermination(int)
{
    const char byte = 1;
    (void)!write(terminationPipe[0], &byte, 1);
}
} // namespace

MkStartup::MkStartup(QApplication &app, QObject *parent)
    : QObject(parent)
    , app(app)
{
}

MkStartup::~MkStartup()
{
    finish();
}

Z540 *MkStartup::mainWindow() const
{
    return window;
}

void MkStartup::progress(const QString &text)
{
    emit MkWidgetStartup::getInstance()->push(text);
}

bool MkStartup::run()
{
    return run(app.arguments());
}

bool MkStartup::run(const QStringList &arguments)
{
    started = true;
    // Before anything writes: the log, the settings, a job file.
    ignoreFileSizeSignal();
    // A termination during start-up ends the program once it is up.
    watchTermination();
    initApplication();
    createLogAndRanges();
    reportDamagedTemplates();
    // What the last closing could not tell.
    MkNextStartNotice::postKept();

    QString error;
    if (!parseCommandLine(arguments, &error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    applyCrashSettings();
    removeInterruptedSaves();
    openValueJournal();
    readLensTable();
    qRegisterMetaType<MkMarkState>("MkMarkState");

    MkWidgetStartup::getInstance()->show();
    progress(QStringLiteral("init..."));
    createDevice();

    progress(QStringLiteral("init style1..."));
    initStyleSheet(app);
    progress(QStringLiteral("init regType..."));
    regType();
    progress(QStringLiteral("init regShape..."));
    regShape();
    progress(QStringLiteral("init regRecvCmd..."));
    registerMarkDone();
    progress(QStringLiteral("init fonts..."));
    loadShxFonts();
    // The TrueType fonts shipped and imported, once: an import registers its own.
    MkTrueTypeFonts::refresh();

    prepareFirstRunLogin();
    installFileDialogs();
    // A touch on a numeric field opens the keypad beside it, one on a text
    // field the touch keyboard.
    MkKeypadFilter::install(&app);
    MkTouchKeyboard::install(&app);
    progress(QStringLiteral("init Z540..."));
    MkPanelInput::install(app);
    window = new Z540;
    MkPanelScreen::keepWindowsOnScreen(app);
    MkPanelScreen::fill(window, MkPanelScreen::screenOf(window));
    window->showFullScreen();
    up = true;
    if (terminationAsked)
        QTimer::singleShot(0, window, &Z540::terminate);
    return true;
}

void MkStartup::initApplication()
{
    MkInterfaceFont::install();
    // GBK stays the explicit encoding of the formats that use it; the locale
    // codec is left alone so file names in UTF-8 stay readable.
    Msg::registerMetaType();
}

void MkStartup::createLogAndRanges()
{
    MkWidgetLog::getInstance();
    MkLogMag::getInstance();
    MkMessageHandler::install();
    // The range load reports to the splash, which exists hidden until shown.
    MkWidgetStartup::getInstance();
    MkParamRangeManager::getInstance()->load();
}

void MkStartup::reportDamagedTemplates()
{
    MkTemplateFile::setDamageReport([](const QString &name, bool keptAside) {
        MkOperatorNotice::post([name, keptAside] {
            return keptAside ? tr("The template file %1 was damaged: the factory templates are in use (kept as %1.bad).")
                                   .arg(name)
                             : tr("The template file %1 is damaged and could not be put aside: the factory "
                                  "templates are in use.")
                                   .arg(name);
        });
    });
}

bool MkStartup::parseCommandLine(const QStringList &arguments, QString *errorText)
{
    QCommandLineParser parser;
    const QCommandLineOption debug(QStringList{ QStringLiteral("d"), QStringLiteral("debug") },
                                   QStringLiteral("output debug info to command line"));
    parser.addOption(debug);
    if (!parser.parse(arguments)) {
        if (errorText)
            *errorText = parser.errorText();
        return false;
    }
    const bool on = parser.isSet(debug);
    MkMessageHandler::setDebugToCommandLine(on);
    MkDebugOption::setOn(on);
    return true;
}

void MkStartup::applyCrashSettings()
{
    MkCrashDump::setDumpFolder(QFile::encodeName(MkProgramFolder::path()).constData());
    MkCrashDump::setNoticeProgram(QFile::encodeName(MkFactoryDefaults::crashNoticeProgram()).constData());
}

void MkStartup::removeInterruptedSaves()
{
    // Mark files live in the program folder and below it.
    MkSafeFile::removeLeftovers(MkProgramFolder::path(), true);
}

void MkStartup::openValueJournal()
{
    MkValueJournal *journal = MkValueJournal::open(MkProgramFolder::path());
    // Values a device sent that the disk did not take are not answered: the
    // operator hears of it, once until the journal writes again.
    auto told = std::make_shared<bool>(false);
    QObject::connect(journal, &MkValueJournal::sigNotKept, journal,
                     [told](const QString &device, int frames, const QString &reason) {
                         if (*told)
                             return;
                         *told = true;
                         MkOperatorNotice::post([device, frames, reason] {
                             return tr("%1 values from %2 could not be kept on the disk (%3): they were not "
                                       "answered \"ok\", and the device may send them again.")
                                 .arg(frames)
                                 .arg(device, reason);
                         });
                     });
    QObject::connect(journal, &MkValueJournal::sigOnDisk, journal, [told] { *told = false; });
    int frames = 0;
    const QString left = MkValueJournal::leftFromUntitled(&frames);
    if (!left.isEmpty())
        MkOperatorNotice::post([left, frames] {
            return tr("When the program last stopped, an untitled job held %1 values its devices sent and were "
                      "answered \"ok\": no job file holds them; they are kept in %2.")
                .arg(frames)
                .arg(QDir::toNativeSeparators(left));
        });
}

void MkStartup::readLensTable()
{
    // A missing table stays unloaded; the lens page or the first mark builds
    // it. A damaged one is the operator's to know: marks are refused until
    // the lens page writes it again.
    const QString path = MkProgramFolder::filePath(QStringLiteral("lens.ctf"));
    if (!MkLensCorrection::instance()->readFile(path) && QFileInfo::exists(path))
        MkOperatorNotice::post([] {
            return tr("lens.ctf is damaged: press \"Correction\" on the lens page to write it again.");
        });
}

void MkStartup::createDevice()
{
    MkMarkDeviceMap::getInstance();
    if (!createMarkDevice(DeviceName))
        qCWarning(lcMk) << "no mark device" << DeviceName;
    connect(&app, &QGuiApplication::lastWindowClosed, &app, []() { removeMarkDevice(DeviceName); },
            Qt::DirectConnection);
}

void MkStartup::initStyleSheet(QApplication &app)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    initStyleSheet(app, screen ? screen->size() : QSize());
}

void MkStartup::initStyleSheet(QApplication &app, const QSize &screen)
{
    progress(QStringLiteral("init initStyleSheet..."));
    const QString name = MkPanelScreen::styleSheetName(screen);
    if (name != QLatin1String(":/Resources/Large.qss")) {
        MkCoord *coord = MkCoord::getInstance();
        coord->setWidth(double(screen.width()));
        coord->setHeight(double(screen.height()));
        coord->setPhysicalHeight(screen.height() == 600 ? 150.0 : 91.0);
    }
    QFile sheet(name);
    if (!sheet.open(QIODevice::ReadOnly))
        return;
    progress(QStringLiteral("init readAll..."));
    const QByteArray content = sheet.readAll();
    progress(QStringLiteral("init setStyleSheet..."));
    app.setStyleSheet(QString::fromUtf8(content));
}

void MkStartup::regType()
{
    qRegisterMetaType<MkRoundingParam>("MkRoundingParam");
    qRegisterMetaType<MkFillParam>("MkFillParam");
    qRegisterMetaType<MkShxFontParam>("MkShxFontParam");
    qRegisterMetaType<MkFontParam>("MkFontParam");
    qRegisterMetaType<FillType>("FillType");
    qRegisterMetaType<Mk2DCodeParam>("Mk2DCodeParam");
    qRegisterMetaType<MkBarCodeParam>("MkBarCodeParam");
}

void MkStartup::regShape()
{
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Rect), MkRectItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Ellipse), MkEllipseItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Polygon), MkPolygonItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Line), MkLineItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::TDOT), MkTdotItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Text), MkTextItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::QRCode), Mk2DCodeItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::BarCode), MkBarCodeItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Pixmap), MkPixmapFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::VecGraph), MkVecGraphItemFactory::getInstance());
}

void MkStartup::registerMarkDone()
{
    static MkCmdMarkDone markDone;
    MkRecvCmdManager::getInstance()->registerCmd(MkCmdMarkDone::Command, &markDone);
}

void MkStartup::loadShxFonts()
{
    MkShxFontManager::bigFonts();
    MkShxFontManager::regFonts();
}

void MkStartup::installFileDialogs()
{
    MkFileDialogs::Choosers choosers;
    choosers.openFile = &MkWidgetFileManager::getOpenFileName;
    choosers.openMarkFile = &MkWidgetFileManager::getOpenMarkFileName;
    choosers.saveFile = &MkWidgetFileManager::getSaveFileName;
    choosers.saveAsFile = &MkWidgetFileManager::getSaveAsFileName;
    choosers.fileManager = &MkWidgetFileManager::getFileManagerFileName;
    choosers.importFont = &MkWidgetFileManager::getImportFontFileName;
    MkFileDialogs::install(choosers);
}

void MkStartup::prepareFirstRunLogin()
{
    // The first run (no accounts file) starts as the factory administrator,
    // as if logged in; a damaged file starts at the login dialog.
    MkAccountsFile::prepareStart();
}

void MkStartup::watchTermination()
{
    if (terminationPipe[0] >= 0 || socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) != 0)
        return;
    terminationNotifier = new QSocketNotifier(terminationPipe[1], QSocketNotifier::Read, this);
    connect(terminationNotifier, &QSocketNotifier::activated, this, [this]() {
        char byte;
        (void)!read(terminationPipe[1], &byte, 1);
        qCInfo(lcMk) << "terminated; ending";
        if (!up) {
            terminationAsked = true;
            return;
        }
        // The close path without its question: settings, page and document kept.
        if (window)
            window->terminate();
        else
            QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void MkStartup::ignoreFileSizeSignal()
{
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

void MkStartup::finish()
{
    if (!started || finished)
        return;
    finished = true;
    delete window;
    window = nullptr;
    sendWhatIsOwed();
}

void MkStartup::sendWhatIsOwed()
{
    // The last window closing removed it already, unless the loop was ended otherwise.
    if (findMarkDevice(DeviceName))
        removeMarkDevice(DeviceName);
    MkTouchKeyboard::finish();
    // What is queued goes on the disk; nothing unkept was answered.
    MkValueJournal::close();
    MkMessageHandler::restore();
    MkLogMag::getInstance()->stop();
}

void MkStartup::setBeforeExit(void (*beforeExit)())
{
    s_beforeExit = beforeExit;
}

void MkStartup::end(int code)
{
    if (started && !finished) {
        finished = true;
        // A write of the job's file under way ends first (the store waits
        // for it as it goes); nothing that follows it runs any more.
        if (window)
            delete window->findChild<MkJobStore *>();
        sendWhatIsOwed();
    }
    std::fflush(nullptr);
    if (s_beforeExit)
        s_beforeExit();
    ::_exit(code);
}
