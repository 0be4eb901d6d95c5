/*
 * Tests MkShiftsSource, which gives the name of the shift in force at the current time of day from
 * a table of shift start times. Each lookup goes through nameAt, which fixes the clock with
 * MkClock::setNow before asking the source, and cleanup hands MkClock a null QDateTime after every
 * test. The cases cover wrapping past midnight, a table kept sorted with one start per minute,
 * starts that are not times of day, out-of-range indexes, the exact bytes of a saved record, and
 * loads that fail while leaving the table as it was.
 */
#include "MkClock.h"
#include "MkShiftsSource.h"

#include <QDataStream>
#include <QtTest>

namespace {
MkShiftsSource::Shifts shift(int hour, int minute, const QString &name)
{
    MkShiftsSource::Shifts result;
    result.start = QTime(hour, minute);
    result.name = name;
    return result;
}

QString nameAt(MkShiftsSource &source, const QTime &time)
{
    // Only the time of day matters to the lookup; the date stays the same so that each call
    // differs only in its time.
    MkClock::setNow(QDateTime(QDate(2024, 3, 5), time));
    return source.getNext();
}
} // namespace

class tst_MkShiftsSource : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        MkClock::setNow(QDateTime());
    }

    void noShiftsGiveEmptyValueOneShiftAlwaysItsName()
    {
        MkShiftsSource source;
        QCOMPARE(nameAt(source, QTime(12, 0)), QString());
        QVERIFY(source.addItem(shift(8, 0, QStringLiteral("Only"))));
        QCOMPARE(nameAt(source, QTime(3, 0)), QStringLiteral("Only"));
        QCOMPARE(nameAt(source, QTime(23, 59)), QStringLiteral("Only"));
        QCOMPARE(source.getType(), QStringLiteral("Shifts"));
    }

    void shiftIsInForceFromItsStartMinute_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("expected");

        // 07:59 comes before the earliest start, so the latest shift, B from 20:00, is still in
        // force; the lookup wraps around midnight.
        QTest::newRow("07:59") << QTime(7, 59) << "B";
        QTest::newRow("08:00") << QTime(8, 0) << "A";
        // Seconds inside the start minute still count as that minute.
        QTest::newRow("08:00:59") << QTime(8, 0, 59) << "A";
        QTest::newRow("08:01") << QTime(8, 1) << "A";
        QTest::newRow("19:59") << QTime(19, 59) << "A";
        QTest::newRow("20:00") << QTime(20, 0) << "B";
        QTest::newRow("20:01") << QTime(20, 1) << "B";
        QTest::newRow("03:00") << QTime(3, 0) << "B";
    }

    void shiftIsInForceFromItsStartMinute()
    {
        QFETCH(QTime, now);
        QFETCH(QString, expected);

        MkShiftsSource source;
        // B is added before A, so the result cannot depend on the order of insertion.
        QVERIFY(source.addItem(shift(20, 0, QStringLiteral("B"))));
        QVERIFY(source.addItem(shift(8, 0, QStringLiteral("A"))));
        QCOMPARE(nameAt(source, now), expected);
        // update and getRule name the same shift as getNext at the same fixed time.
        QCOMPARE(source.update(), expected);
        QCOMPARE(source.getRule(), expected);
    }

    void shiftStartingAtMidnight()
    {
        MkShiftsSource source;
        source.addItem(shift(16, 0, QStringLiteral("E")));
        source.addItem(shift(0, 0, QStringLiteral("N")));
        source.addItem(shift(8, 0, QStringLiteral("D")));
        // N starts only at 00:00, so one minute earlier E from 16:00 is still in force.
        QCOMPARE(nameAt(source, QTime(23, 59)), QStringLiteral("E"));
        QCOMPARE(nameAt(source, QTime(0, 0)), QStringLiteral("N"));
        QCOMPARE(nameAt(source, QTime(0, 1)), QStringLiteral("N"));
        QCOMPARE(nameAt(source, QTime(8, 0)), QStringLiteral("D"));
    }

    void tableStaysSortedAndStartsUnique()
    {
        MkShiftsSource source;
        QVERIFY(source.addItem(shift(8, 0, QStringLiteral("A"))));
        QVERIFY(source.addItem(shift(20, 0, QStringLiteral("B"))));
        // A second shift with an existing start is refused.
        QVERIFY(!source.addItem(shift(8, 0, QStringLiteral("again"))));
        MkShiftsSource::Shifts withSeconds = shift(8, 0, QStringLiteral("seconds"));
        withSeconds.start = QTime(8, 0, 30);
        // 08:00:30 falls in the same minute as 08:00, so it counts as a duplicate start.
        QVERIFY(!source.addItem(withSeconds));
        QVERIFY(source.addItem(shift(6, 0, QStringLiteral("Early"))));
        // getList comes out sorted by start as "[hh:mm]-name", whatever order the items were added
        // in.
        QCOMPARE(source.getList(), QStringList({"[06:00]-Early", "[08:00]-A", "[20:00]-B"}));

        // Replacing an item with one that keeps its own start is allowed; only a start held by
        // another item clashes.
        QVERIFY(source.setItem(1, shift(8, 0, QStringLiteral("Day"))));
        QVERIFY(!source.setItem(1, shift(20, 0, QStringLiteral("clash"))));
        // The table holds three items, so index 3 lies past the end and is refused.
        QVERIFY(!source.setItem(3, shift(9, 0, QStringLiteral("none"))));
        MkShiftsSource::Shifts late = shift(22, 15, QStringLiteral("Late"));
        late.start = QTime(22, 15, 40);
        // The new start 22:15 moves the replaced item from the front to the back once the table is
        // sorted again.
        QVERIFY(source.setItem(0, late));
        QCOMPARE(source.getList(), QStringList({"[08:00]-Day", "[20:00]-B", "[22:15]-Late"}));
        // The seconds of 22:15:40 are dropped when the item is stored.
        QCOMPARE(source.getItem(2).start, QTime(22, 15));

        source.setShifts({shift(20, 0, QStringLiteral("B")), shift(7, 5, QStringLiteral("Early"))});
        QCOMPARE(source.getList(), QStringList({"[07:05]-Early", "[20:00]-B"}));
        QCOMPARE(nameAt(source, QTime(7, 5)), QStringLiteral("Early"));
    }

    // A start is a time of day: 24:00 or 25:00 is no start, and one that a
    // document brings anyway is never in force.
    void startsAreTimesOfDay()
    {
        MkShiftsSource source;
        QVERIFY(source.addItem(shift(6, 0, QStringLiteral("Day"))));
        QVERIFY(source.addItem(shift(18, 0, QStringLiteral("Evening"))));
        // QTime(25, 0) is an invalid time, so addItem and setItem refuse it, like 24:00.
        QVERIFY(!source.addItem(shift(25, 0, QStringLiteral("Night"))));
        QVERIFY(!source.setItem(0, shift(24, 0, QStringLiteral("Day"))));
        QCOMPARE(source.getList(), QStringList({"[06:00]-Day", "[18:00]-Evening"}));

        source.setShifts({shift(6, 0, QStringLiteral("Day")), shift(18, 0, QStringLiteral("Evening")),
                          shift(25, 0, QStringLiteral("Night"))});
        // setShifts takes the invalid Night start anyway, but it never wins: at 02:30 the shift in
        // force is Evening from 18:00.
        QCOMPARE(nameAt(source, QTime(2, 30)), QStringLiteral("Evening"));
        QCOMPARE(nameAt(source, QTime(6, 30)), QStringLiteral("Day"));
    }

    void outOfRangeIndexes()
    {
        MkShiftsSource source;
        source.addItem(shift(8, 0, QStringLiteral("A")));
        source.addItem(shift(20, 0, QStringLiteral("B")));
        // An index out of range gives a default Shifts, with a null start and an empty name.
        const MkShiftsSource::Shifts none = source.getItem(5);
        QVERIFY(none.start.isNull());
        QVERIFY(none.name.isEmpty());
        QVERIFY(source.getItem(-1).start.isNull());
        // removeItem ignores -1 and 2 on a two-item table.
        source.removeItem(-1);
        source.removeItem(2);
        QCOMPARE(source.getShifts().size(), 2);
        source.removeItem(0);
        QCOMPARE(source.getList(), QStringList({"[20:00]-B"}));
        QVERIFY(shift(8, 0, "A") == shift(8, 0, "A"));
        QVERIFY(shift(8, 0, "A") != shift(8, 1, "A"));
    }

    void recordRoundTripAndBytes()
    {
        MkShiftsSource source;
        source.addItem(shift(0, 0, QStringLiteral("N")));
        source.addItem(shift(8, 0, QStringLiteral("D")));
        source.addItem(shift(16, 0, QStringLiteral("E")));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_9);
            source.save(out);
        }
        // The 21 bytes skipped are the base record: a null QString (4 bytes), two qint64 values
        // and a bool. After them come the count 3, the start 00:00 as 0 ms, "N" as a 2-byte length
        // and UTF-16, and then 08:00 as 28,800,000 ms, which is 0x01b77400.
        QCOMPARE(bytes.mid(21, 4 + 4 + 6 + 4).toHex(),
                 QByteArray("00000003" "00000000" "00000002004e" "01b77400"));

        MkShiftsSource loaded;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        QVERIFY(loaded.load(in));
        // load reads exactly as many bytes as save wrote.
        QVERIFY(in.atEnd());
        QCOMPARE(loaded.getShifts(), source.getShifts());
    }

    void loadedTableIsSorted()
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_9);
        // A record built by hand, in the same layout as save, with its starts out of order; load
        // sorts them.
        out << QString() << qint64(1) << qint64(1) << false << qint32(2)
            << QTime(20, 0) << QStringLiteral("B") << QTime(8, 0) << QStringLiteral("A");

        MkShiftsSource loaded;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        QVERIFY(loaded.load(in));
        QCOMPARE(loaded.getList(), QStringList({"[08:00]-A", "[20:00]-B"}));
        QCOMPARE(nameAt(loaded, QTime(8, 0)), QStringLiteral("A"));
    }

    void damagedRecordChangesNothing_data()
    {
        QTest::addColumn<qint32>("count");
        QTest::addColumn<int>("status");

        // A count below zero, or one too large to be real, marks the stream as corrupt. A count of
        // 2 with the second name missing runs past the end instead.
        QTest::newRow("negative count") << qint32(-2) << int(QDataStream::ReadCorruptData);
        QTest::newRow("impossible count") << qint32(100000) << int(QDataStream::ReadCorruptData);
        QTest::newRow("cut short") << qint32(2) << int(QDataStream::ReadPastEnd);
    }

    void damagedRecordChangesNothing()
    {
        QFETCH(qint32, count);
        QFETCH(int, status);

        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_9);
        out << QString() << qint64(1) << qint64(1) << false << count
            << QTime(20, 0) << QStringLiteral("Bravo") << QTime(8, 0); // second name missing

        MkShiftsSource target;
        target.addItem(shift(6, 0, QStringLiteral("kept")));
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        QVERIFY(!target.load(in));
        QCOMPARE(int(in.status()), status);
        // Whatever the failure, the table held before the load stays unchanged.
        QCOMPARE(target.getList(), QStringList({"[06:00]-kept"}));
    }
};

QTEST_MAIN(tst_MkShiftsSource)
#include "tst_MkShiftsSource.moc"
