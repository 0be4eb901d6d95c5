#include "MkAccountsFile.h"
#include "MkClock.h"
#include "MkControlLock.h"
#include "MkDeniedLook.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkDocumentFile.h"
#include "MkFileDialogs.h"
#include "MkFullDisk.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkSerialNumberSource.h"
#include "MkSerialText.h"
#include "MkShapeManager.h"
#include "MkStringSource.h"
#include "MkVariantText.h"
#include "MkWidgetMark.h"
#include "MkProgramWindowFixture.h"
#include "MkMessageLog.h"
#include "MkModalDriver.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkPanelScreen.h"
#include "MkPasswordDigest.h"
#include "MkPenParamWidget.h"
#include "MkRecordingCommandRunner.h"
#include "MkPermissionTable.h"
#include "MkRecordsOnlyScope.h"
#include "MkRights.h"
#include "MkSettingsManager.h"
#include "MkSystemFile.h"
#include "MkTestProgramItemTypes.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsView.h"
#include "MkWidgetAboutSet.h"
#include "MkWidgetClosingSave.h"
#include "MkWidgetEditor.h"
#include "MkWidgetFileManager.h"
#include "MkWidgetItemPropertyEditor.h"
#include "MkWidgetLog.h"
#include "MkWidgetLogin.h"
#include "MkWidgetNetworkSet.h"
#include "MkWidgetSetting.h"
#include "MkOperatorNotice.h"
#include "MkPasswordDigest.h"
#include "MkFactoryDefaults.h"
#include "ViewportMouse.h"
#include "Z540.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTranslator>
#include <QProgressBar>
#include <QTreeView>
#include <QUndoStack>
#include <QtTest>

// The main window on the fake controller: pages, language, keys, timers,
// permissions and closing.
class tst_Z540 : public QObject, MkProgramWindowFixture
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
    void aMarkStoresItsNumbersAndLeavesTheItems();
    void anImportKeepsTheFileAndItsSerials();
    void aLensTestIsNoJob_data();
    void aLensTestIsNoJob();
    void leavingTheSettingsSavesOnce();
    void languageInstallsFiveTranslatorsOnce();
    void ctrlLShowsTheLogWindow();
    void clockAndPowerLabels();
    void permissionsOfTheLoginApplyFromTheStart();
    void theUsersPageAndDeniedPagesFollowTheLogin();
    void aDamagedSystemFileGivesTheFactoryRights();
    void eachFunctionGovernsItsControls_data();
    void eachFunctionGovernsItsControls();
    void deniedControlsLookDenied();
    void withoutTransformNothingMovesTheSelection();
    void startMarkNeedsMarkAndProgramTrigger_data();
    void startMarkNeedsMarkAndProgramTrigger();
    void aDeniedPenFieldSendsNoPenFrame_data();
    void aDeniedPenFieldSendsNoPenFrame();
    void aSystemFileDamagedBetweenLoginsCarriesNoRightsOver();
    void anEntryWithoutTheLoginsColumnDenies();
    void aDamagedAccountsFileKeepsItsAccountsAndAsksForALogin();
    void reloadingKeepsOnePenSaveAPenChange();
    void eachAccountKeepsItsLanguage();
    void closePrompt_data();
    void closePrompt();
    void theClosingSaveFitsEveryPanelAndStaysUntilItIsOver();
    void aFailedSaveAtClosingKeepsTheWindowAndTheDocument_data();
    void aFailedSaveAtClosingKeepsTheWindowAndTheDocument();
    void savingNeverReplacesAnotherFileUnasked();
    void theSystemServicesAreForAnAdministrator_data();
    void theSystemServicesAreForAnAdministrator();
    // A termination (its row last) ends the test's event loops for good:
    // no modal window runs in this process after it.
    void withoutSaveFileClosingWritesNothing_data();
    void withoutSaveFileClosingWritesNothing();
    void terminationStoresSettingsAndSavesANamedDocument_data();
    void terminationStoresSettingsAndSavesANamedDocument();
    void theHeadBarKeepsTheFileName();
    void noticesReachTheOperatorOnce();
    void fitsEveryPanel_data();
    void fitsEveryPanel();
    void theEditorsLabelsClearTheirPictures();

private:
    // The mark page lists its items bottom first, the editor topmost first.
    static QList<MkAbstractGraphicsItem *> bottomFirst(QList<MkAbstractGraphicsItem *> items)
    {
        std::reverse(items.begin(), items.end());
        return items;
    }
    int currentPage() const { return child<QStackedWidget>("stackedWidget")->currentIndex(); }
    // "SN" and a serial number from 7 over a rectangle, saved to path; the
    // controller answers its marks at once, however many points it has.
    void makeSerialJob(const QString &path)
    {
        MkMarkTestBench::setPens(2000);
        bench->controller.setMarkDuration(5);
        auto *text = dynamic_cast<MkGraphicsTextItem *>(addItem(ShapeType::Text));
        QVERIFY(text);
        giveSerialNumbers(text, 7, 999);
        addItem(ShapeType::Rect);
        saveAs(path);
        QVERIFY(QFile::exists(path));
    }
    // The serial number the job saved at path marks next.
    static QString nextSerialIn(const QString &path)
    {
        MkShapeManager reopened;
        if (!readDocument(path, reopened))
            return QString();
        for (QGraphicsItem *item : reopened.scene()->items()) {
            if (auto *text = dynamic_cast<MkGraphicsTextItem *>(item))
                return text->getVariantText()->getNext();
        }
        return QString();
    }
    // Logs in through the login button and its dialog, as an operator does.
    void logInWithTheDialog(const QString &name, const QString &password)
    {
        MkModalDriver driver;
        driver.onDialog([name, password](QWidget *dialog) {
            auto *accounts = dialog->findChild<QComboBox *>("UserComBox");
            if (!accounts)
                return;
            accounts->setCurrentText(name);
            dialog->findChild<QLineEdit *>("PassWordEdit")->setText(password);
            dialog->findChild<QPushButton *>("ConfirmBtn")->click();
        });
        child("btnLogin")->click();
        QCOMPARE(driver.boxes(), QStringList());
        QCOMPARE(MkAccountsFile::currentLogin(), name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    // Whether the account's settings file holds the language "English".
    bool fileSaysEnglish(const QString &account) const
    {
        QFile file(MkSettingsManager::settingsFilePath(account));
        return file.open(QIODevice::ReadOnly)
               && file.readAll().contains(QByteArray("\0E\0n\0g\0l\0i\0s\0h", 14));
    }
    // Every control of the program the map governs, with its functions.
    static QMap<QWidget *, QStringList> governedControls()
    {
        QMap<QWidget *, QStringList> controls;
        for (QWidget *widget : QApplication::allWidgets()) {
            const QStringList functions = MkPermissionTable::functionsGoverning(widget);
            if (!functions.isEmpty())
                controls.insert(widget, functions);
        }
        return controls;
    }
    static QString describe(const QWidget *control)
    {
        return control->objectName() + " on " + control->window()->metaObject()->className();
    }
    MkGraphicsView *canvas() const { return editor()->document()->view(); }
    QByteArray documentStream() const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        editor()->document()->itemMag()->save(out);
        return bytes;
    }
    // Taps the file of that name in the file dialog's list, once it is listed.
    static void tapFile(QWidget *dialog, const QString &name)
    {
        auto *list = dialog->findChild<QListView *>("filesList");
        QModelIndex found;
        QVERIFY(QTest::qWaitFor([&] {
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
                if (index.data().toString() == name)
                    found = index;
            }
            return found.isValid();
        }, 5000));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(found).center());
    }
};

void tst_Z540::initTestCase()
{
    registerProgramItemTypes();
}

void tst_Z540::init()
{
    QVERIFY(startWindow());
}

void tst_Z540::cleanup()
{
    stopWindow();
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
    QTRY_VERIFY_WITH_TIMEOUT(!markPage()->isBusy(), MkMarkTestBench::WaitMs);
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

void tst_Z540::aMarkStoresItsNumbersAndLeavesTheItems()
{
    const QString path = bench->folder.filePath("job.sld");
    makeSerialJob(path);
    const QList<MkAbstractGraphicsItem *> order = editor()->itemList();

    QVERIFY(markOnce());
    QCOMPARE(markPage()->items(), bottomFirst(order));
    QCOMPARE(nextSerialIn(path), QStringLiteral("SN8"));
    // The items stayed on the mark page, the file holds the job as it
    // stands; back in the editor they show the number the next mark takes.
    QVERIFY(!editor()->hasUnsavedChanges());
    child("btnHome")->click();
    QCOMPARE(editor()->itemList(), order);
    QVERIFY(!editor()->savefile());
    QCOMPARE(nextSerialIn(path), QStringLiteral("SN8"));
}

void tst_Z540::anImportKeepsTheFileAndItsSerials()
{
    const QString path = bench->folder.filePath("job.sld");
    makeSerialJob(path);
    const QString drawing = bench->folder.filePath("logo.plt");
    QFile plt(drawing);
    QVERIFY(plt.open(QIODevice::WriteOnly));
    plt.write("IN;SP1;PU0,0;PD100,0,100,100;");
    plt.close();
    MkFileDialogs::Choosers choosers;
    choosers.openFile = [drawing](const QStringList &, QWidget *) { return drawing; };
    MkFileDialogs::install(choosers);
    child("btnImage")->click();
    MkFileDialogs::install(MkFileDialogs::Choosers());
    QCOMPARE(editor()->itemList().size(), 3);
    QCOMPARE(child<QLabel>("labelFilePath")->toolTip(), path);
    // A new item lands at a random place, which may reach past the field's edge.
    for (MkAbstractGraphicsItem *item : editor()->itemList()) {
        if (item->getShapeType() == ShapeType::VecGraph)
            item->setPos(0, 0);
    }

    QVERIFY(markOnce());
    QCOMPARE(nextSerialIn(path), QStringLiteral("SN8"));
    QCOMPARE(child<QLabel>("labelFilePath")->toolTip(), path);
}

// A test figure of the lens page is no job: with the job shown on the mark
// page and an edit not saved, the figure goes out, and neither the file nor
// the count, the mark time shown nor the job's serial number moves.
void tst_Z540::aLensTestIsNoJob_data()
{
    QTest::addColumn<QString>("test");
    QTest::newRow("Laser Test") << "LaserTestBtn";
    QTest::newRow("Red Test") << "RedTestBtn";
}

void tst_Z540::aLensTestIsNoJob()
{
    QFETCH(QString, test);
    const QString path = bench->folder.filePath("job.sld");
    makeSerialJob(path);
    editor()->document()->slotCreateShape(int(ShapeType::Ellipse));
    QVERIFY(editor()->hasUnsavedChanges());
    const QByteArray before = fileBytes(path);
    child("btnMarking")->click();
    const QString markTime = markPage()->findChild<QLabel *>("labelMarkTime")->text();
    child("btnSetings")->click();
    child<QWidget>("widgetSetting")->findChild<QAbstractButton *>("btnLens")->click();
    bench->controller.clearRecords();
    bench->controller.setMarkDuration(5);

    QPushButton *button = child(qPrintable(test));
    button->click();
    if (button->isCheckable()) {
        QVERIFY(button->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(bench->commands().count(QStringLiteral("03")) >= 2, MkMarkTestBench::WaitMs);
        button->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(bench->commands().contains(QStringLiteral("11:00")), MkMarkTestBench::WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(bench->device->isIdle(), MkMarkTestBench::WaitMs);
    QTest::qWait(100);
    QVERIFY2(bench->commandRuns().contains(QStringLiteral("01")), qPrintable(bench->commands().join(' ')));
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(bench->device->markCount(), 0);
    QCOMPARE(markPage()->findChild<QLabel *>("labelMarkTotal")->text(), QStringLiteral("0"));
    QCOMPARE(markPage()->findChild<QLabel *>("labelMarkTime")->text(), markTime);
    QVERIFY(editor()->hasUnsavedChanges());
    for (MkAbstractGraphicsItem *item : markPage()->items()) {
        if (auto *text = dynamic_cast<MkGraphicsTextItem *>(item))
            QCOMPARE(text->getVariantText()->getNext(), QStringLiteral("SN7"));
    }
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
    QVERIFY(QTest::qWaitFor([this]() { return bench->commands().contains("09"); }, MkMarkTestBench::WaitMs));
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
    const auto restore = qScopeGuard([] { MkClock::setNow(QDateTime()); });
    QVERIFY(QTest::qWaitFor([this]() { return child<QLabel>("labelTime")->text() == "12:34:56"; },
                            MkMarkTestBench::WaitMs));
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

// Each function of the table governs the controls the map names, wherever
// they show: an operator given only that function may use them (unless they
// need another function too), one given every other function may not.
void tst_Z540::eachFunctionGovernsItsControls_data()
{
    QTest::addColumn<QString>("function");
    for (const QString &id : MkPermissionTable::allFunctionIds())
        QTest::newRow(qPrintable(id)) << id;
}

void tst_Z540::eachFunctionGovernsItsControls()
{
    QFETCH(QString, function);
    // The functions this system has no control of (the README says why).
    static const QStringList none{ "Smooth Factor", "Mark Point Time", "Effective Delay", "First Skip Delay" };
    const QVector<MkPermissionTable::Control> controls = MkPermissionTable::controlsOf(function);
    QCOMPARE(controls.isEmpty(), none.contains(function));
    const QMap<QWidget *, QStringList> governed = governedControls();
    for (const MkPermissionTable::Control &control : controls) {
        bool shown = false;
        for (auto it = governed.cbegin(); it != governed.cend(); ++it)
            shown = shown || (it.key()->objectName() == control.name && it.value().contains(function));
        QVERIFY2(shown, qPrintable(control.name + " on " + control.page + " is not in the program"));
    }

    for (const bool given : { true, false }) {
        const QStringList functions = given ? QStringList{ function } : allFunctionsBut({ function });
        writeRights(functions);
        logIn("olga", "Operation-1");
        for (auto it = governed.cbegin(); it != governed.cend(); ++it) {
            bool allowed = true;
            for (const QString &id : it.value())
                allowed = allowed && functions.contains(id);
            const QString what = describe(it.key()) + (given ? " with only " : " without ") + function;
            QVERIFY2(MkControlLock::isLocked(it.key()) != allowed, qPrintable(what));
            if (!allowed) {
                QVERIFY2(!it.key()->isEnabled(), qPrintable(what));
                QVERIFY2(qobject_cast<MkDeniedLook *>(it.key()->graphicsEffect()), qPrintable(what));
            }
        }
    }
}

// A denied control looks the same everywhere, in both languages: grey.
void tst_Z540::deniedControlsLookDenied()
{
    writeRights({});
    logIn("olga", "Operation-1");
    addItem(ShapeType::Rect)->setSelected(true);
    const auto isGrey = [](QWidget *control) {
        const QImage image = control->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                if (qAbs(colour.red() - colour.green()) > 8 || qAbs(colour.green() - colour.blue()) > 8)
                    return false;
            }
        }
        return true;
    };
    for (const int language : { 1, 0 }) {
        setLanguage(language);
        const QString suffix = language == 1 ? "en" : "zh";
        child("btnHome")->click();
        QVERIFY(MkScreenshot::save(window, "z540-denied-editor-" + suffix));
        for (const char *name : { "btnOpenFile", "btnCopy", "btnMatrix", "ctrlWidget" })
            QVERIFY2(isGrey(child<QWidget>(name)), name);
        child("btnMarking")->click();
        QVERIFY(MkScreenshot::save(window, "z540-denied-marking-" + suffix));
        QVERIFY(isGrey(markButton("btnMark")));
        child("btnSetings")->click();
        QVERIFY(MkScreenshot::save(window, "z540-denied-settings-" + suffix));
        for (const char *name : { "btnMark", "btnLaser", "btnLens", "btnIO" })
            QVERIFY2(isGrey(child<MkWidgetSetting>("widgetSetting")->findChild<QPushButton *>(name)), name);
        // What the login may use keeps its colours.
        QVERIFY(!isGrey(child<MkWidgetSetting>("widgetSetting")->findChild<QPushButton *>("btnAbout")));
    }
    setLanguage(1);
}

// Without "Transform" no path moves the selection: not the arrows, not the
// canvas, not the item window.
void tst_Z540::withoutTransformNothingMovesTheSelection()
{
    const auto logInAs = [this](const QString &name, const QString &type) {
        logIn(name, type);
        setLanguage(1);
    };
    writeRights(allFunctionsBut({ "Transform" }));
    logInAs("olga", "Operation-1");
    MkAbstractGraphicsItem *item = addItem(ShapeType::Rect);
    item->setSelected(true);
    const QPointF start = item->pos();
    QUndoStack *undo = editor()->document()->undoStack();
    const int commands = undo->count();

    for (const char *name : { "btnRight", "btnUp", "btnOrigin", "btnRotateLeft" }) {
        QVERIFY2(!child(name)->isEnabled(), name);
        child(name)->click();
    }
    QVERIFY(!child<QSpinBox>("spinBoxMove")->isEnabled());
    MkGraphicsResizeItem *frame = editor()->document()->scene()->getGraphicsResizeItem();
    const QPoint centre = canvas()->mapFromScene(frame->sceneBoundingRect().center());
    ViewportMouse(canvas()).drag(centre, centre + QPoint(60, 30));
    QCOMPARE(item->pos(), start);
    QCOMPARE(item->rotation(), 0.0);
    QCOMPARE(undo->count(), commands);

    // The administrator may: the same drag moves it.
    logInAs("admini", "Administrator");
    ViewportMouse(canvas()).drag(centre, centre + QPoint(60, 30));
    QVERIFY(item->pos() != start);

    // The item window shows position and size, unusable; fill stays.
    logInAs("olga", "Operation-1");
    child("btnEditor")->click();
    MkWidgetItemPropertyEditor *panel = editor()->propertyEditor();
    QVERIFY(panel->isVisible());
    QVERIFY(!panel->findChild<QWidget *>("rectWidget")->isEnabled());
    QVERIFY(panel->findChild<QWidget *>("fillWidget")->isEnabled());
    QVERIFY(MkScreenshot::save(panel, "z540-item-window-denied-transform"));
    panel->hide();
}

void tst_Z540::startMarkNeedsMarkAndProgramTrigger_data()
{
    QTest::addColumn<QStringList>("denied");
    QTest::addColumn<bool>("arms");
    QTest::newRow("both") << QStringList() << true;
    QTest::newRow("without Program Trigger") << QStringList{ "Program Trigger" } << false;
    QTest::newRow("without Mark") << QStringList{ "Mark" } << false;
}

// Start Mark arms triggers that mark for real: without both rights it
// stays off however it is pressed, and a trigger marks nothing.
void tst_Z540::startMarkNeedsMarkAndProgramTrigger()
{
    QFETCH(QStringList, denied);
    QFETCH(bool, arms);
    writeRights(allFunctionsBut(denied));
    logIn("olga", "Operation-1");
    addItem(ShapeType::Rect);
    child("btnMarking")->click();
    QAbstractButton *start = markButton("btnHandler");
    QCOMPARE(start->isEnabled(), arms);
    start->setChecked(true);
    markPage()->on_btnHandler_clicked(true);
    QCOMPARE(bench->device->isAutoTrigger(), arms);
    QCOMPARE(start->isChecked(), arms);
    bench->controller.setMarkDuration(5);
    emit bench->device->sigMarkState(MarkTrigger);
    if (arms) {
        QTRY_COMPARE_WITH_TIMEOUT(bench->device->markCount(), 1, MkMarkTestBench::WaitMs);
        // Armed, it does not outlast a login without the rights.
        writeRights({ "Mark" });
        logIn("olga", "Operation-1");
        QVERIFY(!start->isChecked());
        QVERIFY(!bench->device->isAutoTrigger());
        QTRY_VERIFY_WITH_TIMEOUT(bench->device->isIdle(), MkMarkTestBench::WaitMs);
        emit bench->device->sigMarkState(MarkTrigger);
        QTest::qWait(300);
        QCOMPARE(bench->device->markCount(), 1);
    } else {
        QTest::qWait(300);
        QCOMPARE(bench->controller.marksBegun(), 0);
        QCOMPARE(bench->device->markCount(), 0);
    }
}

void tst_Z540::aDeniedPenFieldSendsNoPenFrame_data()
{
    QTest::addColumn<bool>("given");
    QTest::newRow("Mark Power given") << true;
    QTest::newRow("Mark Power denied") << false;
}

// A pen field the login may not change writes nothing, so no pen frame
// reaches the controller and nothing is saved, whatever ends its edit.
void tst_Z540::aDeniedPenFieldSendsNoPenFrame()
{
    QFETCH(bool, given);
    writeRights(given ? MkPermissionTable::allFunctionIds() : allFunctionsBut({ "Mark Power" }));
    logIn("olga", "Operation-1");
    addItem(ShapeType::Rect)->setSelected(true);
    child("btnProperty")->click();
    auto *power = editor()->findChild<QSpinBox *>("dspLaserPower");
    QCOMPARE(power->isEnabled(), given);
    const MkPenParam &pen = (*MkSettingsManager::getInstance()->getPens())[1];
    const int before = pen.getLaserPower();
    QTest::qWait(100);
    bench->controller.clearRecords();
    power->setValue(before == 60 ? 61 : 60);
    emit power->editingFinished();
    if (given) {
        QVERIFY(QTest::qWaitFor([this]() { return bench->commands().contains("09"); }, MkMarkTestBench::WaitMs));
        QCOMPARE(pen.getLaserPower(), power->value());
    } else {
        QTest::qWait(300);
        QCOMPARE(bench->commands().count("09"), 0);
        QCOMPARE(pen.getLaserPower(), before);
    }
}

// A System file damaged while the program runs, first met by a login: that
// login gets the factory rights of its type, nothing of the account before.
void tst_Z540::aSystemFileDamagedBetweenLoginsCarriesNoRightsOver()
{
    logIn("admini", "Administrator");
    const QMap<QWidget *, QStringList> governed = governedControls();
    for (QWidget *control : governed.keys())
        QVERIFY2(!MkControlLock::isLocked(control), qPrintable(describe(control)));

    QFile damaged(MkSystemFile::path());
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("damaged");
    damaged.close();
    MkOperatorNotice::getInstance()->take();
    logIn("olga", "Operation-1");
    for (QWidget *control : governed.keys())
        QVERIFY2(MkControlLock::isLocked(control) && !control->isEnabled(), qPrintable(describe(control)));
    QVERIFY(QFile::exists(MkSystemFile::path() + ".bad"));
    QVERIFY(child<QLabel>("labelNotice")->isVisibleTo(window));
}

void tst_Z540::anEntryWithoutTheLoginsColumnDenies()
{
    writeRights(MkPermissionTable::allFunctionIds());
    QScopedPointer<QSettings> system(MkSystemFile::open());
    system->setValue("Open File", QVariantMap{ { "A", "1" }, { "C", "1" }, { "D", "1" } });
    system->sync();
    logIn("olga", "Operation-1");
    QVERIFY(!child("btnOpenFile")->isEnabled());
    QVERIFY(MkControlLock::isLocked(child("btnOpenFile")));
    QVERIFY(child("btnSaveFile")->isEnabled());
}

// One line Qt's INI reader cannot parse costs that line only: the accounts
// stay, the file is kept as Permission.ini.bad and not replaced, and the
// program starts at the login dialog with nobody logged in.
void tst_Z540::aDamagedAccountsFileKeepsItsAccountsAndAsksForALogin()
{
    delete window;
    window = nullptr;
    {
        QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
        accounts.setValue("AccountGroup/olga", "olga");
        accounts.setValue("olga/AccountName", "olga");
        accounts.setValue("olga/Passwd", MkPasswordDigest::digest("246810"));
        accounts.setValue("olga/AccountType", "Operation-1");
    }
    QFile file(MkAccountsFile::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray damaged = "[broken\n" + file.readAll();
    file.close();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
    file.close();
    writeRights({ "Open File" });
    MkOperatorNotice::getInstance()->take();

    QCOMPARE(MkAccountsFile::prepareStart(), MkAccountsFile::Damaged);
    QStringList listed;
    MkModalDriver driver;
    driver.onDialog([&listed](QWidget *dialog) {
        auto *combo = dialog->findChild<QComboBox *>("UserComBox");
        if (!qobject_cast<MkWidgetLogin *>(dialog) || !combo)
            return;
        for (int i = 0; i < combo->count(); ++i)
            listed << combo->itemText(i);
        MkScreenshot::save(dialog, "z540-login-damaged-accounts");
        dialog->close();
    });
    window = new Z540;
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(!listed.isEmpty(), MkMarkTestBench::WaitMs);
    listed.sort();
    QCOMPARE(listed, (QStringList{ "admini", "olga" }));

    QCOMPARE(child("btnLogin")->text(), QString::fromUtf8("登录"));
    QVERIFY(MkScreenshot::save(window, "z540-nobody-logged-in"));
    setLanguage(1);
    QCOMPARE(child("btnLogin")->text(), QStringLiteral("Log in"));
    for (QWidget *control : governedControls().keys())
        QVERIFY2(MkControlLock::isLocked(control), qPrintable(describe(control)));
    const auto bytes = [](const QString &path) {
        QFile read(path);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    };
    QCOMPARE(bytes(MkAccountsFile::filePath()), damaged);
    QCOMPARE(bytes(MkAccountsFile::filePath() + ".bad"), damaged);
    QVERIFY(child<QLabel>("labelNotice")->isVisibleTo(window));

    // Her password logs her in with her own rights.
    MkWidgetLogin login(window);
    connect(&login, &MkWidgetLogin::LockStatus, window, &Z540::on_Status);
    QVERIFY(login.login("olga", "246810"));
    QCOMPARE(child("btnLogin")->text(), QStringLiteral("olga"));
    QVERIFY(child("btnOpenFile")->isEnabled());
    QVERIFY(!child("btnSaveFile")->isEnabled());
    QCOMPARE(MkAccountsFile::accountNames().size(), 2);
}

void tst_Z540::reloadingKeepsOnePenSaveAPenChange()
{
    // Every login reloads the pages; a pen change still saves (and sends) once.
    for (int i = 0; i < 3; ++i)
        window->on_Status(false);
    // What the logins sent has reached the controller before the change.
    QVERIFY(bench->settle());
    (*MkSettingsManager::getInstance()->getPens())[1].setLaserPower(42);
    QVERIFY(QTest::qWaitFor([this]() { return bench->commands().contains("09"); }, MkMarkTestBench::WaitMs));
    QTest::qWait(200);
    QCOMPARE(bench->commands().count("09"), 1);
}

// Each account's settings file holds its own language: the one chosen on
// the System page is stored when the page is left, by Home or by a login,
// and the language box shows the language on screen after every switch.
void tst_Z540::eachAccountKeepsItsLanguage()
{
    {
        QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
        accounts.setValue("AccountGroup/op1", "op1");
        accounts.setValue("op1/AccountName", "op1");
        accounts.setValue("op1/AccountType", "Operation-1");
        accounts.setValue("op1/Passwd", MkPasswordDigest::digest("1111"));
    }
    const QString admini = MkFactoryDefaults::firstAccountName();
    const QString adminiPassword = MkFactoryDefaults::firstAccountPassword();
    auto *settings = child<QWidget>("widgetSetting");
    auto *language = settings->findChild<QComboBox *>("LanguageCombox");

    // The factory language is Chinese; admini chooses English and goes Home.
    child("btnSetings")->click();
    settings->findChild<QPushButton *>("btnAbout")->click();
    QCOMPARE(language->currentText(), QStringLiteral("中文"));
    language->setCurrentIndex(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QVERIFY(!window->hasTranslators());
    child("btnHome")->click();
    QVERIFY(fileSaysEnglish(admini));

    // op1 has chosen no language: Chinese, and the box says so.
    logInWithTheDialog("op1", "1111");
    QVERIFY(window->hasTranslators());
    QCOMPARE(language->currentText(), QStringLiteral("中文"));

    // op1 leaves the System page by a login: nothing of admini's goes into
    // op1's file, and admini finds English again.
    child("btnSetings")->click();
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentWidget(), settings);
    logInWithTheDialog(admini, adminiPassword);
    QVERIFY(!fileSaysEnglish("op1"));
    QVERIFY(!window->hasTranslators());
    QCOMPARE(language->currentText(), QStringLiteral("English"));

    // op1 chooses English too; leaving by the login stores it in op1's file.
    logInWithTheDialog("op1", "1111");
    QVERIFY(window->hasTranslators());
    language->setCurrentIndex(1);
    logInWithTheDialog(admini, adminiPassword);
    QVERIFY(fileSaysEnglish("op1"));
    logInWithTheDialog("op1", "1111");
    QVERIFY(!window->hasTranslators());
    QCOMPARE(language->currentText(), QStringLiteral("English"));
}

void tst_Z540::closePrompt_data()
{
    QTest::addColumn<bool>("ask");
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<QStringList>("boxes");
    const QStringList question{ ": save file" };
    QTest::newRow("asked, item") << true << false << true << question;
    QTest::newRow("asked, no item") << true << false << false << QStringList();
    QTest::newRow("not asked, untitled item") << false << false << true << question;
    QTest::newRow("not asked, named document") << false << true << true << QStringList();
}

void tst_Z540::closePrompt()
{
    QFETCH(bool, ask);
    QFETCH(bool, named);
    QFETCH(bool, withItem);
    QFETCH(QStringList, boxes);
    setLanguage(1);
    MkSettingsManager::getInstance()->getSystemParam()->setAskSaveOnClose(ask);
    if (withItem)
        editor()->document()->slotCreateShape(int(ShapeType::Rect));
    const QString path = bench->folder.filePath("job.sld");
    if (named) {
        saveAs(path);
        QVERIFY(QFile::remove(path));
    }
    MkModalDriver driver;
    driver.setAnswer(QStringLiteral("Not save"));
    driver.saveBoxesAs("z540-close-prompt");
    // Closed at once, or once the named document is written.
    window->close();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), MkMarkTestBench::WaitMs);
    QCOMPARE(driver.boxes(), boxes);
    if (!boxes.isEmpty())
        QCOMPARE(driver.lastButtons(), (QStringList{ "Save", "Not save", "Cancel" }));
    QVERIFY(!window->isVisible());
    // Unasked, the named document is saved as after a mark.
    QCOMPARE(QFile::exists(path), named);
}

// What closing shows while it saves the job fits every panel in both
// languages, and no key dismisses it: it goes once the save is over.
void tst_Z540::theClosingSaveFitsEveryPanelAndStaysUntilItIsOver()
{
    setLanguage(1);
    MkWidgetClosingSave progress;
    progress.setPercent(40);
    MK_VERIFY_LAYOUT(&progress, MkLayoutCheck::Dialog, "z540-closing-save");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    progress.show();
    QTest::keyClick(&progress, Qt::Key_Escape);
    QVERIFY(progress.isVisible());
    QCOMPARE(progress.findChild<QProgressBar *>("progressSaving")->text(), QStringLiteral("Saving the job: 40%"));
}

void tst_Z540::aFailedSaveAtClosingKeepsTheWindowAndTheDocument_data()
{
    QTest::addColumn<bool>("ask");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QStringList>("boxes");
    // Asked, Save goes to a folder that does not exist.
    QTest::newRow("asked, saved to a missing folder")
        << true << false << QStringList{ ": save file", "Save: The file was not saved" };
    // Unasked, the named document's folder is gone: the silent save fails aloud.
    QTest::newRow("unasked, its folder gone") << false << false << QStringList{ "Save: The file was not saved" };
    QTest::newRow("unasked, the disk full")
        << false << true
        << QStringList{ "Save: The file was not saved: writing failed: No space left on device." };
}

void tst_Z540::aFailedSaveAtClosingKeepsTheWindowAndTheDocument()
{
    QFETCH(bool, ask);
    QFETCH(bool, fullDisk);
    QFETCH(QStringList, boxes);
    setLanguage(1);
    MkSettingsManager::getInstance()->getSystemParam()->setAskSaveOnClose(ask);
    addItem(ShapeType::Rect);
    const QString folder = bench->folder.filePath("jobs");
    QVERIFY(QDir().mkpath(folder));
    if (!ask) {
        saveAs(folder + "/job.sld");
        addItem(ShapeType::Ellipse);
        if (!fullDisk)
            QVERIFY(QDir(folder).removeRecursively());
    }
    const QByteArray before = fileBytes(folder + "/job.sld");
    // Every write of the job's file fails as on a full disk.
    if (fullDisk)
        MkDocumentFile::setIo(mkFullDiskFor(QStringLiteral("job.sld")));
    const auto noIo = qScopeGuard([] { MkDocumentFile::setIo({}); });
    child("btnMarking")->click();
    MkFileDialogs::Choosers choosers;
    choosers.saveFile = [folder](QWidget *) { return folder + "/missing/job.sld"; };
    MkFileDialogs::install(choosers);
    MkModalDriver driver;
    driver.setAnswer(QStringLiteral("Save"));
    QVERIFY(!window->close());
    MkFileDialogs::install(MkFileDialogs::Choosers());
    // The reason on screen once the save has failed beside the screen.
    QTRY_COMPARE_WITH_TIMEOUT(driver.boxes().size(), boxes.size(), MkMarkTestBench::WaitMs);
    for (int i = 0; i < boxes.size(); ++i)
        QVERIFY2(driver.boxes().at(i).startsWith(boxes.at(i)), qPrintable(driver.boxes().at(i)));
    QTRY_VERIFY_WITH_TIMEOUT(!window->isClosing(), MkMarkTestBench::WaitMs);
    QVERIFY(window->isVisible());
    QVERIFY(!window->findChild<QDialog *>("MkWidgetClosingSave"));
    // The document is where it was: on the mark page, ready to mark; its
    // file as it was.
    QCOMPARE(markPage()->items().size(), ask ? 1 : 2);
    QVERIFY(markPage()->findChild<QAbstractButton *>("btnMark")->isEnabled());
    QCOMPARE(fileBytes(folder + "/job.sld"), before);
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
        saveAs(path);
        QVERIFY(QFile::remove(path));
    }
    addItem(ShapeType::Ellipse);
    child("btnMarking")->click();
    markPage()->findChild<QSpinBox *>("spinBoxAssistFocus")->setValue(37);
    const QString settings = MkSettingsManager::settingsFilePath();
    QFile::remove(settings);

    MkModalDriver driver;
    window->terminate();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), MkMarkTestBench::WaitMs);
    QCOMPARE(driver.boxes(), QStringList());
    QCOMPARE(QFile::exists(path), named);
    if (named) {
        MkShapeManager reopened;
        QVERIFY(readDocument(path, reopened));
        QCOMPARE(reopened.getShapeList().size(), 2);
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settings), MkMarkTestBench::WaitMs);
    MkSettingsManager::getInstance()->getFlyParam()->setAssistFocus(0);
    MkSettingsManager::getInstance()->load();
    QCOMPARE(MkSettingsManager::getInstance()->getFlyParam()->getAssistFocus(), 37);
}

// Without Save File no way out writes the document: the power button asks
// whether to give the changes up (or asks nothing when there are none), and
// a termination, which cannot ask, logs what it did not save.
void tst_Z540::withoutSaveFileClosingWritesNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("closes");
    const QStringList question{
        ": This account may not save the document: its changes will be lost. Close without saving?" };
    QTest::newRow("power button, changed, Don't save") << "power" << true << "Don't save" << question << true;
    QTest::newRow("power button, changed, Cancel") << "power" << true << "Cancel" << question << false;
    QTest::newRow("power button, nothing changed") << "power" << false << "" << QStringList() << true;
    QTest::newRow("termination, changed") << "terminate" << true << "" << QStringList() << true;
}

void tst_Z540::withoutSaveFileClosingWritesNothing()
{
    QFETCH(QString, way);
    QFETCH(bool, changed);
    QFETCH(QString, answer);
    QFETCH(QStringList, boxes);
    QFETCH(bool, closes);
    setLanguage(1);
    // The factory setting: a named document is saved unasked at closing.
    MkSettingsManager::getInstance()->getSystemParam()->setAskSaveOnClose(false);
    const QString path = bench->folder.filePath("job.sld");
    addItem(ShapeType::Rect);
    saveAs(path);
    const QByteArray before = fileBytes(path);
    QVERIFY(!before.isEmpty());
    logInWithoutSaveFile();
    if (changed)
        editor()->document()->slotCreateShape(int(ShapeType::Ellipse));
    QCOMPARE(editor()->hasUnsavedChanges(), changed);
    child("btnMarking")->click();

    MkModalDriver driver;
    driver.setAnswer(answer);
    driver.saveBoxesAs("z540-close-without-save-file");
    MkMessageLog log;
    if (way == "power")
        child("pushButton_5")->click();
    else
        window->terminate();
    QCOMPARE(driver.boxes(), boxes);
    if (!boxes.isEmpty())
        QCOMPARE(driver.lastButtons(), (QStringList{ "Don't save", "Cancel" }));
    QCOMPARE(window->isVisible(), !closes);
    QCOMPARE(fileBytes(path), before);
    if (way == "terminate") {
        QVERIFY2(log.all().filter("the document's changes are not saved").size() == 1,
                 qPrintable(log.all().join('\n')));
    }
    if (!closes)
        QCOMPARE(markPage()->items().size(), 2);
}

// As Save through the program's own file dialog: another job's file is
// replaced only when the operator says so (Cancel leaves both files as they
// were and the dialog open); the document's own file is saved over unasked.
void tst_Z540::savingNeverReplacesAnotherFileUnasked()
{
    setLanguage(1);
    const QString folder = MkProgramFolder::filePath("markfile");
    QVERIFY(QDir().mkpath(folder));
    const QString other = folder + "/job1.sld";
    const QString own = folder + "/job2.sld";
    addItem(ShapeType::Rect);
    saveAs(other);
    child("btnNewFile")->click();
    addItem(ShapeType::Ellipse);
    saveAs(own);
    addItem(ShapeType::Rect);
    const QByteArray otherBefore = fileBytes(other);
    const QByteArray ownBefore = fileBytes(own);
    QVERIFY(!otherBefore.isEmpty() && otherBefore != ownBefore);

    // The dialog lists the drives through the runner, not this machine's lsblk.
    MkRecordingCommandRunner commands;
    MkFileDialogs::Choosers choosers;
    choosers.saveAsFile = &MkWidgetFileManager::getSaveAsFileName;
    MkFileDialogs::install(choosers);
    MkModalDriver driver;
    bool acted = false;
    bool keptOpen = false;
    driver.onDialog([&](QWidget *modal) {
        auto *dialog = qobject_cast<MkWidgetFileManager *>(modal);
        if (!dialog || acted)
            return;
        acted = true;
        tapFile(dialog, "job1.sld");
        driver.setAnswer(QStringLiteral("Cancel"));
        dialog->findChild<QPushButton *>("btnOperate")->click();
        keptOpen = dialog->isVisible();
        QCOMPARE(fileBytes(other), otherBefore);
        QCOMPARE(fileBytes(own), ownBefore);
        driver.setAnswer(QStringLiteral("Replace"));
        dialog->findChild<QPushButton *>("btnOperate")->click();
    });
    child("btnAsSaveFile")->click();
    QVERIFY(acted);
    QVERIFY(keptOpen);
    const QString question = QStringLiteral("As Save File: job1.sld exists. Replace it?");
    QCOMPARE(driver.boxes(), (QStringList{ question, question }));
    QCOMPARE(editor()->currentFilePath(), other);
    QCOMPARE(fileBytes(other), documentStream());
    QCOMPARE(fileBytes(own), ownBefore);

    // job1.sld is the document's own file now: saved over unasked.
    addItem(ShapeType::Ellipse);
    driver.clear();
    acted = false;
    driver.onDialog([&](QWidget *modal) {
        auto *dialog = qobject_cast<MkWidgetFileManager *>(modal);
        if (!dialog || acted)
            return;
        acted = true;
        tapFile(dialog, "job1.sld");
        dialog->findChild<QPushButton *>("btnOperate")->click();
    });
    child("btnAsSaveFile")->click();
    MkFileDialogs::install(MkFileDialogs::Choosers());
    QVERIFY(acted);
    QCOMPARE(driver.boxes(), QStringList());
    QCOMPARE(fileBytes(other), documentStream());
}

// The System page's machine services (clock, network, touch calibration,
// service prompt) are a logged-in administrator's: for any other account,
// even one every function is granted to, and while nobody is logged in,
// they are greyed and do nothing, also when reached another way.
void tst_Z540::theSystemServicesAreForAnAdministrator_data()
{
    QTest::addColumn<QString>("login");
    QTest::newRow("administrator") << "administrator";
    QTest::newRow("operator with every function") << "operator";
    QTest::newRow("nobody logged in") << "nobody";
}

void tst_Z540::theSystemServicesAreForAnAdministrator()
{
    QFETCH(QString, login);
    setLanguage(1);
    if (login == "operator") {
        writeRights(MkPermissionTable::allFunctionIds());
        logIn("olga", "Operation-1");
    } else if (login == "nobody") {
        MkAccountsFile::withholdLogin();
        window->applyPermissions();
    }
    const bool administrator = login == "administrator";
    child("btnSetings")->click();
    auto *settings = child<MkWidgetSetting>("widgetSetting");
    settings->findChild<QPushButton *>("btnAbout")->click();
    auto *about = settings->findChild<MkWidgetAboutSet *>();
    QVERIFY(about && about->isVisible());
    if (login == "operator")
        MK_VERIFY_LAYOUT(window, MkLayoutCheck::Screen, "z540-system-services-denied");
    about->findChild<QDateTimeEdit *>("dateTimeEdit")->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));

    MkRecordingCommandRunner commands;
    MkModalDriver driver;
    int prompts = 0;
    driver.onDialog([&prompts](QWidget *dialog) {
        if (auto *prompt = qobject_cast<QInputDialog *>(dialog)) {
            ++prompts;
            prompt->reject();
        }
    });
    int networkDialogs = 0;
    const char *const services[] = { "btnModify", "btnTouch", "btnTestMode", "btnNetWorkMode" };
    for (const char *name : services) {
        auto *service = about->findChild<QPushButton *>(name);
        QCOMPARE(MkControlLock::isLocked(service), !administrator);
        QCOMPARE(service->isEnabled(), administrator);
        QCOMPARE(qobject_cast<MkDeniedLook *>(service->graphicsEffect()) != nullptr, !administrator);
        QTest::mouseClick(service, Qt::LeftButton);
        if (!administrator)
            QVERIFY(QMetaObject::invokeMethod(about, qPrintable(QStringLiteral("on_%1_clicked").arg(name))));
        QTest::qWait(50);
        if (auto *network = qobject_cast<MkWidgetNetworkSet *>(QApplication::activeModalWidget())) {
            ++networkDialogs;
            network->close();
        }
    }
    const QList<QStringList> ran = commands.argv();
    if (administrator) {
        QVERIFY(ran.contains(QStringList{ "date", "-s", "03/05/2024" }));
        QVERIFY(ran.contains(QStringList{ "hwclock", "-w" }));
        QVERIFY(ran.contains(QStringList{ "sh", "/usr/bin/xinput_calibrator_once.sh" }));
        QCOMPARE(driver.boxes(), QStringList{ "modify time: modify success" });
    } else {
        QCOMPARE(ran, QList<QStringList>());
        QCOMPARE(driver.boxes(), QStringList());
    }
    QCOMPARE(prompts, administrator ? 1 : 0);
    QCOMPARE(networkDialogs, administrator ? 1 : 0);
}

void tst_Z540::theHeadBarKeepsTheFileName()
{
    const QString path = bench->folder.filePath("job.sld");
    addItem(ShapeType::Rect);
    saveAs(path);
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
    // The bar of a running mark, waiting for the controller's mark done.
    QTest::newRow("marking running") << "marking" << "running";
    QTest::newRow("simulation") << "marking" << "btnSimulation";
    for (const char *name : { "btnAssemblyLine", "btnMark", "btnLaser", "btnLens", "btnIO", "btnNetwork",
                              "btnPermission", "btnAbout" })
        QTest::newRow(name) << "settings" << name;
    // The reason under the lens page's tests, the controller gone.
    QTest::newRow("btnLens refused") << "settings" << "btnLens refused";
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
        QTRY_VERIFY_WITH_TIMEOUT(!markPage()->findChild<QLabel *>("labelMarkStatus")->text().isEmpty(),
                                 MkMarkTestBench::WaitMs);
        bench->controller.close();
        QTRY_COMPARE_WITH_TIMEOUT(markPage()->findChild<QLabel *>("labelLink")->text(), QStringLiteral("Controller not connected"),
                                  MkMarkTestBench::WaitMs);
    } else if (button == "running") {
        bench->controller.setMarkDuration(60000);
        markButton("btnMark")->click();
        QTRY_COMPARE_WITH_TIMEOUT(markPage()->findChild<QProgressBar *>("progressMark")->text(),
                     QStringLiteral("Marking: waiting for the controller"), MkMarkTestBench::WaitMs);
    } else if (button == "btnLens refused") {
        root->findChild<QAbstractButton *>("btnLens")->click();
        bench->controller.close();
        QTRY_VERIFY_WITH_TIMEOUT(!bench->device->isLinkUp(), MkMarkTestBench::WaitMs);
        // On the smallest panel, scrolled down to the test buttons: the
        // reason shows in the room kept for it above them, and nothing moves.
        window->resize(800, 480);
        QScrollBar *scroll = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT([&]() {
            for (QScrollBar *bar : root->findChildren<QScrollBar *>()) {
                if (bar->orientation() == Qt::Vertical && bar->isVisible() && bar->maximum() > 0)
                    scroll = bar;
            }
            return scroll != nullptr;
        }(), MkMarkTestBench::WaitMs);
        const int bottom = scroll->maximum();
        scroll->setValue(bottom);
        QAbstractButton *laser = root->findChild<QAbstractButton *>("LaserTestBtn");
        const QPoint laserAt = laser->mapTo(window, QPoint());
        laser->click();
        auto *reason = root->findChild<QLabel *>("labelTestStatus");
        QVERIFY(!reason->text().isEmpty());
        QTest::qWait(50);
        QCOMPARE(scroll->maximum(), bottom);
        QCOMPARE(scroll->value(), bottom);
        QCOMPARE(laser->mapTo(window, QPoint()), laserAt);
        QCOMPARE(reason->visibleRegion().boundingRect(), reason->rect());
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
    if (button == "running") {
        markButton("btnMark")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!markPage()->isBusy(), MkMarkTestBench::WaitMs);
    }
}

// The left column's keys draw their picture in the top band of the
// button (its border image's top slice, tools/drawicons/drawicons.py) and
// their label in the rest, at every panel size.
void tst_Z540::theEditorsLabelsClearTheirPictures()
{
    const int pictureBand = 26;
    const auto restore = qScopeGuard([sheet = qApp->styleSheet()] { qApp->setStyleSheet(sheet); });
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
}

QTEST_MAIN(tst_Z540)
#include "tst_Z540.moc"
