#include "MkWidgetStartup.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

// The start-up splash and its progress text.
class tst_MkWidgetStartup : public QObject
{
    Q_OBJECT

private slots:
    void pushShowsTheTextAndLetsEventsThrough()
    {
        MkWidgetStartup *splash = MkWidgetStartup::getInstance();
        QCOMPARE(splash->size(), QSize(800, 480));
        QCOMPARE(splash->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);

        bool delivered = false;
        QTimer::singleShot(0, [&delivered] { delivered = true; });
        emit splash->push(QStringLiteral("init..."));
        QVERIFY(delivered);
        QCOMPARE(splash->findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("init..."));
        QVERIFY(!splash->isVisible());

        emit splash->push(QString());
        QCOMPARE(splash->text(), QString());
    }

    void aReleasedSplashComesBackFresh()
    {
        emit MkWidgetStartup::getInstance()->push(QStringLiteral("init Z540..."));
        MkWidgetStartup::release();
        MkWidgetStartup *splash = MkWidgetStartup::getInstance();
        QCOMPARE(splash->text(), QStringLiteral("TextLabel"));
        QVERIFY(!splash->isVisible());
        MkWidgetStartup::release();
    }
};

QTEST_MAIN(tst_MkWidgetStartup)
#include "tst_MkWidgetStartup.moc"
