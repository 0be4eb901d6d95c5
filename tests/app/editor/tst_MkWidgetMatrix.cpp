/*
 * Tests the array-copy dialog MkWidgetMatrix by finding its spin boxes and buttons by object name.
 * The tests check its frameless 310 by 134 form, its default counts and spacings, the ranges of
 * its boxes, and that each getter returns its box's value after the box clamps it. A third test
 * runs the dialog modally twice to check that OK accepts and Cancel rejects.
 */
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkWidgetMatrix.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

// The array-copy dialog: its frameless form, defaults and the spin boxes'
// own ranges, and what the getters hand the array action.
class tst_MkWidgetMatrix : public QObject
{
    Q_OBJECT

private slots:
    void formDefaultsAndRanges()
    {
        MkSlotNameGuard slotNames;
        MkWidgetMatrix dialog;
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog.size(), QSize(310, 134));
        // The defaults: two copies each way, 10 apart.
        QCOMPARE(dialog.getHN(), 2);
        QCOMPARE(dialog.getVN(), 2);
        QCOMPARE(dialog.getHS(), 10.0);
        QCOMPARE(dialog.getVS(), 10.0);
        auto *hn = dialog.findChild<QSpinBox *>("spinBoxHN");
        auto *hs = dialog.findChild<QDoubleSpinBox *>("doubleSpinBoxHS");
        QCOMPARE(hn->maximum(), 99);
        QCOMPARE(hn->minimum(), 0);
        QCOMPARE(hs->maximum(), 99.99);
        QCOMPARE(hs->decimals(), 2);
        QVERIFY(MkScreenshot::save(&dialog, QStringLiteral("editor-array-dialog")));
        MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Dialog, "editor-array-dialog");
    }

    void gettersFollowTheFields()
    {
        MkWidgetMatrix dialog;
        dialog.findChild<QSpinBox *>("spinBoxHN")->setValue(3);
        // 0 is within the boxes' range (minimum 0), so a count of zero is kept.
        dialog.findChild<QSpinBox *>("spinBoxVN")->setValue(0);
        dialog.findChild<QDoubleSpinBox *>("doubleSpinBoxHS")->setValue(2.5);
        dialog.findChild<QDoubleSpinBox *>("doubleSpinBoxVS")->setValue(120);
        QCOMPARE(dialog.getHN(), 3);
        QCOMPARE(dialog.getVN(), 0);
        QCOMPARE(dialog.getHS(), 2.5);
        // 120 is above the box's maximum, so the getter returns the clamped 99.99.
        QCOMPARE(dialog.getVS(), 99.99);
    }

    void okAcceptsAndCancelRejects()
    {
        MkWidgetMatrix dialog;
        // Queued before exec, so the click happens inside the dialog's own event loop; the same
        // dialog is then run a second time for Cancel.
        QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton *>("btnOk")->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton *>("btnCancel")->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(tst_MkWidgetMatrix)
#include "tst_MkWidgetMatrix.moc"
