/*
 * Checks the start-up splash singleton: getInstance hands out one shared frameless 800x480 splash,
 * its push signal sets the text of the child label named "label", and release drops it so the next
 * getInstance builds a new one. Loading the param range writes its step onto a live splash, and
 * none of these steps shows the splash.
 */
#include "MkParamRangeManager.h"
#include "MkProgramFolder.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkWidgetStartup.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The start-up splash and its progress text.
class tst_MkWidgetStartup : public QObject
{
    Q_OBJECT

private slots:
    void pushShowsTheTextAndLetsEventsThrough()
    {
        MkSlotNameGuard slotNames;
        MkWidgetStartup *splash = MkWidgetStartup::getInstance();
        QCOMPARE(splash->size(), QSize(800, 480));
        QCOMPARE(splash->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);

        bool delivered = false;
        // A zero-delay timer runs only when events are processed, so delivered turning true proves
        // that push spun the event loop before returning.
        QTimer::singleShot(0, [&delivered] { delivered = true; });
        emit splash->push(QStringLiteral("init..."));
        QVERIFY(delivered);
        QCOMPARE(splash->findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("init..."));
        QVERIFY(!splash->isVisible());

        // An empty push is passed through, clearing the text rather than being ignored.
        emit splash->push(QString());
        QCOMPARE(splash->text(), QString());
    }

    // Start-up's progress shows on the splash while it lives.
    void theSplashShowsStartUpProgress()
    {
        QTemporaryDir folder;
        MkProgramFolder::setPath(folder.path());
        // Released first so this test starts from a new splash, whatever the previous test pushed.
        MkWidgetStartup::release();
        MkWidgetStartup *splash = MkWidgetStartup::getInstance();
        MkParamRangeManager::getInstance()->load();
        QCOMPARE(splash->text(), QStringLiteral("load param range"));
        QVERIFY(!splash->isVisible());
        QVERIFY(MkScreenshot::save(splash, QStringLiteral("startup")));
        MK_VERIFY_LAYOUT(splash, MkLayoutCheck::Dialog, "startup");

        MkWidgetStartup::release();
        MkParamRangeManager::getInstance()->load(); // no splash, no report
    }

    void aReleasedSplashComesBackFresh()
    {
        emit MkWidgetStartup::getInstance()->push(QStringLiteral("init Z540..."));
        MkWidgetStartup::release();
        MkWidgetStartup *splash = MkWidgetStartup::getInstance();
        // The label's initial text: nothing of the released splash's last push carries over.
        QCOMPARE(splash->text(), QStringLiteral("TextLabel"));
        QVERIFY(!splash->isVisible());
        MkWidgetStartup::release();
    }
};

QTEST_MAIN(tst_MkWidgetStartup)
#include "tst_MkWidgetStartup.moc"
