/*
 * Runs the whole start-up once, in-process, in initTestCase: a temporary program folder, a fake
 * controller listening on loopback, a pen settings file for the first-run administrator, a damaged
 * Range.xml and a font collection. The later slots inspect what that run left behind. Qt Test runs
 * slots in the order they are declared, and the last two tear the program down: one closes the
 * main window inside the event loop, and the final one calls finish. Nothing should follow them.
 * The splash's pushed texts and its visibility at each push are gathered during the run, for the
 * step check.
 */
#include "MkAbstractGraphicsItem.h"
#include "MkAccountsFile.h"
#include "MkCoord.h"
#include "MkDateSource.h"
#include "MkDebugOption.h"
#include "MkDrawEngineLib.h"
#include "MkFakeController.h"
#include "MkFileDialogs.h"
#include "MkKeypadFilter.h"
#include "MkGraphicsItemFactory.h"
#include "MkLogMag.h"
#include "MkMarkDeviceMap.h"
#include "MkMessageHandler.h"
#include "MkPanelScreen.h"
#include "MkProgramFolder.h"
#include "MkRecvCmdManager.h"
#include "MkSendAssemblyLineParam.h"
#include "MkSendIoParam.h"
#include "MkSendLaserParam.h"
#include "MkSendLensParam.h"
#include "MkSendPenParam.h"
#include "MkSettingsManager.h"
#include "MkStartup.h"
#include "MkStartupFiles.h"
#include "MkTestWait.h"
#include "MkWidgetStartup.h"
#include "Z540.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QDir>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QtTest>

// Start-up run in-process on a temporary program folder, against the fake
// controller on loopback.
class tst_MkStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void splashShowsTheStepsInOrder();
    void typesAndFactoriesAreRegistered();
    void markDoneHandlerAndDeviceStand();
    void parametersFollowTheLoadedSettings();
    void firstRunStartsAsTheFactoryAdministrator();
    void missingLensTableIsIgnored();
    void damagedRangesAndTemplatesAreShown();
    void commandLine_data();
    void commandLine();
    void styleSheetFollowsTheScreen_data();
    void styleSheetFollowsTheScreen();
    void messageBoxTextStandsBesideItsIcon_data();
    void messageBoxTextStandsBesideItsIcon();
    void lastWindowClosingRemovesTheDevice();
    void finishStopsTheLogPipeline();

private:
    // Holds the program folder for the whole run; every start-up file is written into it.
    QTemporaryDir folder;
    // Must be listening before the start-up files are written, because its port goes into them.
    MkFakeController controller;
    MkStartup *startup = nullptr;
    QStringList texts;
    // One entry per splash push, recording whether the splash was visible at that moment.
    QList<bool> splashVisible;

    // The notices under the head bar, each touched away in turn.
    QStringList touchNoticesAway();
};

namespace {
// XML cut off inside an attribute, so the ranges cannot be read; the test later expects these
// exact bytes in Range.xml.bad.
const QByteArray damagedRanges = "<range><properties name=\"pen\"><param name=";
} // namespace

void tst_MkStartup::initTestCase()
{
    QVERIFY(folder.isValid());
    QVERIFY(controller.listen());
    MkProgramFolder::setPath(folder.path());
    // The start-up files are given the fake controller's port, so the program's link connects to
    // it.
    QVERIFY(MkStartupFiles::write(folder.path(), controller.port()));
    // A TrueType font shipped in the font folder.
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("font")));
    QVERIFY(QFile::copy(QStringLiteral(MK_TESTDATA_DIR "/fonts/z540-test-pair.ttc"),
                        folder.filePath(QStringLiteral("font/z540-test-pair.ttc"))));
    // The first run's administrator has settings of its own, which reach the
    // controller once loaded; the store starts empty.
    MkPenMap pens;
    // Every pen from 1 to 16 gets power 37 and speed 1234, values a default store would not hold,
    // so the later comparisons prove the file was loaded.
    for (int number = 1; number <= 16; ++number) {
        MkPenParam pen;
        pen.setLaserPower(37);
        pen.setRunSpeed(1234);
        pens[number] = pen;
    }
    MkSettingsManager::getInstance()->setPens(pens);
    QFile settings(folder.filePath("admini_Setting"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    QDataStream stream(&settings);
    // The stream version is fixed so the bytes match what the program reads back.
    stream.setVersion(QDataStream::Qt_5_9);
    MkSettingsManager::getInstance()->write(stream);
    settings.close();
    // The singleton is released after writing, so start-up builds a fresh store and reads the
    // file.
    MkSettingsManager::release();
    QFile ranges(folder.filePath("Range.xml"));
    QVERIFY(ranges.open(QIODevice::WriteOnly));
    ranges.write(damagedRanges);
    ranges.close();

    // The splash start-up creates is this one; it is gone once the window stands.
    MkWidgetStartup *splash = MkWidgetStartup::getInstance();
    // Connected before run, so even the first push is recorded, along with whether the splash was
    // visible then.
    connect(splash, &MkWidgetStartup::push, this, [this, splash](const QString &text) {
        texts.append(text);
        splashVisible.append(splash->isVisible());
    });
    QPointer<MkWidgetStartup> watched(splash);

    startup = new MkStartup(*qApp, this);
    // Only the program name is passed, the same as the "none" row of commandLine.
    QVERIFY(startup->run({ "Z540" }));
    QVERIFY(startup->mainWindow());
    QVERIFY(startup->mainWindow()->isVisible());
    QVERIFY(watched.isNull());
}

void tst_MkStartup::splashShowsTheStepsInOrder()
{
    const QStringList steps{ "load param range", "init...", "init style1...", "init initStyleSheet...",
                             "init readAll...", "init setStyleSheet...", "init regType...", "init regShape...",
                             "init regRecvCmd...", "init fonts...", "init Z540...", "init setupUi...", "init allWidgets..." };
    // Later pushes may follow; only the first steps are compared in order.
    QVERIFY2(texts.size() >= steps.size(), qPrintable(texts.join(", ")));
    QCOMPARE(texts.mid(0, steps.size()), steps);
    // The ranges report before the splash shows; everything after shows.
    QCOMPARE(splashVisible.first(), false);
    // Every push after the first one happened with the splash visible.
    QVERIFY(!splashVisible.mid(1).contains(false));
}

void tst_MkStartup::typesAndFactoriesAreRegistered()
{
    // Each name must be known to the meta-type system once start-up has run.
    for (const char *name : { "Msg", "MkMarkState", "MkRoundingParam", "MkFillParam", "MkShxFontParam",
                              "MkFontParam", "FillType", "Mk2DCodeParam", "MkBarCodeParam" })
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
    // The font folder's TrueType fonts, every face of a collection.
    const QStringList families = QFontDatabase().families();
    // Both faces of the single collection file must be registered as families.
    QVERIFY(families.contains(QStringLiteral("Z540 Test Serif")));
    QVERIFY(families.contains(QStringLiteral("Z540 Test Mono")));

    const ShapeType types[] = { ShapeType::Rect, ShapeType::Ellipse, ShapeType::Polygon, ShapeType::Line,
                                ShapeType::TDOT, ShapeType::Text, ShapeType::QRCode, ShapeType::BarCode,
                                ShapeType::Pixmap, ShapeType::VecGraph };
    for (ShapeType type : types) {
        const char *name = ShapeType2String(type);
        // Registering any of these names again must be refused.
        QVERIFY2(!MkGraphicsItemFactory::regist(name, nullptr), name);
        if (type == ShapeType::VecGraph)
            continue; // reads a .plt file when created
        QScopedPointer<MkAbstractGraphicsItem> item(MkGraphicsItemFactory::create(name));
        QVERIFY2(item, name);
    }
    // Point has no factory, so create returns null.
    QVERIFY(!MkGraphicsItemFactory::create(ShapeType2String(ShapeType::Point)));

    // The pages' file choosers are the file manager's.
    const MkFileDialogs::Choosers choosers = MkFileDialogs::installed();
    // Every chooser must be set.
    QVERIFY(choosers.openFile && choosers.openMarkFile && choosers.saveFile && choosers.saveAsFile
            && choosers.fileManager && choosers.importFont);
    // Numeric fields open the keypad.
    QVERIFY(qApp->findChild<MkKeypadFilter *>());
}

void tst_MkStartup::markDoneHandlerAndDeviceStand()
{
    // A handler for command 2 must be registered.
    QVERIFY(MkRecvCmdManager::getInstance()->findCmd(2));
    QVERIFY(findMarkDevice("device_z540"));
    // The link thread reaches the controller.
    QVERIFY(QTest::qWaitFor([this]() { return controller.clientCount() == 1; }, MkTestWait::LongMs));
}

// From the controller's first byte: nothing parametric while the user's
// settings were not loaded (the link connects during start-up, before the
// main window loads them), then the machine parameters and the pens, all
// with the loaded values.
void tst_MkStartup::parametersFollowTheLoadedSettings()
{
    // Waits for at least five payloads, and then only the first five are compared.
    QVERIFY(QTest::qWaitFor([this]() { return controller.payloads().size() >= 5; }, MkTestWait::LongMs));
    QCOMPARE(MkSettingsManager::getInstance()->lastLoadStatus(), MkSettingsManager::Loaded);
    // Pen 16's power of 37 comes from the written file, so the settings were loaded, not
    // defaulted.
    QCOMPARE(MkSettingsManager::getInstance()->getPens()->at(16).getLaserPower(), 37);
    // The senders are built now, after the load, so equal bytes mean the controller got the loaded
    // values in this order.
    const QList<QByteArray> expected{ MkSendAssemblyLineParam().getPackage(), MkSendLaserParam().getPackage(),
                                      MkSendIoParam().getPackage(), MkSendLensParam().getPackage(),
                                      MkSendPenParam().getPackage() };
    QCOMPARE(controller.payloads().mid(0, 5), expected);
    QVERIFY(controller.errors().isEmpty());
}

void tst_MkStartup::firstRunStartsAsTheFactoryAdministrator()
{
    QCOMPARE(MkAccountsFile::accountNames(), QStringList{ "admini" });
    QCOMPARE(MkAccountsFile::currentLogin(), QStringLiteral("admini"));
    QVERIFY(MkAccountsFile::isAdministrator("admini"));
}

void tst_MkStartup::missingLensTableIsIgnored()
{
    // Start-up leaves no lens table behind when there was none.
    QVERIFY(!QFile::exists(folder.filePath("lens.ctf")));
}

QStringList tst_MkStartup::touchNoticesAway()
{
    auto *bar = startup->mainWindow()->findChild<QLabel *>("labelNotice");
    QStringList shown;
    // Capped at ten touches so a notice that never leaves cannot loop forever. Each touch removes
    // the shown notice and reveals the next one.
    for (int i = 0; i < 10 && bar->isVisible(); ++i) {
        shown << bar->text();
        QTest::mouseClick(bar, Qt::LeftButton);
    }
    return shown;
}

// What the operator is told of a damaged Range.xml at start-up and of a
// damaged template file when a date source reads it.
void tst_MkStartup::damagedRangesAndTemplatesAreShown()
{
    // Translated here so the expected text matches whatever translation start-up installed.
    const QString ranges = QCoreApplication::translate(
        "MkParamRangeManager", "Range.xml was damaged: the factory ranges are in use (kept as Range.xml.bad).");
    QStringList shown = touchNoticesAway();
    QVERIFY2(!shown.filter(ranges).isEmpty(), qPrintable(shown.join('\n')));
    QFile kept(folder.filePath("Range.xml.bad"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damagedRanges);

    QFile date(folder.filePath("date"));
    QVERIFY(date.open(QIODevice::WriteOnly));
    date.write("damaged");
    date.close();
    { MkDateSource source; }
    const QString templates =
        QCoreApplication::translate("MkStartup", "The template file %1 was damaged: the factory templates are in "
                                                 "use (kept as %1.bad).").arg("date");
    shown = touchNoticesAway();
    QVERIFY2(!shown.filter(templates).isEmpty(), qPrintable(shown.join('\n')));
}

void tst_MkStartup::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QString>("error");
    QTest::newRow("none") << QStringList{ "Z540" } << true << false << QString();
    QTest::newRow("-d") << QStringList{ "Z540", "-d" } << true << true << QString();
    QTest::newRow("--debug") << QStringList{ "Z540", "--debug" } << true << true << QString();
    // Only -d and --debug are known. Any other option, help and version included, is refused with
    // the letter or word named.
    QTest::newRow("unknown") << QStringList{ "Z540", "-x" } << false << false << "Unknown option 'x'.";
    QTest::newRow("no help") << QStringList{ "Z540", "--help" } << false << false << "Unknown option 'help'.";
    QTest::newRow("no version") << QStringList{ "Z540", "-v" } << false << false << "Unknown option 'v'.";
}

void tst_MkStartup::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QFETCH(bool, debug);
    QFETCH(QString, error);
    // The debug flags are cleared before and after each row, so no row inherits another's state.
    MkDebugOption::setOn(false);
    MkMessageHandler::setDebugToCommandLine(false);
    const auto restore = qScopeGuard([] {
        MkDebugOption::setOn(false);
        MkMessageHandler::setDebugToCommandLine(false);
    });
    QString text;
    QCOMPARE(MkStartup::parseCommandLine(arguments, &text), accepted);
    QCOMPARE(text, error);
    QCOMPARE(MkDebugOption::isOn(), debug);
    QCOMPARE(MkMessageHandler::debugToCommandLine(), debug);
}

void tst_MkStartup::styleSheetFollowsTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("physicalHeight");
    // -1: the coordinate system keeps what it had.
    QTest::newRow("800 x 600") << QSize(800, 600) << ":/Resources/Small.qss" << 800.0 << 600.0 << 150.0;
    QTest::newRow("800 x 480") << QSize(800, 480) << ":/Resources/Minor.qss" << 800.0 << 480.0 << 91.0;
    QTest::newRow("1024 x 600") << QSize(1024, 600) << ":/Resources/Large.qss" << -1.0 << -1.0 << -1.0;
    QTest::newRow("600 x 800") << QSize(600, 800) << ":/Resources/Large.qss" << -1.0 << -1.0 << -1.0;
}

void tst_MkStartup::styleSheetFollowsTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QString, sheet);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, physicalHeight);
    MkCoord *coord = MkCoord::getInstance();
    const double oldWidth = coord->getWidth(), oldHeight = coord->getHeight(), oldPhysical = coord->getPhysicalHeight();
    // Marker values: a row with -1 expects these to survive, which shows the sheet left the
    // coordinate system alone.
    coord->setWidth(1.0);
    coord->setHeight(2.0);
    coord->setPhysicalHeight(3.0);

    MkStartup::initStyleSheet(*qApp, screen);
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole sheet must equal the resource file's text.
    QCOMPARE(qApp->styleSheet(), QString::fromUtf8(file.readAll()));
    QVERIFY(!qApp->styleSheet().isEmpty());
    QCOMPARE(coord->getWidth(), width < 0 ? 1.0 : width);
    QCOMPARE(coord->getHeight(), height < 0 ? 2.0 : height);
    QCOMPARE(coord->getPhysicalHeight(), physicalHeight < 0 ? 3.0 : physicalHeight);

    // The earlier coordinates are put back for the slots that follow.
    coord->setWidth(oldWidth);
    coord->setHeight(oldHeight);
    coord->setPhysicalHeight(oldPhysical);
}

// Under every panel's sheet a message box's text stands beside its icon,
// whole: the icon's label is as wide as its picture, the text takes the room.
void tst_MkStartup::messageBoxTextStandsBesideItsIcon_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("800 x 480") << QSize(800, 480);
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("1280 x 800") << QSize(1280, 800);
}

void tst_MkStartup::messageBoxTextStandsBesideItsIcon()
{
    QFETCH(QSize, screen);
    // Captures the sheet in effect before and puts it back however the row ends.
    const auto restore = qScopeGuard([before = qApp->styleSheet()] { qApp->setStyleSheet(before); });
    qApp->setStyleSheet(MkPanelScreen::styleSheet(screen));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Mark"),
                    QStringLiteral("Not marked: the job's numbers could not be stored: the job file "
                                   "/opt/Z540/bin/markfile/job.sld was changed outside the program."),
                    QMessageBox::Ok);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QLabel *icon = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
    const QLabel *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(icon && text && icon->pixmap());
    // Converts the icon's pixmap to device-independent pixels: for example, 64 pixels at a ratio
    // of 2 gives 32.
    const int picture = int(icon->pixmap()->width() / icon->pixmap()->devicePixelRatioF());
    // The icon label may be at most 8 pixels wider than its picture.
    QVERIFY2(icon->width() <= picture + 8, qPrintable(QStringLiteral("%1 %2").arg(icon->width()).arg(picture)));
    // The distance from the picture's right edge to the text's left edge must stay under 40.
    const int gap = text->geometry().left() - (icon->geometry().left() + picture);
    QVERIFY2(gap < 40, qPrintable(QString::number(gap)));
    // Shown whole: wrapped in its room, or as wide as it needs.
    QVERIFY(text->wordWrap() ? text->heightForWidth(text->width()) <= text->height() + 1
                             : text->sizeHint().width() <= text->width());
}

void tst_MkStartup::lastWindowClosingRemovesTheDevice()
{
    QVERIFY(findMarkDevice("device_z540"));
    // As in the program: the window closes inside the event loop, which ends.
    QTimer::singleShot(0, startup->mainWindow(), &QWidget::close);
    QTimer guard;
    guard.setSingleShot(true);
    // A ten-second guard quits the loop if the program never ends it.
    connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
    guard.start(10000);
    QCOMPARE(qApp->exec(), 0);
    // The guard is still pending, so the program ended the loop itself and exec returned 0.
    QVERIFY(guard.isActive());
    QVERIFY(!findMarkDevice("device_z540"));
}

void tst_MkStartup::finishStopsTheLogPipeline()
{
    // Must run last: afterwards the main window is gone and the log manager has stopped.
    startup->finish();
    QVERIFY(!startup->mainWindow());
    QVERIFY(!MkLogMag::getInstance()->isRunning());
    // The program folder is reset so nothing after the test uses the temporary one.
    MkProgramFolder::setPath(QString());
}

QTEST_MAIN(tst_MkStartup)
#include "tst_MkStartup.moc"
