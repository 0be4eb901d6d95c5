/*
 * Drives the mark settings page through its fixture. Each test writes fly parameters with setFly
 * and has the bench mark them as saved. It then calls Load to fill the widgets, edits some of them
 * and calls save. Finally it checks what reached the stored parameters, the marking commands and
 * any message box. init starts a fresh page before each test and cleanup stops it, so no widget
 * state carries from one test to the next. Screenshots of both tabs and a run under a marking
 * translator cover the visible texts.
 */
#include "MkMarkingTranslator.h"
#include "MkModalDriver.h"
#include "MkScreenshot.h"
#include "MkSettingsPageFixture.h"
#include "MkWidgetMarkSet.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

// The mark page: repeat marking, and the direction and trigger space it
// shares with the assembly-line page.
class tst_MkWidgetMarkSet : public QObject, MkSettingsPageFixture<MkWidgetMarkSet>
{
    Q_OBJECT

private slots:
    // startPage must succeed before any test touches page or bench; QVERIFY ends the test at once
    // otherwise.
    void init() { QVERIFY(startPage()); }
    void cleanup() { stopPage(); }

    void loadThenSaveStoresNothing()
    {
        // Saving before any Load must write nothing, so a page that never showed the stored values
        // cannot overwrite them.
        page->save();
        QVERIFY2(!bench->saved(), "no save before the first Load");
        setFly([](MkFlyParam &p) {
            p.setRecycleMark(true);
            p.setRecycleTime(1500);
            p.setTriggerIntervalSpace(25);
            p.setTriggerDelaySpace(3);
        });
        // markSaved must succeed before Load reads the values just set back into the widgets.
        QVERIFY(bench->markSaved());
        page->Load();
        QVERIFY(child<QRadioButton>("btnRecycle")->isChecked());
        QCOMPARE(child("time")->text(), QStringLiteral("1500"));
        QCOMPARE(child("MTSEdit")->text(), QStringLiteral("25"));
        // Only the repeat time and the interval reach their fields: TrigDaleyEdit stays empty
        // although a delay of 3 was set, and PluseDisEdit does as well.
        QVERIFY(child("TrigDaleyEdit")->text().isEmpty());
        QVERIFY(child("PluseDisEdit")->text().isEmpty());
        // Load leaves the fly parameter box disabled, which is why theDirectionIsStoredWhenLeft
        // enables it by hand before clicking inside it.
        QVERIFY(!child<QGroupBox>("FlyParaBox")->isEnabled());
        page->show();
        QVERIFY(MkScreenshot::save(page, QStringLiteral("settings-mark")));
        // Index 1 is the fly_mark tab, as textsFollowTheLanguage shows.
        child<QTabWidget>("tabWidget")->setCurrentIndex(1);
        QVERIFY(MkScreenshot::save(page, QStringLiteral("settings-mark-fly")));
        page->save();
        // Nothing was edited between Load and this save, so nothing is stored.
        QVERIFY(!bench->saved());
    }

    void theRepeatTimeIsStored_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::newRow("a number") << "500" << 500;
        // Text that is not a whole number, such as "12a", is stored as 0.
        QTest::newRow("not a whole number") << "12a" << 0;
    }

    void theRepeatTimeIsStored()
    {
        QFETCH(QString, text);
        QFETCH(int, stored);
        setFly([](MkFlyParam &p) {
            p.setRecycleTime(100);
            p.setBufferCount(7);
            p.setTriggerDelaySpace(3);
        });
        QVERIFY(bench->markSaved());
        page->Load();
        child("time")->setText(text);
        // Typing 9 into TrigDaleyEdit must not reach the stored delay, which stays 3 below.
        child("TrigDaleyEdit")->setText(QStringLiteral("9"));
        page->save();
        QVERIFY(bench->saved());
        QCOMPARE(fly()->getRecycleTime(), stored);
        QCOMPARE(fly()->getBufferCount(), 7.0f);
        QCOMPARE(fly()->getTriggerDelaySpace(), 3.0f);
        // The save also issues marking commands, and "04" must be among those recorded.
        QVERIFY(bench->marking.commands().contains(QStringLiteral("04")));
        // The in-memory time is overwritten first, so readBack can only restore the saved value if
        // save really wrote it to storage.
        setFly([](MkFlyParam &p) { p.setRecycleTime(1); });
        QVERIFY(MkSettingsPageBench::readBack());
        QCOMPARE(fly()->getRecycleTime(), stored);
    }

    // The time between repeats is never negative: a minus cannot be typed,
    // and a negative time that reaches the field is not stored.
    void theRepeatTimeIsNeverNegative()
    {
        setFly([](MkFlyParam &p) { p.setRecycleTime(100); });
        page->Load();
        QLineEdit *time = child("time");
        time->clear();
        // keyClicks goes through the field's input rules, which drop the minus and leave "5".
        QTest::keyClicks(time, QStringLiteral("-5"));
        QCOMPARE(time->text(), QStringLiteral("5"));
        // setText bypasses those rules, so save meets "-5" and must refuse it.
        time->setText(QStringLiteral("-5"));
        MkModalDriver driver;
        page->save();
        // There is exactly one box, naming the field, the value and the range 0 to 2147483647, the
        // largest int.
        QCOMPARE(driver.boxes().size(), 1);
        QVERIFY2(driver.boxes().first().contains(QStringLiteral("time(ms): -5 (allowed 0 to 2147483647)")),
                 qPrintable(driver.boxes().first()));
        QCOMPARE(fly()->getRecycleTime(), 100);
        // The refused text is replaced in the field by the stored 100.
        QCOMPARE(time->text(), QStringLiteral("100"));
    }

    void theDirectionIsStoredWhenLeft()
    {
        page->Load();
        QVERIFY(child<QRadioButton>("LeftToRightRatio")->isChecked());
        // This is enabled by hand because Load leaves the box disabled.
        child<QGroupBox>("FlyParaBox")->setEnabled(true);
        child<QRadioButton>("RightToLeftRatio")->click();
        // The click changes only the widget; the parameter follows on save.
        QVERIFY(!fly()->isRightToLeft());
        page->save();
        QVERIFY(fly()->isRightToLeft());
    }

    void textsFollowTheLanguage()
    {
        QCOMPARE(child<QTabWidget>("tabWidget")->tabText(0), QStringLiteral("static_mark"));
        QCOMPARE(child<QTabWidget>("tabWidget")->tabText(1), QStringLiteral("fly_mark"));
        // While marker lives, every translated text comes back wrapped in angle brackets, which
        // shows which texts go through translation.
        MkMarkingTranslator marker("MkWidgetMarkSet");
        QCOMPARE(child<QTabWidget>("tabWidget")->tabText(1), QStringLiteral("<fly_mark>"));
        QCOMPARE(child<QRadioButton>("btnRecycle")->text(), QStringLiteral("<recycle mark>"));
    }
};

QTEST_MAIN(tst_MkWidgetMarkSet)
#include "tst_MkWidgetMarkSet.moc"
