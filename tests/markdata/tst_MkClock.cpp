/*
 * Checks that MkClock reports the system time until setNow fixes a moment, and that a null
 * QDateTime releases it.
 */
#include "MkClock.h"

#include <QScopeGuard>
#include <QtTest>

class tst_MkClock : public QObject
{
    Q_OBJECT
private slots:
    void followsTheSystemClockUntilFixed()
    {
        QVERIFY(!MkClock::isFixed());
        QVERIFY(qAbs(MkClock::now().secsTo(QDateTime::currentDateTime())) <= 1);
    }

    void aFixedMomentHoldsUntilReleased()
    {
        const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 30));
        MkClock::setNow(moment);
        // The guard releases the clock even when a comparison fails and returns early, so later
        // tests see the system time.
        const auto restore = qScopeGuard([] { MkClock::setNow(QDateTime()); });
        QCOMPARE(MkClock::now(), moment);
        QCOMPARE(MkClock::today(), QDate(2024, 2, 29));
        MkClock::setNow(QDateTime());
        QVERIFY(!MkClock::isFixed());
    }
};

QTEST_GUILESS_MAIN(tst_MkClock)
#include "tst_MkClock.moc"
