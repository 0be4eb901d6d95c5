/*
 * Tests the assembly-line settings page through MkSettingsPageFixture, which supplies the bench,
 * the page, child lookups, and setFly and fly for the live fly record. init starts the page with
 * startPage and cleanup stops it. Tests set ranges on the bench and fields of the fly record, then
 * Load, edit widgets and save. They check the record, the bench's saved flag, the commands sent
 * for marking and what a marking translator does to texts. The last test runs the mark-set page
 * against the same record to show how saves of the two pages combine.
 */
#include "MkMarkingTranslator.h"
#include "MkScreenshot.h"
#include "MkSettingsPageFixture.h"
#include "MkWidgetAssemblyLineSet.h"
#include "MkWidgetMarkSet.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QValidator>
#include <QtTest>

#include <cmath>

// The assembly-line page: what a save stores and sends, the encoder's pulse
// distance, and the direction and trigger space it shares with the mark page.
class tst_MkWidgetAssemblyLineSet : public QObject, MkSettingsPageFixture<MkWidgetAssemblyLineSet>
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(startPage()); }
    void cleanup() { stopPage(); }

    // Expected values match π × diameter / pulses rounded to the given decimals: 50 and 1000 give
    // 0.15708, so 0 at 0 decimals, 0.157 at 3 and 0.1571 at 4; 1 and 6.28318 give about 0.5000004,
    // which becomes 1. An empty input gives -1.
    void pulseDistance_data()
    {
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("pulses");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("distance");
        QTest::newRow("0 decimals") << "50" << "1000" << 0 << 0.0;
        QTest::newRow("3 decimals") << "50" << "1000" << 3 << 0.157;
        QTest::newRow("4 decimals, half up") << "50" << "1000" << 4 << 0.1571;
        QTest::newRow("a half goes up") << "1" << "6.28318" << 0 << 1.0;
        QTest::newRow("empty diameter") << "" << "1000" << 3 << -1.0;
        QTest::newRow("empty pulses") << "50" << "" << 3 << -1.0;
    }

    void pulseDistance()
    {
        QFETCH(QString, diameter);
        QFETCH(QString, pulses);
        QFETCH(int, decimals);
        QFETCH(double, distance);
        QCOMPARE(MkWidgetAssemblyLineSet::calcPulseDistance(diameter, pulses, decimals), distance);
        // Zero pulses give infinity, not -1.
        QVERIFY(std::isinf(MkWidgetAssemblyLineSet::calcPulseDistance(QStringLiteral("50"), QStringLiteral("0"), 3)));
    }

    // "Start" writes only a finite distance not below 0; the field is
    // stored at the next save.
    void startWritesOnlyARealDistance_data()
    {
        // Empty or zero pulses give no finite distance, so the speed field keeps the typed "9".
        QTest::addColumn<QString>("pulses");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a distance") << "1000" << "0.157";
        QTest::newRow("empty pulses") << "" << "9";
        QTest::newRow("no pulses") << "0" << "9";
    }

    void startWritesOnlyARealDistance()
    {
        QFETCH(QString, pulses);
        QFETCH(QString, shown);
        // Both ranges use 3 decimals, which is why the loaded speed reads "9.000".
        QVERIFY(bench->setRange(QStringLiteral("encoderPulse"), QStringLiteral("0"), QStringLiteral("10000"),
                                QStringLiteral("3")));
        QVERIFY(bench->setRange(QStringLiteral("encoderSpeed"), QStringLiteral("0"), QStringLiteral("1000"),
                                QStringLiteral("3")));
        setFly([](MkFlyParam &p) { p.setEncoderSpeed(9); });
        page->Load();
        child("EncodeDiaEdit")->setText(QStringLiteral("50"));
        child("PlusePerEdit")->setText(pulses);
        QCOMPARE(child("EncodeSpeedEdit")->text(), QStringLiteral("9.000"));
        // Typing "9" makes an untouched field read "9" after Start instead of "9.000".
        child("EncodeSpeedEdit")->setText(QStringLiteral("9"));
        child<QPushButton>("StartBtn")->click();
        QCOMPARE(child("EncodeSpeedEdit")->text(), shown);
        // Start changes only the field; the record keeps 9 until save.
        QCOMPARE(fly()->getEncoderSpeed(), 9.0f);
        page->save();
        QVERIFY(std::isfinite(fly()->getEncoderSpeed()));
        // After save the record holds the field's value: 0.157 for a real distance, 9 otherwise.
        QCOMPARE(fly()->getEncoderSpeed(), shown.toFloat());
    }

    void loadThenSaveStoresNothing_data()
    {
        // One row for each trigger mode from 0 to 3, with the radio that shows it.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("radio");
        QTest::newRow("NPN") << 0 << "NPNTriggerRatio";
        QTest::newRow("differential") << 1 << "DiffTriRatio";
        QTest::newRow("distance") << 2 << "DistanTriRatio";
        QTest::newRow("program") << 3 << "ProgramTriRatio";
    }

    void loadThenSaveStoresNothing()
    {
        QFETCH(int, mode);
        QFETCH(QString, radio);
        setFly([&](MkFlyParam &p) {
            p.setTriggerMode(mode);
            p.setRightToLeft(true);
            p.setEncoderDiameter(50);
            p.setFixedLineSpeed(true);
        });
        // Clearing the saved state before Load means any write by the save below is seen.
        QVERIFY(bench->markSaved());
        page->Load();
        // With fixed line speed on, the encoder box is unchecked, the fixed-speed box checked and
        // the trigger-mechanism box disabled.
        QVERIFY(child<QRadioButton>(radio.toLatin1().constData())->isChecked());
        QVERIFY(child<QRadioButton>("RightToLeft")->isChecked());
        QVERIFY(!child<QGroupBox>("EncodeBox")->isChecked());
        QVERIFY(child<QGroupBox>("FixedLineSpeedBox")->isChecked());
        QVERIFY(!child<QGroupBox>("TrigMechBox")->isEnabled());
        page->save();
        // A save straight after Load, with no edits, writes nothing.
        QVERIFY(!bench->saved());
        if (mode == 0) {
            page->show();
            QVERIFY(MkScreenshot::save(page, QStringLiteral("settings-assembly-line")));
            child<QTabWidget>("tabWidget")->setCurrentIndex(1);
            QVERIFY(MkScreenshot::save(page, QStringLiteral("settings-assembly-line-encoder")));
        }
    }

    void aModeOutsideTheRadiosIsKept()
    {
        // Mode 9 matches no radio, so none is checked, and save keeps 9 instead of replacing it
        // with a radio's mode.
        setFly([](MkFlyParam &p) { p.setTriggerMode(9); });
        page->Load();
        for (const char *name : {"NPNTriggerRatio", "DiffTriRatio", "DistanTriRatio", "ProgramTriRatio"})
            QVERIFY(!child<QRadioButton>(name)->isChecked());
        page->save();
        QCOMPARE(fly()->getTriggerMode(), 9);
    }

    void oneEditReachesTheRecordAndTheWire()
    {
        setFly([](MkFlyParam &p) { p.setBufferCount(10); });
        QVERIFY(bench->markSaved());
        page->Load();
        // A negative buffer count is accepted. Save writes it, sets the trigger-test flag and
        // sends a command containing "04". readBack then restores -120 after the live value was
        // overwritten with 0, which shows the value reached the file.
        child("BufferSizeEdit")->setText(QStringLiteral("-120"));
        child<QCheckBox>("btnTest")->setChecked(true);
        page->save();
        QVERIFY(bench->saved());
        QCOMPARE(fly()->getBufferCount(), -120.0f);
        QVERIFY(fly()->isTriggerTest());
        QVERIFY(bench->marking.commands().contains(QStringLiteral("04")));
        setFly([](MkFlyParam &p) { p.setBufferCount(0); });
        QVERIFY(MkSettingsPageBench::readBack());
        QCOMPARE(fly()->getBufferCount(), -120.0f);
    }

    // The trigger distance shows the decimals of its own range but takes the
    // limits of the pulse length.
    void triggerDistanceField()
    {
        // The field shows two decimals from the triggerDistance range, 12.50, but its validator
        // takes pulseLen's 0 to 20, so 200 is Invalid even though it lies inside 0 to 100.
        QVERIFY(bench->setRange(QStringLiteral("triggerDistance"), QStringLiteral("0"), QStringLiteral("100"),
                                QStringLiteral("2")));
        QVERIFY(bench->setRange(QStringLiteral("pulseLen"), QStringLiteral("0"), QStringLiteral("20"),
                                QStringLiteral("0")));
        setFly([](MkFlyParam &p) { p.setTriggerDistance(12.5f); });
        page->Load();
        QCOMPARE(child("DistanceTriEdit")->text(), QStringLiteral("12.50"));
        QString text = QStringLiteral("200");
        int pos = 0;
        QCOMPARE(child("DistanceTriEdit")->validator()->validate(text, pos), QValidator::Invalid);
    }

    void encoderAndFixedSpeedAreExclusive()
    {
        setFly([](MkFlyParam &p) { p.setFixedLineSpeed(false); });
        page->Load();
        page->show();
        auto *encode = child<QGroupBox>("EncodeBox");
        auto *fixed = child<QGroupBox>("FixedLineSpeedBox");
        QVERIFY(encode->isChecked() && !fixed->isChecked());
        // With the encoder on, the line-speed field is disabled.
        QVERIFY(!child("AssLineSpeedEdit")->isEnabled());
        fixed->setChecked(true);
        // QGroupBox::setChecked does not emit clicked, so the signal is emitted by hand for the
        // page to react to it.
        emit fixed->clicked(true);
        QVERIFY(!encode->isChecked());
        QVERIFY(!child("EncodeDiaEdit")->isEnabled());
        page->save();
        QVERIFY(fly()->isFixedLineSpeed());
        encode->setChecked(true);
        emit encode->clicked(true);
        QVERIFY(!fixed->isChecked());
        page->save();
        QVERIFY(!fly()->isFixedLineSpeed());
    }

    void photoelectricTextFollowsItsState()
    {
        setFly([](MkFlyParam &p) { p.setPhotoelectricDynamic(true); });
        page->Load();
        auto *photo = child<QCheckBox>("btnPhotoelectric");
        QCOMPARE(photo->text(), QStringLiteral("dynamic photoelectric trigger"));
        // Each click swaps the text between dynamic and static; under the translator the texts
        // come back in angle brackets, with source spellings as they stand.
        photo->click();
        QCOMPARE(photo->text(), QStringLiteral("static photoelectric trigger"));
        photo->click();
        MkMarkingTranslator marker("MkWidgetAssemblyLineSet");
        QCOMPARE(photo->text(), QStringLiteral("<dynamic photoelectric trigger>"));
        QCOMPARE(child<QGroupBox>("MinTrigSpaceBox")->title(), QStringLiteral("<Min  Trigger Space>"));
        QCOMPARE(child<QRadioButton>("DiffTriRatio")->text(), QStringLiteral("<Diffirent Trigger>"));
    }

    // Both pages start their save from the live record: the page saved last
    // decides the shared fields, and each keeps the fields only it owns.
    void theLastSavedPageDecidesTheSharedFields()
    {
        // The mark page works on the same live fly record as this page.
        MkWidgetMarkSet mark;
        setFly([](MkFlyParam &p) {
            p.setRightToLeft(false);
            p.setTriggerIntervalSpace(10);
        });
        page->Load();
        mark.Load();
        mark.findChild<QRadioButton *>(QStringLiteral("RightToLeftRatio"))->setChecked(true);
        mark.findChild<QLineEdit *>(QStringLiteral("time"))->setText(QStringLiteral("500"));
        mark.save();
        QVERIFY(fly()->isRightToLeft());
        child("MinSpaceEdit")->setText(QStringLiteral("7"));
        // This page writes the direction it loaded (left to right) over the mark page's choice,
        // but keeps the mark page's recycle time of 500 and adds its own minimum interval of 7.
        page->save();
        QVERIFY(!fly()->isRightToLeft());
        QCOMPARE(fly()->getRecycleTime(), 500);
        QCOMPARE(fly()->getMinInterval(), 7.0f);

        child("MinTrigDistanceEdit")->setText(QStringLiteral("33"));
        page->save();
        // Saved last, the mark page writes its loaded interval space of 10 over the 33 typed here
        // and restores right to left, while the minimum interval of 7, which only this page owns,
        // stays.
        mark.save();
        QCOMPARE(fly()->getTriggerIntervalSpace(), 10.0f);
        QVERIFY(fly()->isRightToLeft());
        QCOMPARE(fly()->getMinInterval(), 7.0f);
    }
};

QTEST_MAIN(tst_MkWidgetAssemblyLineSet)
#include "tst_MkWidgetAssemblyLineSet.moc"
