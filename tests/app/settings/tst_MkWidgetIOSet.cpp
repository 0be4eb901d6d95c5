/*
 * Tests the IO settings page through MkSettingsPageFixture, which supplies the bench, the page,
 * child lookups and access to the live laser and fly records. init starts a fresh page and cleanup
 * stops it. Tests set record fields, Load, edit and save, then check both records, the bench's
 * saved flag, the commands sent and, through readBack, the file. Unlike the other pages, a save
 * after Load writes even when nothing changed.
 */
#include "MkMarkingTranslator.h"
#include "MkScreenshot.h"
#include "MkSettingsPageFixture.h"
#include "MkWidgetIOSet.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QValidator>
#include <QtTest>

// The IO page saves every time it is left; what it stores of the laser and
// fly records, and what it corrects.
class tst_MkWidgetIOSet : public QObject, MkSettingsPageFixture<MkWidgetIOSet>
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(startPage()); }
    void cleanup() { stopPage(); }

    void everyLeaveSaves()
    {
        // A save before the first Load writes nothing; after Load the battery option is hidden and
        // a save writes without any edit.
        page->save();
        QVERIFY2(!bench->saved(), "no save before the first Load");
        page->Load();
        QVERIFY(child<QRadioButton>("btnBattery")->isHidden());
        page->show();
        QVERIFY(MkScreenshot::save(page, QStringLiteral("settings-io")));
        page->save();
        QVERIFY(bench->saved());

        // One edit reaches the record and the file.
        QVERIFY(bench->markSaved());
        child<QRadioButton>("HighLevelRadio")->setChecked(true);
        child<QCheckBox>("cbEnableBeep")->setChecked(true);
        child<QSpinBox>("spinBoxBeepTime")->setValue(250);
        // The edits reach the laser record and a command containing "07" is sent; readBack
        // restores 250 after the live value was set to 1, which shows the value reached the file.
        page->save();
        QVERIFY(bench->saved());
        QVERIFY(laser()->isOutputHighLevel());
        QVERIFY(laser()->isBeepEnabled());
        QCOMPARE(laser()->getBeepTime(), 250);
        QVERIFY(bench->marking.commands().contains(QStringLiteral("07")));
        setLaser([](MkLaserParam &p) { p.setBeepTime(1); });
        QVERIFY(MkSettingsPageBench::readBack());
        QCOMPARE(laser()->getBeepTime(), 250);
    }

    void previewSpeedBelowItsRangeBecomesTheMinimum_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Empty, below-range and too-large values become 200 on save, while 1200 is kept; 5001 can
        // be typed, being no longer than the top of the range.
        QTest::newRow("empty") << "" << "200";
        QTest::newRow("below") << "150" << "200";
        QTest::newRow("inside") << "1200" << "1200";
        QTest::newRow("above, as many digits as the top") << "5001" << "200";
    }

    void previewSpeedBelowItsRangeBecomesTheMinimum()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        page->Load();
        child("lineEdit")->setText(typed);
        page->save();
        QCOMPARE(child("lineEdit")->text(), shown);
        // The record takes the corrected value, not the typed one.
        QCOMPARE(fly()->getRedRunSpeed(), shown.toInt());
    }

    void aboveTheRangeCannotBeTyped()
    {
        page->Load();
        QString text = QStringLiteral("50000");
        int pos = 0;
        // Values that cannot be typed at all are rejected outright by the validators: 50000 for
        // the preview speed and 1000 for the pulse width.
        QCOMPARE(child("lineEdit")->validator()->validate(text, pos), QValidator::Invalid);
        text = QStringLiteral("1000");
        QCOMPARE(child("PluseWidEdit")->validator()->validate(text, pos), QValidator::Invalid);
    }

    void buttonsFollowTheRecord_data()
    {
        // Edge 1 checks rising and 2 falling; 0 and 3 check neither, and 3 is saved as 0. Red type
        // 0 checks redRb and any other value checks redRb2, saved as 1. A beep time of 20000 is
        // saved as 9999 and 0 as 1.
        QTest::addColumn<int>("edge");
        QTest::addColumn<bool>("rising");
        QTest::addColumn<bool>("falling");
        QTest::addColumn<int>("savedEdge");
        QTest::addColumn<int>("redType");
        QTest::addColumn<int>("savedRedType");
        QTest::addColumn<int>("beepTime");
        QTest::addColumn<int>("savedBeepTime");
        QTest::newRow("rising, outline") << 1 << true << false << 1 << 0 << 0 << 5 << 5;
        QTest::newRow("falling, rectangle") << 2 << false << true << 2 << 1 << 1 << 9999 << 9999;
        QTest::newRow("no edge, other red type") << 0 << false << false << 0 << 5 << 1 << 0 << 1;
        QTest::newRow("both edges") << 3 << false << false << 0 << 0 << 0 << 20000 << 9999;
    }

    void buttonsFollowTheRecord()
    {
        QFETCH(int, edge);
        QFETCH(bool, rising);
        QFETCH(bool, falling);
        QFETCH(int, savedEdge);
        QFETCH(int, redType);
        QFETCH(int, savedRedType);
        QFETCH(int, beepTime);
        QFETCH(int, savedBeepTime);
        setLaser([&](MkLaserParam &p) {
            p.setTriggerEdge(edge);
            p.setBeepTime(beepTime);
        });
        setFly([&](MkFlyParam &p) { p.setRedType(redType); });
        page->Load();
        QCOMPARE(child<QRadioButton>("rbRising")->isChecked(), rising);
        QCOMPARE(child<QRadioButton>("rbFalling")->isChecked(), falling);
        QCOMPARE(child<QRadioButton>("redRb")->isChecked(), redType == 0);
        QCOMPARE(child<QRadioButton>("redRb2")->isChecked(), redType != 0);
        page->save();
        QCOMPARE(laser()->getTriggerEdge(), savedEdge);
        QCOMPARE(fly()->getRedType(), savedRedType);
        QCOMPARE(laser()->getBeepTime(), savedBeepTime);
    }

    // The hidden battery option keeps its flag through Load and save.
    void theBatteryFlagSurvives()
    {
        setFly([](MkFlyParam &p) {
            // The battery flag and red type 0 check btnBattery and redRb together; the flag then
            // survives two Load and save rounds.
            p.setBatteryEnabled(true);
            p.setRedType(0);
        });
        page->Load();
        QVERIFY(child<QRadioButton>("btnBattery")->isChecked());
        QVERIFY(child<QRadioButton>("redRb")->isChecked());
        page->save();
        QVERIFY(fly()->isBatteryEnabled());
        page->Load();
        page->save();
        QVERIFY(fly()->isBatteryEnabled());
    }

    void textsFollowTheLanguage()
    {
        // Under the marking translator texts come back in angle brackets, with source spellings as
        // they stand.
        MkMarkingTranslator marker("MkWidgetIOSet");
        QCOMPARE(child<QRadioButton>("redRb2")->text(), QStringLiteral("<Rectange>"));
        QCOMPARE(child<QLabel>("label_2")->text(), QStringLiteral("<Pluse Width(us)>"));
    }
};

QTEST_MAIN(tst_MkWidgetIOSet)
#include "tst_MkWidgetIOSet.moc"
