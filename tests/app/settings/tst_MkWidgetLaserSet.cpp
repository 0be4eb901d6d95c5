/*
 * Drives the laser settings page through the shared page fixture and the fake controller. It
 * checks the form as built, what Load shows, and what save stores and sends. Most tests first give
 * the laser record known values with setLaser and mark the store saved with markSaved, then call
 * Load, so that bench->saved() tells whether the save wrote anything. readBack reloads the record
 * from storage, which separates a value that was written from one only held in memory. Texts are
 * checked in English, under a marking translator, and under the Chinese translation, which the
 * test that installs it removes again.
 */
#include "MkMarkingTranslator.h"
#include "MkModalDriver.h"
#include "MkScreenshot.h"
#include "MkSettingsPageFixture.h"
#include "MkWidgetIOSet.h"
#include "MkWidgetLaserSet.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolTip>
#include <QTranslator>
#include <QtTest>

// The laser page against the fake controller: a save goes out exactly when
// the laser-source fields changed, and leaves the IO page's fields alone.
class tst_MkWidgetLaserSet : public QObject, MkSettingsPageFixture<MkWidgetLaserSet>
{
    Q_OBJECT

private slots:
    // Every test gets a fresh page, and a failed start stops the test before any child is looked
    // up.
    void init() { QVERIFY(startPage()); }
    void cleanup() { stopPage(); }

    void formAsBuilt()
    {
        const auto *tabs = child<QTabWidget>("tabWidget");
        // The page opens on tab 2, and the loop expects that tab to be the only one of the five
        // that is enabled.
        QCOMPARE(tabs->currentIndex(), 2);
        for (int type = 0; type < 5; ++type)
            QCOMPARE(tabs->isTabEnabled(type), type == 2);
        // The label texts are expected exactly as the form spells them, Signel and Trun included.
        QCOMPARE(child<QLabel>("label_5")->text(), QStringLiteral("Turn On Signel Time(us)"));
        QCOMPARE(child<QLabel>("label_9")->text(), QStringLiteral("MO Signal Trun On Time(us)"));
        QCOMPARE(child("TrunOnMOEdit")->inputMethodHints(), Qt::ImhDigitsOnly);

        // The UV reverse option is a radio button that a click turns off again.
        child<QTabWidget>("tabWidget")->setTabEnabled(4, true);
        // Clicking an exclusive radio button that is already checked normally leaves it checked,
        // so the second check shows that the page itself unchecks it.
        auto *reverse = child<QRadioButton>("RevePluWidRadio_2");
        reverse->click();
        QVERIFY(reverse->isChecked());
        reverse->click();
        QVERIFY(!reverse->isChecked());

        page->save();
        QVERIFY2(!bench->saved(), "no save before the first Load");
    }

    void loadThenSaveStoresNothing()
    {
        // Open time 150, close time 300 and leaky dispose on, all set for type 2, the type whose
        // tab the page shows.
        setLaser([](MkLaserParam &p) {
            p.setOpenTime(2, 150);
            p.setCloseTime(2, 300);
            p.setLeakyDispose(2, true);
        });
        // From here on, bench->saved() reports only writes made after this point.
        QVERIFY(bench->markSaved());
        page->Load();
        QCOMPARE(child("TrunOnMOEdit")->text(), QStringLiteral("150"));
        QCOMPARE(child("TrunOffMOEdit")->text(), QStringLiteral("300"));
        QVERIFY(child<QRadioButton>("LeakyDisRadio_1")->isChecked());
        // The page is shown before the screenshot so the image holds the laid-out page.
        page->show();
        QVERIFY(MkScreenshot::save(page, QStringLiteral("settings-laser")));
        // A Load followed by a save with nothing edited must not write.
        page->save();
        QVERIFY(!bench->saved());
    }

    void anEditReachesTheRecordAndTheWire_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("openTime");
        QTest::addColumn<int>("closeTime");
        // The first row keeps close time 300. The two rows on the turn-off field both expect 0
        // stored, for an empty text and for 2.5, which is not a whole number, while the open time
        // stays 150.
        QTest::newRow("fiber turn-on time") << "TrunOnMOEdit" << "1234" << 1234 << 300;
        QTest::newRow("emptied turn-off time") << "TrunOffMOEdit" << "" << 150 << 0;
        QTest::newRow("a decimal point in a whole number") << "TrunOffMOEdit" << "2.5" << 150 << 0;
    }

    void anEditReachesTheRecordAndTheWire()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, openTime);
        QFETCH(int, closeTime);
        setLaser([](MkLaserParam &p) {
            p.setOpenTime(2, 150);
            p.setCloseTime(2, 300);
        });
        QVERIFY(bench->markSaved());
        page->Load();
        // The field name comes from the data row, so one body checks either edit.
        child(field.toLatin1().constData())->setText(text);
        page->save();
        QVERIFY(bench->saved());
        QCOMPARE(laser()->getOpenTime(2), openTime);
        QCOMPARE(laser()->getCloseTime(2), closeTime);
        // The save is also expected to send command 06 to the fake controller.
        QVERIFY(bench->marking.commands().contains(QStringLiteral("06")));
        // Overwriting the open time in memory and then reading back from storage shows that the
        // edited value was written and not only held.
        setLaser([](MkLaserParam &p) { p.setOpenTime(2, 0); });
        QVERIFY(MkSettingsPageBench::readBack());
        QCOMPARE(laser()->getOpenTime(2), openTime);
    }

    // A frequency with a fraction shows rounded under the 0-decimal range,
    // and the first save stores the rounded value.
    void aFractionIsRoundedAndStored()
    {
        setLaser([](MkLaserParam &p) { p.setPulseFreq(2.6f); });
        QVERIFY(bench->markSaved());
        page->Load();
        // 2.6 under a range with 0 decimals shows as 3. A save with no edit then stores 3.0, so
        // the first save counts the rounding as a change.
        QCOMPARE(child("PluseFreqEdit")->text(), QStringLiteral("3"));
        page->save();
        QVERIFY(bench->saved());
        QCOMPARE(laser()->getPulseFreq(), 3.0f);
    }

    // A value outside the range of Range.xml cannot be stored: a keystroke
    // beyond the top is refused with the range shown, a value below the
    // bottom is refused when the page is left, the stored value stays and
    // shows again, and the operator is told with the range.
    void anEntryOutsideItsRangeIsRefused()
    {
        // Range entry openTimeFiber: min 100, max 60000, 0 decimals.
        QVERIFY(bench->setRange(QStringLiteral("openTimeFiber"), "100", "60000", "0"));
        setLaser([](MkLaserParam &p) { p.setOpenTime(2, 150); });
        QVERIFY(bench->markSaved());
        page->Load();
        page->show();
        QLineEdit *turnOn = child("TrunOnMOEdit");
        QCOMPARE(turnOn->placeholderText(), QStringLiteral("100 ~ 60000"));
        turnOn->clear();
        // Typing 99999 stops at 9999. The fifth 9 would go past 60000, so that keystroke is
        // refused and the range is shown as a tooltip, while 9999 stays because it is inside the
        // range.
        QTest::keyClicks(turnOn, QStringLiteral("99999"));
        QCOMPARE(turnOn->text(), QStringLiteral("9999"));
        QCOMPARE(QToolTip::text(), QStringLiteral("100 ~ 60000"));

        turnOn->clear();
        // 50 is accepted while typing; the save below is where it is refused.
        QTest::keyClicks(turnOn, QStringLiteral("50"));
        QCOMPARE(turnOn->text(), QStringLiteral("50"));
        {
            // The driver records the message boxes that save opens and saves them as screenshots
            // under this name.
            MkModalDriver driver;
            driver.saveBoxesAs(QStringLiteral("settings-range-refused"));
            page->save();
            QCOMPARE(driver.boxes(),
                     QStringList({"Not saved: These values are outside their range and were not "
                                  "saved:\nFiber - MO Signal Trun On Time(us): 50 (allowed 100 to 60000)"}));
        }
        QVERIFY(!bench->saved());
        // The stored 150 stays, and the edit shows it again after the refusal.
        QCOMPARE(laser()->getOpenTime(2), 150);
        QCOMPARE(turnOn->text(), QStringLiteral("150"));

        // The same in Chinese, the page at the panel's smallest size.
        Q_INIT_RESOURCE(z540_zh);
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/Translation/z540_zh.qm")));
        QCoreApplication::installTranslator(&chinese);
        // Flushing the posted language change lets the page retranslate before the screenshot.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        page->resize(800, 480);
        // The edit is cleared so the screenshot shows the placeholder range in Chinese.
        turnOn->clear();
        QVERIFY(MkScreenshot::save(page, QStringLiteral("settings-laser-800x480-zh")));
        QTest::keyClicks(turnOn, QStringLiteral("50"));
        {
            MkModalDriver driver;
            driver.saveBoxesAs(QStringLiteral("settings-range-refused-zh"));
            page->save();
            // Only the count is checked here, since the box text is now in Chinese.
            QCOMPARE(driver.boxes().size(), 1);
        }
        // Removed and flushed so that later tests read the English texts again.
        QCoreApplication::removeTranslator(&chinese);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        page->resize(800, 480);
        turnOn->clear();
        QVERIFY(MkScreenshot::save(page, QStringLiteral("settings-laser-800x480")));
    }

    void aTypeOutsideTheTabsIsStoredAsFiber()
    {
        // Type 7 has no tab. The page falls back to tab 2, and the save stores type 2, which also
        // counts as a change.
        setLaser([](MkLaserParam &p) { p.setLaserType(7); });
        QVERIFY(bench->markSaved());
        page->Load();
        QCOMPARE(child<QTabWidget>("tabWidget")->currentIndex(), 2);
        page->save();
        QVERIFY(bench->saved());
        QCOMPARE(laser()->getLaserType(), 2);
    }

    // Each page starts its save from the live record: the IO page's edit
    // and this page's edit both stay.
    void ioAndLaserEditsBothSurvive()
    {
        // A separate IO page works on the same settings record as the fixture's laser page.
        MkWidgetIOSet io;
        io.Load();
        page->Load();
        io.findChild<QRadioButton *>(QStringLiteral("HighLevelRadio"))->setChecked(true);
        io.findChild<QLineEdit *>(QStringLiteral("PluseWidEdit"))->setText(QStringLiteral("42"));
        // The IO page saves first, and the laser save that follows must keep the high level and
        // the pulse width 42 that the IO page stored.
        io.save();
        child("TrunOnMOEdit")->setText(QStringLiteral("777"));
        page->save();
        QVERIFY(bench->saved());
        QVERIFY(laser()->isOutputHighLevel());
        QCOMPARE(laser()->getEndPulseWidth(), 42);
        QCOMPARE(laser()->getOpenTime(2), 777);
        // Read back from storage, the values of both pages are still there.
        QVERIFY(MkSettingsPageBench::readBack());
        QVERIFY(laser()->isOutputHighLevel());
        QCOMPARE(laser()->getOpenTime(2), 777);
    }

    void textsFollowTheLanguage()
    {
        // While the marker lives, translated texts come back wrapped in angle brackets, which
        // shows that each checked text passes through translation.
        MkMarkingTranslator marker("MkWidgetLaserSet");
        QCOMPARE(child<QTabWidget>("tabWidget")->tabText(2), QStringLiteral("<Fiber>"));
        QCOMPARE(child<QGroupBox>("DoorOnOffBox_3")->title(), QStringLiteral("<Door On-Off>"));
        QCOMPARE(child<QLabel>("label_10")->text(), QStringLiteral("<MO Signal Trun Off Time(us)>"));
    }
};

QTEST_MAIN(tst_MkWidgetLaserSet)
#include "tst_MkWidgetLaserSet.moc"
