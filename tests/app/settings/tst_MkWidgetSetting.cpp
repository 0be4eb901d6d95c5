/*
 * Qt Test suite for the settings container. It checks the form's button-to-page layout, scroll
 * reset, which page switches save, red-test stopping, login handling, explicit saves, teardown and
 * retranslation. init builds a fresh bench and container before every test function and cleanup
 * deletes both afterwards, so no widget state carries between tests. Tests find widgets by object
 * name through the child helper and call loadPages first where page content matters. The bench's
 * markSaved/saved pair shows whether one particular step saved anything.
 */
#include "MkFindChild.h"
#include "MkMarkingTranslator.h"
#include "MkParamRangeManager.h"
#include "MkScreenshot.h"
#include "MkSettingsPageBench.h"
#include "MkSlotNameGuard.h"
#include "MkWidgetAboutSet.h"
#include "MkWidgetAssemblyLineSet.h"
#include "MkWidgetIOSet.h"
#include "MkWidgetLaserSet.h"
#include "MkWidgetLensSet.h"
#include "MkWidgetMarkSet.h"
#include "MkWidgetPermissionSet.h"
#include "MkWidgetSetting.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>

// The settings container: the page left saves, the lens page's red test
// stops on the way to another page, and the managers outlive it.
class tst_MkWidgetSetting : public QObject
{
    Q_OBJECT

private:
    // Created in init and deleted in cleanup after the container, the reverse of creation order.
    MkSettingsPageBench *bench = nullptr;
    MkWidgetSetting *container = nullptr;

    // Looks up a named descendant of the container, cast to T, which defaults to QWidget.
    template <typename T = QWidget>
    T *child(const char *name) const { return mkFindChild<T>(container, name); }
    QStackedWidget *stack() const { return child<QStackedWidget>("stackedWidget"); }
    static MkFlyParam *fly() { return MkSettingsManager::getInstance()->getFlyParam(); }

    // Loads every page as the main window does.
    void loadPages()
    {
        container->findChild<MkWidgetAssemblyLineSet *>()->Load();
        container->findChild<MkWidgetMarkSet *>()->Load();
        container->findChild<MkWidgetLaserSet *>()->Load();
        container->findChild<MkWidgetLensSet *>()->Load();
        container->findChild<MkWidgetIOSet *>()->Load();
        container->findChild<MkWidgetAboutSet *>()->Load();
    }

private slots:
    void init()
    {
        bench = new MkSettingsPageBench;
        // If start fails, QVERIFY returns before the container exists; cleanup's delete then works
        // on a null pointer and does nothing.
        QVERIFY(bench->start());
        // The guard is scoped so that it lasts only through the container's construction and ends
        // with init.
        MkSlotNameGuard slotNames;
        container = new MkWidgetSetting;
        // A fixed size keeps the screenshots taken in formAsBuilt comparable between runs.
        container->resize(1024, 640);
    }

    void cleanup()
    {
        delete container;
        container = nullptr;
        delete bench;
        bench = nullptr;
    }

    void formAsBuilt()
    {
        const char *const buttons[] = {"btnAssemblyLine", "btnMark", "btnLaser", "btnLens",
                                       "btnIO", "btnNetwork", "btnPermission", "btnAbout"};
        const char *const pages[] = {"AssemblyLinePage", "MarkPage", "LaserPage", "LensPage",
                                     "IOPage", "NetworkPage", "PermissionPage", "AboutPage"};
        const auto *group = child<QButtonGroup>("buttonGroup");
        // Button id i must match stack page i. Buttons 0, 5 and 6 (assembly line, network,
        // permission) start hidden before any login.
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(group->id(child<QPushButton>(buttons[i])), i);
            QCOMPARE(stack()->widget(i)->objectName(), QString::fromLatin1(pages[i]));
            QCOMPARE(child<QPushButton>(buttons[i])->isHidden(), i == 0 || i == 5 || i == 6);
        }
        QCOMPARE(qobject_cast<MkWidgetPermissionSet *>(stack()->widget(6)) != nullptr, true);
        // The stack opens on index 1, the mark page, yet no button in the group is checked.
        QCOMPARE(stack()->currentIndex(), 1);
        QVERIFY(!group->checkedButton());
        loadPages();
        container->show();
        QVERIFY(MkScreenshot::save(container, QStringLiteral("settings-container")));
        // The About button leads to the page the screenshot calls system.
        child<QPushButton>("btnAbout")->click();
        QVERIFY(MkScreenshot::save(container, QStringLiteral("settings-container-system")));
    }

    // A page opens at its top, whatever the page before was scrolled to;
    // so does the page shown again when the settings come back.
    void aPageOpensAtItsTop()
    {
        loadPages();
        // The low height makes the page taller than the viewport, so the scroll area has range to
        // test.
        container->resize(800, 300);
        container->show();
        QScrollBar *scroll = child<QScrollArea>("pageScroll")->verticalScrollBar();
        // Layout finishes after show, so this waits until the scroll bar has a range.
        QTRY_VERIFY_WITH_TIMEOUT(scroll->maximum() > 0, MkMarkTestBench::WaitMs);
        scroll->setValue(scroll->maximum());
        child<QPushButton>("btnLaser")->click();
        // The reset is checked right after the click, with no wait, so it must happen
        // synchronously.
        QCOMPARE(scroll->value(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(scroll->maximum() > 0, MkMarkTestBench::WaitMs);
        scroll->setValue(scroll->maximum());
        // A hide and show cycle, like leaving and returning to the settings, must also bring the
        // current page back to its top.
        container->hide();
        container->show();
        QCOMPARE(scroll->value(), 0);
    }

    // Each switch saves the page left (or nothing) and stops the red test
    // unless it goes to the lens page.
    void switchingSavesThePageLeft_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("redTestRuns");
        // Only the final press is measured. For example, in lens to laser the lens click first
        // saves the edited mark page, but markSaved runs after that, so the lens-to-laser step
        // itself must save nothing.
        QTest::newRow("mark, edited, to laser") << QStringList{"btnLaser"} << true << false;
        QTest::newRow("the shown page again") << QStringList{"btnMark"} << false << true;
        QTest::newRow("lens to laser") << QStringList{"btnLens", "btnLaser"} << false << false;
        QTest::newRow("laser to lens") << QStringList{"btnLaser", "btnLens"} << false << true;
        QTest::newRow("IO to system") << QStringList{"btnIO", "btnAbout"} << true << false;
    }

    void switchingSavesThePageLeft()
    {
        QFETCH(QStringList, presses);
        QFETCH(bool, saved);
        QFETCH(bool, redTestRuns);
        loadPages();
        container->show();
        // An edit on the Mark page, shown first.
        container->findChild<MkWidgetMarkSet *>()->findChild<QLineEdit *>(QStringLiteral("time"))->setText("777");
        // The red test shown as running, without the light itself.
        auto *redTest = container->findChild<MkWidgetLensSet *>()->findChild<QPushButton *>(QStringLiteral("RedTestBtn"));
        // The last press is split off so the red test can be set running and the bench marked just
        // before it.
        const QString last = presses.takeLast();
        for (const QString &press : presses)
            child<QPushButton>(press.toLatin1().constData())->click();
        {
            // Blocking signals checks the button without any connected slot running, so no light
            // is switched on.
            const QSignalBlocker quiet(redTest);
            redTest->setChecked(true);
        }
        // Runs after the earlier presses, so saved() reports only on the final click.
        QVERIFY(bench->markSaved());
        child<QPushButton>(last.toLatin1().constData())->click();
        QCOMPARE(bench->saved(), saved);
        QCOMPARE(redTest->isChecked(), redTestRuns);
        // Unchecked with signals blocked so that no slot runs while the test tears down.
        const QSignalBlocker quiet(redTest);
        redTest->setChecked(false);
    }

    // A login reaches the column: the users page's button shows to
    // administrators only, and a page the login may not use is left for the
    // first one it may use, without saving what it shows.
    void applyingALogin()
    {
        loadPages();
        container->show();
        auto *users = child<QPushButton>("btnPermission");
        // Before any login the users button stays hidden.
        QVERIFY(!users->isVisible());
        container->applyLogin(true);
        QVERIFY(users->isVisible());
        users->click();
        QCOMPARE(stack()->currentIndex(), int(MkWidgetSetting::PermissionPage));

        container->findChild<MkWidgetMarkSet *>()->findChild<QLineEdit *>(QStringLiteral("time"))->setText("777");
        // Disabling the mark button makes that page unusable, so the non-administrator login must
        // move elsewhere. It lands on laser, index 2, since assembly line is hidden.
        child<QPushButton>("btnMark")->setEnabled(false);
        QVERIFY(bench->markSaved());
        container->applyLogin(false);
        QVERIFY(!users->isVisible());
        QCOMPARE(stack()->currentIndex(), int(MkWidgetSetting::LaserPage));
        QVERIFY(child<QPushButton>("btnLaser")->isChecked());
        container->savePage(MkWidgetSetting::MarkPage);
        stack()->setCurrentIndex(MkWidgetSetting::MarkPage);
        child<QPushButton>("btnAbout")->click();
        // After the calls above, a click away from the mark page must still report no save.
        QVERIFY(!bench->saved());
    }

    void saveCurrentPage_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("saved");
        // Only the IO page saves through saveCurrentPage; network and permission save nothing.
        QTest::newRow("IO") << 4 << true;
        QTest::newRow("network") << 5 << false;
        QTest::newRow("permission") << 6 << false;
    }

    void saveCurrentPage()
    {
        QFETCH(int, index);
        QFETCH(bool, saved);
        loadPages();
        // 99 lies outside the stack's eight pages and must save nothing.
        container->savePage(99);
        QVERIFY(!bench->saved());
        stack()->setCurrentIndex(index);
        QVERIFY(bench->markSaved());
        container->saveCurrentPage();
        QCOMPARE(bench->saved(), saved);
    }

    void destructionLeavesTheManagers()
    {
        MkSettingsManager *settings = MkSettingsManager::getInstance();
        MkParamRangeManager *ranges = MkParamRangeManager::getInstance();
        // The pen count is recorded so the check below shows destruction leaves the shared pen
        // list unchanged.
        const int pens = int(settings->getPens()->size());
        delete container;
        // Nulled so cleanup's delete does nothing afterwards.
        container = nullptr;
        QCOMPARE(MkSettingsManager::getInstance(), settings);
        QCOMPARE(MkParamRangeManager::getInstance(), ranges);
        QCOMPARE(int(settings->getPens()->size()), pens);
    }

    void textsFollowTheLanguage()
    {
        // With the marking translator installed, the expected texts are source strings wrapped in
        // angle brackets, showing they were retranslated.
        MkMarkingTranslator marker("MkWidgetSetting");
        QCOMPARE(child<QPushButton>("btnAbout")->text(), QStringLiteral("<System>"));
        QCOMPARE(container->windowTitle(), QStringLiteral("<MkWidgetSetting>"));
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(tst_MkWidgetSetting)
#include "tst_MkWidgetSetting.moc"
