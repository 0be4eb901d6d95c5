/*
 * Checks the pen form against the settings store that a fresh MkSettingsPageBench provides for
 * each test. init starts the bench before it builds and shows the form, and cleanup deletes the
 * form before the bench. Spin boxes are found by object name, and an edit is finished by pressing
 * Return on the focused box. connectSaves hooks every pen's sigPenChanged to a save of the store,
 * so the bench can report whether a save happened. Tests that connect saves do so only after
 * changing pens directly, so those changes are not counted as edits.
 */
#include "MkMarkingTranslator.h"
#include "MkPenParamWidget.h"
#include "MkScreenshot.h"
#include "MkSettingsPageBench.h"
#include "MkSlotNameGuard.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

// The pen form on the live pen map: what it shows, and that each finished
// edit reaches the pen, the controller and the settings file.
class tst_MkPenParamWidget : public QObject
{
    Q_OBJECT

private:
    MkSettingsPageBench *bench = nullptr;
    MkPenParamWidget *form = nullptr;

    // findChild returns null when no spin box has that name, and the tests dereference the result
    // directly.
    QSpinBox *spin(const char *name) const { return form->findChild<QSpinBox *>(QLatin1String(name)); }
    // The reference points into the live pen map, so a write through it changes the very pen the
    // form edits.
    static MkPenParam &pen(int number) { return MkSettingsManager::getInstance()->getPens()->at(number); }

    // The editor's part: every pen saves the store when it changes.
    void connectSaves()
    {
        for (auto &entry : *MkSettingsManager::getInstance()->getPens())
            connect(&entry.second, &MkPenParam::sigPenChanged, this,
                    [] { MkSettingsManager::getInstance()->save(); });
    }

    void finishEditing(QSpinBox *box)
    {
        // A spin box emits editingFinished on Return, so the box is given focus first to make it
        // the editor that receives the key.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    }

private slots:
    void init()
    {
        bench = new MkSettingsPageBench;
        QVERIFY(bench->start());
        // The guard lives only while the form is being constructed.
        MkSlotNameGuard slotNames;
        form = new MkPenParamWidget;
        form->show();
        // Waiting until the window is active lets later focus changes and key clicks reach the
        // boxes.
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

    void cleanup()
    {
        delete form;
        form = nullptr;
        delete bench;
        bench = nullptr;
    }

    void aNewFormEditsPenOne()
    {
        // A freshly built form shows pen 1 from the bench's store.
        QCOMPARE(spin("dspLaserPower")->value(), 1);
        QCOMPARE(spin("dspRunSpeed")->value(), 200);
        QCOMPARE(spin("dspOpenDelay")->value(), 0);
        QCOMPARE(spin("dspMinJumpDelay")->maximum(), 5000);
        connectSaves();
        spin("dspOpenDelay")->setValue(35);
        finishEditing(spin("dspOpenDelay"));
        QCOMPARE(pen(1).getOpenDelay(), 35);
        QVERIFY(bench->saved());
    }

    void everyFinishedEditWritesTheLivePenAndSaves()
    {
        pen(5).setCornerDelay(20);
        pen(5).setLaserPower(0);
        connectSaves();
        form->loadPen(5);
        QTest::qWait(50);
        // The 50 ms wait gives a save triggered by loading the chance to show up before the check.
        QVERIFY2(!bench->saved(), "loading a pen writes nothing");
        QCOMPARE(spin("dspCornerDelay")->value(), 20);
        // A stored value outside the range shows clamped; the pen keeps it.
        QCOMPARE(spin("dspLaserPower")->value(), 1);
        QCOMPARE(pen(5).getLaserPower(), 0);
        QVERIFY(MkScreenshot::save(form, QStringLiteral("pen-form")));

        // Return without a change still writes and saves once.
        form->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        finishEditing(spin("dspCornerDelay"));
        QCOMPARE(pen(5).getCornerDelay(), 20);
        QVERIFY(bench->saved());
        QCOMPARE(bench->saveCount(), 1);
        QVERIFY(MkScreenshot::save(form, QStringLiteral("pen-form-tab-2")));

        // The next edit goes out with the pen frame and into the file.
        QVERIFY(bench->markSaved());
        spin("dspMaxJumpDelay")->setValue(321);
        finishEditing(spin("dspMaxJumpDelay"));
        QVERIFY(bench->saved());
        // The frame sent must equal what a new MkSendPenParam packs from the pens as they stand
        // now.
        QCOMPARE(bench->lastPenFrame(), MkSendPenParam().getPackage());
        {
            // The blocker keeps this zeroing from saving, so readBack restoring 321 proves the
            // edited value reached the file.
            const QSignalBlocker quiet(&pen(5));
            pen(5).setMaxJumpDelay(0);
        }
        QVERIFY(MkSettingsPageBench::readBack());
        QCOMPARE(pen(5).getMaxJumpDelay(), 321);
        // Pens 4 and 6 still agreeing shows that the edit touched only pen 5.
        QCOMPARE(pen(4).getMaxJumpDelay(), pen(6).getMaxJumpDelay());

        // The check box writes its new state; the corner delay stays editable.
        connectSaves();
        QVERIFY(bench->markSaved());
        form->loadPen(5);
        const bool before = pen(5).isChangeCornerDelay();
        form->findChild<QCheckBox *>(QStringLiteral("cbCornerDelay"))->click();
        QCOMPARE(pen(5).isChangeCornerDelay(), !before);
        QVERIFY(spin("dspCornerDelay")->isEnabled());
        QVERIFY(bench->saved());

        form->resetTab();
        QCOMPARE(form->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->currentIndex(), 0);
    }

    void rangesAreCutToWholeNumbers()
    {
        // A range of 0.9 to 99.7 becomes 0 to 99, so both ends are truncated rather than rounded.
        QVERIFY(bench->setRange(QStringLiteral("LaserPower"), QStringLiteral("0.9"), QStringLiteral("99.7"),
                                QStringLiteral("1")));
        form->setRange();
        QCOMPARE(spin("dspLaserPower")->minimum(), 0);
        QCOMPARE(spin("dspLaserPower")->maximum(), 99);
    }

    void aMissingPenChangesNothing()
    {
        form->loadPen(3);
        const int shown = spin("dspRunSpeed")->value();
        // Once pen 7 is erased, loading it only warns and the form keeps showing pen 3; finishing
        // an edit then warns again and saves nothing.
        MkSettingsManager::getInstance()->getPens()->erase(7);
        connectSaves();
        QTest::ignoreMessage(QtWarningMsg, "no pen 7 in the pen map");
        form->loadPen(7);
        QCOMPARE(spin("dspRunSpeed")->value(), shown);
        QTest::ignoreMessage(QtWarningMsg, "no pen 7 in the pen map");
        finishEditing(spin("dspRunSpeed"));
        QVERIFY(!bench->saved());
    }

    void textsFollowTheLanguage()
    {
        // While the translator lives, the form's texts appear wrapped in angle brackets, as the
        // comparisons expect.
        MkMarkingTranslator marker("MkPenParamWidget");
        const auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("<1>"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("<2>"));
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("label_13"))->text(), QStringLiteral("<MinJumpDelay(us)>"));
        QCOMPARE(form->findChild<QCheckBox *>(QStringLiteral("cbCornerDelay"))->text(), QStringLiteral("<enable>"));
    }
};

QTEST_MAIN(tst_MkPenParamWidget)
#include "tst_MkPenParamWidget.moc"
