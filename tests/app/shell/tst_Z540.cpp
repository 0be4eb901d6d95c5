#include "MkAccountsFile.h"
#include "MkClock.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkFileDialogs.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkSerialNumberSource.h"
#include "MkSerialText.h"
#include "MkShapeManager.h"
#include "MkStringSource.h"
#include "MkVariantText.h"
#include "MkWidgetMark.h"
#include "MkMarkTestBench.h"
#include "MkModalDriver.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkPanelScreen.h"
#include "MkParamRangeManager.h"
#include "MkSettingsManager.h"
#include "MkSlotNameGuard.h"
#include "MkSystemFile.h"
#include "MkTestProgramItemTypes.h"
#include "MkWidgetEditor.h"
#include "MkWidgetLog.h"
#include "MkWidgetLogin.h"
#include "MkWidgetSetting.h"
#include "MkOperatorNotice.h"
#include "Z540.h"

#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

// The main window on the fake controller: pages, language, keys, timers,
// permissions and closing.
class tst_Z540 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsOnTheEditorAsTheFirstRunAdministrator();
    void pageRule_data();
    void pageRule();
    void busyMarkPageKeepsTheOperatorThere();
    void itemsMoveBetweenTheEditorAndTheMarkPage();
    void aMarkSavesTheDocumentAndHandsTheItemsBack();
    void aFailedSaveStopsProduction();
    void leavingTheSettingsSavesOnce();
    void languageInstallsFiveTranslatorsOnce();
    void ctrlLShowsTheLogWindow();
    void clockAndPowerLabels();
    void permissionsOfTheLoginApplyFromTheStart();
    void theUsersPageAndDeniedPagesFollowTheLogin();
    void aDamagedSystemFileGivesTheFactoryRights();
    void reloadingKeepsOnePenSaveAPenChange();
    void closePrompt_data();
    void closePrompt();
    void aFailedSaveAtClosingKeepsTheWindowAndTheDocument();
    void terminationStoresSettingsAndSavesANamedDocument_data();
    void terminationStoresSettingsAndSavesANamedDocument();
    void theHeadBarKeepsTheFileName();
    void noticesReachTheOperatorOnce();
    void fitsEveryPanel_data();
    void fitsEveryPanel();
    void theEditorsLabelsClearTheirPictures();

private:
    // Translators announce themselves to the widgets by posted events.
    void setLanguage(int index)
    {
        window->on_language(index);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

    template <class T = QPushButton>
    T *child(const char *name) const
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qWarning("no child %s", name);
        return widget;
    }
    MkWidgetEditor *editor() const { return child<MkWidgetEditor>("widgetEditor"); }
    MkWidgetMark *markPage() const { return child<MkWidgetMark>("widgetMarking"); }
    // The mark page lists its items bottom first, the editor topmost first.
    static QList<MkAbstractGraphicsItem *> bottomFirst(QList<MkAbstractGraphicsItem *> items)
    {
        std::reverse(items.begin(), items.end());
        return items;
    }
    MkAbstractGraphicsItem *addItem(ShapeType type)
    {
        MkAbstractGraphicsItem *item = editor()->document()->itemMag()->addShape(type, QRectF(0, 0, 10, 10));
        return item;
    }
    int currentPage() const { return child<QStackedWidget>("stackedWidget")->currentIndex(); }
    // "SN" and a serial number from 7 over a rectangle, saved to path.
    void makeSerialJob(const QString &path)
    {
        MkMarkTestBench::setPens(2000);
        auto *text = dynamic_cast<MkGraphicsTextItem *>(addItem(ShapeType::Text));
        QVERIFY(text);
        giveSerialNumbers(text, 7, 999);
        addItem(ShapeType::Rect);
        MkFileDialogs::Choosers choosers;
        choosers.saveFile = [path](QWidget *) { return path; };
        MkFileDialogs::install(choosers);
        editor()->on_btnSaveFile_clicked();
        MkFileDialogs::install(MkFileDialogs::Choosers());
        QVERIFY(QFile::exists(path));
    }
    // The serial number the job saved at path marks next.
    static QString nextSerialIn(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QDataStream in(&file);
        MkShapeManager reopened;
        if (!reopened.load(in))
            return QString();
        for (QGraphicsItem *item : reopened.scene()->items()) {
            if (auto *text = dynamic_cast<MkGraphicsTextItem *>(item))
                return text->getVariantText()->getNext();
        }
        return QString();
    }
    QAbstractButton *markButton(const char *name) const { return markPage()->findChild<QAbstractButton *>(name); }
    // An account that logs in as the login dialog lets it.
    void logIn(const QString &name, const QString &type)
    {
        QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
        accounts.setValue("AccountGroup/" + name, name);
        accounts.setValue(name + "/AccountName", name);
        accounts.setValue(name + "/AccountType", type);
        accounts.setValue("Login/CurrentLogin", name);
        accounts.sync();
        window->on_Status(true);
    }

    MkMarkTestBench *bench = nullptr;
    Z540 *window = nullptr;
};

void tst_Z540::initTestCase()
{
    registerProgramItemTypes();
}

void tst_Z540::init()
{
    bench = new MkMarkTestBench;
    QVERIFY(bench->start(0));
    // As start-up does before the window loads the settings.
    MkParamRangeManager::getInstance()->load();
    MkAccountsFile::writeFirstAccount(true);
    MkSlotNameGuard slotNames;
    window = new Z540;
    window->resize(800, 600);
    window->show();
}

void tst_Z540::cleanup()
{
    delete window;
    window = nullptr;
    delete bench;
    bench = nullptr;
}

void tst_Z540::startsOnTheEditorAsTheFirstRunAdministrator()
{
    QCOMPARE(currentPage(), 1);
    QCOMPARE(Z540::previousPage(), 1);
    QVERIFY(!child("btnEditor")->isEnabled());
    QVERIFY(!child("btnProperty")->isEnabled());
    QVERIFY(child("btnLogin")->isEnabled());
    QCOMPARE(child("btnLogin")->text(), QStringLiteral("admini"));
    QVERIFY(MkWidgetLogin::isLoggedIn());
    QCOMPARE(editor()->mainWindow(), window);

    auto *group = window->findChild<QButtonGroup *>("buttonGroup");
    QVERIFY(group);
    QCOMPARE(group->id(child("btnMarking")), 0);
    QCOMPARE(group->id(child("btnEditor")), -3);
    QCOMPARE(group->id(child("btnSetings")), 2);
    QCOMPARE(child("btnSetings")->text(), QStringLiteral("&Setings"));
}

void tst_Z540::pageRule_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("previous");
    QTest::newRow("marking") << QStringList{ "btnMarking" } << 0 << 0;
    QTest::newRow("settings") << QStringList{ "btnSetings" } << 2 << 2;
    QTest::newRow("home from settings") << QStringList{ "btnSetings", "btnHome" } << 1 << 1;
    QTest::newRow("editor button records only") << QStringList{ "btnMarking", "btnEditor" } << 0 << -3;
    QTest::newRow("marking from settings") << QStringList{ "btnSetings", "btnMarking" } << 0 << 0;
}

void tst_Z540::pageRule()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, page);
    QFETCH(int, previous);
    for (const QString &name : clicks) {
        // btnEditor is enabled only with one item selected; the rule itself is tested.
        QPushButton *button = child(name.toLatin1().constData());
        button->setEnabled(true);
        button->click();
    }
    QCOMPARE(currentPage(), page);
    QCOMPARE(Z540::previousPage(), previous);
    QCOMPARE(child("pushButton_5")->isVisibleTo(window), page == 1);
    QCOMPARE(child("btnObjectList")->isEnabled(), page == 1);
}

void tst_Z540::busyMarkPageKeepsTheOperatorThere()
{
    addItem(ShapeType::Rect);
    child("btnMarking")->click();
    QCOMPARE(currentPage(), 0);
    // Preview checked: the page is busy.
    auto *preview = markPage()->findChild<QAbstractButton *>("btnPreview");
    QVERIFY(preview);
    preview->setChecked(true);
    QVERIFY(markPage()->isBusy());
    for (const char *name : { "btnHome", "btnSetings" }) {
        child(name)->click();
        QCOMPARE(currentPage(), 0);
        QCOMPARE(Z540::previousPage(), 0);
    }
    child("btnMarking")->click();
    QCOMPARE(currentPage(), 0);
    preview->setChecked(false);
    QTRY_VERIFY(!markPage()->isBusy());
    child("btnHome")->click();
    QCOMPARE(currentPage(), 1);
}

void tst_Z540::itemsMoveBetweenTheEditorAndTheMarkPage()
{
    MkAbstractGraphicsItem *first = addItem(ShapeType::Rect);
    MkAbstractGraphicsItem *second = addItem(ShapeType::Ellipse);
    const QList<MkAbstractGraphicsItem *> order = editor()->itemList();
    QCOMPARE(order, (QList<MkAbstractGraphicsItem *>{ second, first }));

    // The stacking order holds through every hand-over.
    child("btnMarking")->click();
    QCOMPARE(markPage()->items(), bottomFirst(order));
    QVERIFY(editor()->isEmpty());
    // Settings leave the items with the mark page; back on it nothing is handed.
    child("btnSetings")->click();
    QCOMPARE(markPage()->items(), bottomFirst(order));
    child("btnMarking")->click();
    QCOMPARE(markPage()->items(), bottomFirst(order));
    child("btnHome")->click();
    QVERIFY(markPage()->items().isEmpty());
    QCOMPARE(editor()->itemList(), order);
}

void tst_Z540::aMarkSavesTheDocumentAndHandsTheItemsBack()
{
    const QString path = bench->folder.filePath("job.sld");
    makeSerialJob(path);
    const QList<MkAbstractGraphicsItem *> order = editor()->itemList();

    // The controller answers at once, however many points the job has.
    bench->controller.setMarkDuration(5);
    child("btnMarking")->click();
    QSignalSpy finished(bench->device, &MkAbstractMarkDevice::sigUpdateFinish);
    markButton("btnMark")->click();
    QVERIFY(finished.wait(10000));
    QTRY_VERIFY_WITH_TIMEOUT(bench->device->isIdle(), 10000);
    QCOMPARE(markPage()->items(), bottomFirst(order));
    QCOMPARE(nextSerialIn(path), QStringLiteral("SN8"));
}

// The silent save after each mark keeps the serial numbers; when it fails,
// production stops (repeat marking ends, no mark starts) and the operator
// hears why. The next Mark saves first and marks only once the save holds.
void tst_Z540::aFailedSaveStopsProduction()
{
    setLanguage(1);
    const QString folder = bench->folder.filePath("jobs");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/job.sld";
    makeSerialJob(path);
    QCOMPARE(nextSerialIn(path), QStringLiteral("SN7"));
    MkFlyParam fly = *MkSettingsManager::getInstance()->getFlyParam();
    fly.setRecycleMark(true);
    fly.setRecycleTime(100);
    MkSettingsManager::getInstance()->setFlyParam(fly);
    bench->controller.setMarkDuration(5);
    child("btnMarking")->click();
    markButton("btnStaticMark")->click();

    // The folder cannot be written any more: a file stands in its place.
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    MkModalDriver driver;
    markButton("btnMark")->click();
    QTRY_COMPARE_WITH_TIMEOUT(driver.boxes().size(), 1, 10000);
    QVERIFY2(driver.boxes().first().startsWith("Save: The document could not be saved"), qPrintable(driver.boxes().first()));
    QVERIFY(driver.boxes().first().contains("serial numbers marked since the last save would be marked again after a restart"));
    QTRY_VERIFY(!markPage()->isBusy());
    QVERIFY(!bench->device->isAutoMarking());
    QTRY_VERIFY(bench->device->isIdle());
    QCOMPARE(bench->controller.marksBegun(), 1);
    QTest::qWait(500);
    QCOMPARE(bench->controller.marksBegun(), 1);
    QVERIFY(markPage()->findChild<QLabel *>("labelMarkStatus")->text().contains("could not be saved"));
    QVERIFY(MkScreenshot::save(window, "z540-marking-save-failed"));

    // Still not writable: the next Mark tries the save, says so again and marks nothing.
    markButton("btnMark")->click();
    QTRY_COMPARE(driver.boxes().size(), 2);
    QVERIFY(!markPage()->isBusy());
    QTest::qWait(300);
    QCOMPARE(bench->controller.marksBegun(), 1);

    // Writable again: the next Mark saves first (SN8 is next), then marks SN8.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkpath(folder));
    markButton("btnStaticMark")->click();
    markButton("btnMark")->click();
    QTRY_COMPARE(bench->device->markCount(), 2);
    QTRY_VERIFY(bench->device->isIdle());
    QCOMPARE(driver.boxes().size(), 2);
    QCOMPARE(nextSerialIn(path), QStringLiteral("SN9"));
    QVERIFY(markPage()->findChild<QLabel *>("labelMarkStatus")->text().isEmpty());
}

void tst_Z540::leavingTheSettingsSavesOnce()
{
    // The IO page stores and saves whenever it is left; each save sends the
    // pens first.
    child("btnSetings")->click();
    QWidget *settings = child<QWidget>("widgetSetting");
    settings->findChild<QPushButton *>("btnIO")->click();
    QTest::qWait(100);
    bench->controller.clearRecords();
    child("btnSetings")->click();
    QTest::qWait(200);
    QCOMPARE(bench->commands().count("09"), 0);
    child("btnMarking")->click();
    QVERIFY(QTest::qWaitFor([this]() { return bench->commands().contains("09"); }, 5000));
    QTest::qWait(200);
    QCOMPARE(bench->commands().count("09"), 1);
    child("btnHome")->click();
    QTest::qWait(200);
    QCOMPARE(bench->commands().count("09"), 1);
}

void tst_Z540::languageInstallsFiveTranslatorsOnce()
{
    // The factory language is not "English": the window starts in Chinese.
    QVERIFY(window->hasTranslators());
    setLanguage(1);
    QVERIFY(!window->hasTranslators());
    QVERIFY(window->findChildren<QTranslator *>().isEmpty());
    QCOMPARE(child("btnMarking")->text(), QStringLiteral("&Marking"));

    setLanguage(0);
    const QList<QTranslator *> translators = window->findChildren<QTranslator *>();
    QCOMPARE(translators.size(), 5);
    for (QTranslator *translator : translators)
        QVERIFY(!translator->isEmpty());
    QCOMPARE(child("btnMarking")->text(), QStringLiteral("打标(&M)"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Z540"));

    setLanguage(0);
    QCOMPARE(window->findChildren<QTranslator *>(), translators);

    setLanguage(1);
    QVERIFY(window->findChildren<QTranslator *>().isEmpty());
    QCOMPARE(child("btnMarking")->text(), QStringLiteral("&Marking"));
}

void tst_Z540::ctrlLShowsTheLogWindow()
{
    MkWidgetLog *log = MkWidgetLog::getInstance();
    log->hide();
    QTest::keyClick(window, Qt::Key_L);
    QVERIFY(!log->isVisible());
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(!log->isVisible());
    QTest::keyClick(window, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(log->isVisible());
    // Over the main window until closed by touch or Esc.
    QCOMPARE(QApplication::activeModalWidget(), log);
    QTest::keyClick(log, Qt::Key_Escape);
    QVERIFY(!log->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_Z540::clockAndPowerLabels()
{
    QCOMPARE(child<QLabel>("labelPower")->text(), QStringLiteral("33"));
    QVERIFY(!child<QLabel>("labelPower")->isVisibleTo(window));
    MkClock::setNow(QDateTime(QDate(2026, 5, 4), QTime(12, 34, 56)));
    QVERIFY(QTest::qWaitFor([this]() { return child<QLabel>("labelTime")->text() == "12:34:56"; }, 3000));
    MkClock::setNow(QDateTime());
    QCOMPARE(child<QLabel>("labelPower")->text(), QStringLiteral("33"));
}

void tst_Z540::permissionsOfTheLoginApplyFromTheStart()
{
    // "Open File" closed to administrators, "Save File" open.
    QScopedPointer<QSettings> system(MkSystemFile::open());
    system->setValue("Open File", QVariantMap{ { "A", "0" }, { "B", "1" }, { "C", "1" }, { "D", "1" } });
    system->setValue("Save File", QVariantMap{ { "A", "1" }, { "B", "0" }, { "C", "0" }, { "D", "0" } });
    system->sync();
    delete window;
    window = new Z540;
    QVERIFY(!child("btnOpenFile")->isEnabled());
    QVERIFY(child("btnSaveFile")->isEnabled());
    // A function the file does not list has its factory right: administrators only.
    QVERIFY(child("btnImportFont")->isEnabled());

    // A designer logs in: column "D".
    QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
    accounts.setValue("AccountGroup/dora", "dora");
    accounts.setValue("dora/AccountName", "dora");
    accounts.setValue("dora/AccountType", "Designer");
    accounts.setValue("Login/CurrentLogin", "dora");
    accounts.sync();
    window->on_Status(true);
    QVERIFY(child("btnOpenFile")->isEnabled());
    QVERIFY(!child("btnSaveFile")->isEnabled());
    QVERIFY(!child("btnImportFont")->isEnabled());

    // Once listed, the file decides it.
    system->setValue("Import Font", QVariantMap{ { "A", "1" }, { "B", "0" }, { "C", "0" }, { "D", "1" } });
    system->sync();
    window->on_Status(true);
    QVERIFY(child("btnImportFont")->isEnabled());
}

void tst_Z540::theUsersPageAndDeniedPagesFollowTheLogin()
{
    // The first-run administrator opens the users page from the settings column.
    setLanguage(1);
    window->resize(800, 480);
    child("btnSetings")->click();
    auto *settings = child<MkWidgetSetting>("widgetSetting");
    auto *pages = settings->findChild<QStackedWidget *>("stackedWidget");
    QPushButton *users = settings->findChild<QPushButton *>("btnPermission");
    QVERIFY(users->isVisible());
    QTest::mouseClick(users, Qt::LeftButton);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("PermissionPage"));
    // Its functions shown, each row touched to switch it.
    settings->findChild<QTreeView *>("Permission")->expandAll();
    MK_VERIFY_LAYOUT(window, MkLayoutCheck::Screen, "z540-users-page");

    // An operator, whom the factory table allows nothing, logs in while the
    // lens page shows: the users page's button goes, the page he may not use
    // is left, and what it shows is not saved.
    settings->findChild<QPushButton *>("btnLens")->click();
    const float ratio = MkSettingsManager::getInstance()->getGalvoParam()->getGalvoScale0();
    logIn("olga", "Operation-1");
    QVERIFY(users->isHidden());
    QVERIFY(!settings->findChild<QPushButton *>("btnLens")->isEnabled());
    QVERIFY(!settings->findChild<QPushButton *>("btnMark")->isEnabled());
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("AboutPage"));
    settings->findChild<QLineEdit *>("XRatioEdit_1")->setText("150");
    settings->savePage(MkWidgetSetting::LensPage);
    child("btnMarking")->click();
    QCOMPARE(MkSettingsManager::getInstance()->getGalvoParam()->getGalvoScale0(), ratio);

    // On the mark page Mark and Preview stay off, also after entering it again.
    QVERIFY(!markPage()->findChild<QPushButton *>("btnMark")->isEnabled());
    child("btnHome")->click();
    addItem(ShapeType::Rect);
    child("btnMarking")->click();
    QVERIFY(!markPage()->findChild<QPushButton *>("btnMark")->isEnabled());
    QVERIFY(!markPage()->findChild<QPushButton *>("btnPreview")->isEnabled());

    // The administrator again: the button is back.
    logIn("admini", "Administrator");
    QVERIFY(!users->isHidden());
    QVERIFY(markPage()->findChild<QPushButton *>("btnMark")->isEnabled());
}

void tst_Z540::aDamagedSystemFileGivesTheFactoryRights()
{
    delete window;
    window = nullptr;
    QFile damaged(MkSystemFile::path());
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("damaged");
    damaged.close();
    MkOperatorNotice::getInstance()->take();
    window = new Z540;
    window->show();

    QFile kept(MkSystemFile::path() + ".bad");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("damaged"));
    QVERIFY(child<QLabel>("labelNotice")->isVisibleTo(window));
    // Administrators every function, the other types none.
    QVERIFY(child("btnOpenFile")->isEnabled());
    logIn("dora", "Designer");
    QVERIFY(!child("btnOpenFile")->isEnabled());
    QVERIFY(!child("btnSaveFile")->isEnabled());
}

void tst_Z540::reloadingKeepsOnePenSaveAPenChange()
{
    // Every login reloads the pages; a pen change still saves (and sends) once.
    for (int i = 0; i < 3; ++i)
        window->on_Status(false);
    QTest::qWait(50);
    bench->controller.clearRecords();
    (*MkSettingsManager::getInstance()->getPens())[1].setLaserPower(42);
    QVERIFY(QTest::qWaitFor([this]() { return bench->commands().contains("09"); }, 5000));
    QTest::qWait(200);
    QCOMPARE(bench->commands().count("09"), 1);
}

void tst_Z540::closePrompt_data()
{
    QTest::addColumn<bool>("ask");
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("asked, item") << true << true << QStringList{ ": save file" };
    QTest::newRow("asked, no item") << true << false << QStringList();
    QTest::newRow("not asked") << false << true << QStringList();
}

void tst_Z540::closePrompt()
{
    QFETCH(bool, ask);
    QFETCH(bool, withItem);
    QFETCH(QStringList, boxes);
    setLanguage(1);
    MkSettingsManager::getInstance()->getSystemParam()->setAskSaveOnClose(ask);
    if (withItem)
        editor()->document()->slotCreateShape(int(ShapeType::Rect));
    QStringList buttons;
    MkModalDriver driver(QMessageBox::No);
    driver.onDialog([](QWidget *) {});
    QTimer::singleShot(0, [&buttons]() {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            for (QAbstractButton *button : box->buttons()) {
                buttons << button->text();
                // The driver answers with the escape button: "Not save".
                if (box->buttonRole(button) == QMessageBox::NoRole)
                    box->setEscapeButton(button);
            }
            MkScreenshot::save(box, "z540-close-prompt");
        }
    });
    QVERIFY(window->close());
    QCOMPARE(driver.boxes(), boxes);
    if (!boxes.isEmpty())
        QCOMPARE(buttons, (QStringList{ "Save", "Not save" }));
    QVERIFY(!window->isVisible());
}

void tst_Z540::aFailedSaveAtClosingKeepsTheWindowAndTheDocument()
{
    setLanguage(1);
    MkSettingsManager::getInstance()->getSystemParam()->setAskSaveOnClose(true);
    addItem(ShapeType::Rect);
    child("btnMarking")->click();
    // Save goes to a folder that does not exist: the save fails.
    const QString path = bench->folder.filePath("missing/job.sld");
    MkFileDialogs::Choosers choosers;
    choosers.saveFile = [path](QWidget *) { return path; };
    MkFileDialogs::install(choosers);
    QStringList boxes;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&boxes]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes << box->text();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == "Save" || box->buttons().size() == 1) {
                button->click();
                return;
            }
        }
    });
    answer.start(10);
    QVERIFY(!window->close());
    answer.stop();
    MkFileDialogs::install(MkFileDialogs::Choosers());
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.first(), QStringLiteral("save file"));
    QVERIFY(boxes.last().startsWith("The file was not saved"));
    QVERIFY(window->isVisible());
    // The document is where it was: on the mark page, ready to mark.
    QCOMPARE(markPage()->items().size(), 1);
    QVERIFY(markPage()->findChild<QAbstractButton *>("btnMark")->isEnabled());
}

void tst_Z540::terminationStoresSettingsAndSavesANamedDocument_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("document with a file name") << true;
    QTest::newRow("untitled document") << false;
}

void tst_Z540::terminationStoresSettingsAndSavesANamedDocument()
{
    QFETCH(bool, named);
    setLanguage(1);
    MkSettingsManager::getInstance()->getSystemParam()->setAskSaveOnClose(true);
    addItem(ShapeType::Rect);
    const QString path = bench->folder.filePath("job.sld");
    if (named) {
        MkFileDialogs::Choosers choosers;
        choosers.saveFile = [path](QWidget *) { return path; };
        MkFileDialogs::install(choosers);
        editor()->on_btnSaveFile_clicked();
        MkFileDialogs::install(MkFileDialogs::Choosers());
        QVERIFY(QFile::remove(path));
    }
    addItem(ShapeType::Ellipse);
    child("btnMarking")->click();
    markPage()->findChild<QSpinBox *>("spinBoxAssistFocus")->setValue(37);
    const QString settings = MkSettingsManager::settingsFilePath();
    QFile::remove(settings);

    MkModalDriver driver;
    window->terminate();
    QVERIFY(!window->isVisible());
    QCOMPARE(driver.boxes(), QStringList());
    QCOMPARE(QFile::exists(path), named);
    if (named) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDataStream in(&file);
        MkShapeManager reopened;
        QVERIFY(reopened.load(in));
        QCOMPARE(reopened.getShapeList().size(), 2);
    }
    QTRY_VERIFY(QFile::exists(settings));
    MkSettingsManager::getInstance()->getFlyParam()->setAssistFocus(0);
    MkSettingsManager::getInstance()->load();
    QCOMPARE(MkSettingsManager::getInstance()->getFlyParam()->getAssistFocus(), 37);
}

void tst_Z540::theHeadBarKeepsTheFileName()
{
    const QString path = bench->folder.filePath("job.sld");
    MkFileDialogs::Choosers choosers;
    choosers.saveFile = [path](QWidget *) { return path; };
    MkFileDialogs::install(choosers);
    addItem(ShapeType::Rect);
    editor()->on_btnSaveFile_clicked();
    MkFileDialogs::install(MkFileDialogs::Choosers());
    auto *label = child<QLabel>("labelFilePath");
    QCOMPARE(label->toolTip(), path);
    const QString shown = label->text();
    QVERIFY(shown.endsWith("job.sld"));

    setLanguage(1);
    QCOMPARE(label->text(), shown);
    setLanguage(0);
    QCOMPARE(label->text(), shown);
    window->on_Status(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(label->text(), shown);
    QCOMPARE(label->toolTip(), path);
}

void tst_Z540::noticesReachTheOperatorOnce()
{
    setLanguage(1);
    auto *bar = child<QLabel>("labelNotice");
    QVERIFY(!bar->isVisibleTo(window));

    // A damaged settings file: the factory values are in use, the operator is told.
    const QString settings = MkSettingsManager::settingsFilePath();
    QFile damaged(settings);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("damaged");
    damaged.close();
    window->on_Status(false);
    // The reload applies the factory language, Chinese.
    setLanguage(1);
    QVERIFY(bar->isVisibleTo(window));
    QVERIFY2(bar->text().contains("was damaged: the factory settings are in use"), qPrintable(bar->text()));
    MK_VERIFY_LAYOUT(window, MkLayoutCheck::Screen, "z540-notice");
    // A notice reads in the language shown, whenever it was posted.
    setLanguage(0);
    QVERIFY2(bar->text().contains(QString::fromUtf8("已损坏：正在使用出厂设置")), qPrintable(bar->text()));
    setLanguage(1);
    QVERIFY(!child<QLabel>("labelFilePath")->isVisibleTo(window));
    QTest::mouseClick(bar, Qt::LeftButton);
    QVERIFY(!bar->isVisibleTo(window));
    QVERIFY(child<QLabel>("labelFilePath")->isVisibleTo(window));

    // A save that cannot write: the settings file's place is a folder.
    QFile::remove(settings);
    QVERIFY(QDir().mkpath(settings));
    MkSettingsManager::getInstance()->save();
    MkSettingsManager::getInstance()->save();
    QVERIFY(bar->isVisibleTo(window));
    QCOMPARE(bar->text().count("The settings were not saved"), 1);
    QVERIFY(QDir(settings).removeRecursively());
}

void tst_Z540::fitsEveryPanel_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::newRow("editor") << "editor" << "";
    QTest::newRow("object list") << "editor" << "btnObjectList";
    QTest::newRow("pens") << "editor" << "btnProperty";
    QTest::newRow("pens tab 1") << "editor" << "btnProperty 1";
    QTest::newRow("marking") << "marking" << "";
    // The longest reason under the document, the controller gone.
    QTest::newRow("marking refused") << "marking" << "refused";
    QTest::newRow("simulation") << "marking" << "btnSimulation";
    for (const char *name : { "btnAssemblyLine", "btnMark", "btnLaser", "btnLens", "btnIO", "btnNetwork",
                              "btnPermission", "btnAbout" })
        QTest::newRow(name) << "settings" << name;
    // The pages' other tabs: fly marking, the encoder, each laser's form.
    QTest::newRow("btnAssemblyLine tab 1") << "settings" << "btnAssemblyLine 1";
    QTest::newRow("btnMark tab 1") << "settings" << "btnMark 1";
    for (int tab = 0; tab < 5; ++tab)
        QTest::newRow(qPrintable(QStringLiteral("btnLaser tab %1").arg(tab))) << "settings"
                                                                              << QStringLiteral("btnLaser %1").arg(tab);
}

void tst_Z540::fitsEveryPanel()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    setLanguage(1);
    addItem(ShapeType::Rect);
    addItem(ShapeType::Ellipse)->setSelected(true);
    addItem(ShapeType::Text);
    QWidget *root = window;
    if (button == "refused") {
        // Selected beside the ellipse: the mark takes both.
        auto *code = static_cast<MkGraphicsBarCodeItem *>(addItem(ShapeType::BarCode));
        code->setBarCodeType(Ean13);
        code->setSelected(true);
    }
    if (page == "marking") {
        child("btnMarking")->click();
        root = markPage();
    } else if (page == "settings") {
        child("btnSetings")->click();
        root = child<QWidget>("widgetSetting");
    }
    if (button == "refused") {
        markButton("btnMark")->click();
        QTRY_VERIFY(!markPage()->findChild<QLabel *>("labelMarkStatus")->text().isEmpty());
        bench->controller.close();
        QTRY_COMPARE(markPage()->findChild<QLabel *>("labelLink")->text(), QStringLiteral("Controller not connected"));
    } else if (!button.isEmpty()) {
        // "btnMark 1": the page's tab 1 (disabled ones too: the laser type chosen decides).
        const QStringList pressAndTab = button.split(' ');
        QAbstractButton *pressed = root->findChild<QAbstractButton *>(pressAndTab.first());
        QVERIFY(pressed);
        pressed->click();
        if (pressAndTab.size() == 2) {
            QTabWidget *tabs = nullptr;
            for (QTabWidget *shown : root->findChildren<QTabWidget *>()) {
                if (shown->isVisible())
                    tabs = shown;
            }
            QVERIFY(tabs);
            tabs->setCurrentIndex(pressAndTab.last().toInt());
        }
    }
    const QString state = (button.startsWith("btn") ? button.mid(3) : button).replace(' ', '-');
    const QString name = QStringLiteral("z540-%1%2").arg(page, state.isEmpty() ? QString() : "-" + state);
    MK_VERIFY_LAYOUT(window, MkLayoutCheck::Screen, name);
}

// The left column's keys draw their picture in the top band of the
// button (its border image's top slice, tools/drawicons/drawicons.py) and
// their label in the rest, at every panel size.
void tst_Z540::theEditorsLabelsClearTheirPictures()
{
    const int pictureBand = 26;
    const QString sheet = qApp->styleSheet();
    QWidget *column = child<QWidget>("leftButtonGroup");
    for (const QSize &screen : MkPanelScreen::sizes()) {
        qApp->setStyleSheet(MkPanelScreen::styleSheet(screen));
        MkLayoutCheck::layOut(window, MkLayoutCheck::Screen, screen);
        const QList<QPushButton *> keys = column->findChildren<QPushButton *>();
        QCOMPARE(keys.size(), 14);
        for (QPushButton *key : keys) {
            QStyleOptionButton option;
            option.initFrom(key);
            option.text = key->text();
            const QRect label = key->style()->subElementRect(QStyle::SE_PushButtonContents, &option, key);
            const QString where = QStringLiteral("%1 at %2x%3").arg(key->objectName()).arg(screen.width()).arg(screen.height());
            QVERIFY2(label.top() >= pictureBand, qPrintable(where));
            QVERIFY2(label.height() >= key->fontMetrics().height(), qPrintable(where));
            QVERIFY2(label.width() >= key->fontMetrics().horizontalAdvance(key->text()) + 2, qPrintable(where));
        }
    }
    qApp->setStyleSheet(sheet);
}

QTEST_MAIN(tst_Z540)
#include "tst_Z540.moc"
