/*
 * Tests the plain data sources: fixed text, a line feed, serial numbers and operator input. update
 * takes the value for a mark, while getNext previews it; where a source counts, update advances
 * and getNext does not. StreamBytes::savedBytes gives the record a source saves, so the tests can
 * compare exact bytes, and load reads a record back from a QDataStream set to Qt_5_9.
 * MkInputSource asks through a static prompt function that one test replaces and a scope guard
 * restores.
 */
#include "MkInputSource.h"
#include "MkLineSource.h"
#include "MkSerialNumberSource.h"
#include "MkStringSource.h"
#include "StreamBytes.h"

#include <QDataStream>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {
// Takes n marks in a row by calling update n times, and collects their values in order.
QStringList updates(MkAbstractDataSource &source, int n)
{
    QStringList values;
    for (int i = 0; i < n; ++i)
        values << source.update();
    return values;
}

// The value of one mark, "!" after it when that mark reached the end the
// number stays at.
QString marked(MkSerialNumberSource &source)
{
    // reachedEnd is read right after update, so it describes the mark just taken.
    const QString value = source.update();
    return source.reachedEnd() ? value + QLatin1Char('!') : value;
}

} // namespace

class tst_MkSimpleSources : public QObject
{
    Q_OBJECT
private slots:
    void fixedTextRecordHasExactBytes()
    {
        MkStringSource source;
        source.setText(QStringLiteral("AB"));
        QCOMPARE(source.getType(), QStringLiteral("Text"));
        // A QString is stored as its byte length, then big-endian UTF-16, so "AB" becomes 4 bytes
        // of length and then 0041 0042.
        QCOMPARE(StreamBytes::savedBytes(source).toHex(),
                 QByteArray("00000004" "00410042"      // text
                            "0000000000000001"          // current
                            "0000000000000001"          // increment
                            "00"));                     // isLoop
    }

    void fixedTextValueAndRule()
    {
        MkStringSource source;
        source.setText(QStringLiteral("Batch"));
        QCOMPARE(source.getNext(), QStringLiteral("Batch"));
        QCOMPARE(source.getRule(), QStringLiteral("Batch"));
        QCOMPARE(source.update(), QStringLiteral("Batch"));
        QCOMPARE(source.getCurrent(), quint64(3)); // rule and update both advanced
    }

    void lineIsOneLineFeedWithTwoCharacterRule()
    {
        MkLineSource line;
        QCOMPARE(line.getNext(), QStringLiteral("\n"));
        QCOMPARE(line.update(), QStringLiteral("\n"));
        // The value is a real line feed, but the rule shows the two characters backslash and n.
        QCOMPARE(line.getRule(), QStringLiteral("\\n"));
        QCOMPARE(line.getRule().size(), 2);
        QCOMPARE(line.getType(), QStringLiteral("Line"));
    }

    void serialRunsToEndThenHoldsOrLoops()
    {
        MkSerialNumberSource source;
        // The defaults count from 1 to 100 with no loop, so marks 101 and 102 stay at 100.
        const QStringList values = updates(source, 102);
        QCOMPARE(values.first(), QStringLiteral("1"));
        QCOMPARE(values.at(99), QStringLiteral("100"));
        QCOMPARE(values.at(100), QStringLiteral("100"));
        QCOMPARE(values.at(101), QStringLiteral("100"));

        MkSerialNumberSource looping;
        looping.setEnd(3);
        looping.setIsLoop(true);
        // With loop on, the number after end 3 goes back to 1, the begin.
        QCOMPARE(updates(looping, 5), QStringList({"1", "2", "3", "1", "2"}));
    }

    void serialRepeatsEachNumber()
    {
        MkSerialNumberSource source;
        source.setRepeat(3);
        // Each number is given for 3 marks in a row, so 7 marks reach only the first 3.
        QCOMPARE(updates(source, 7), QStringList({"1", "1", "1", "2", "2", "2", "3"}));

        MkSerialNumberSource zero;
        zero.setRepeat(0);
        // A repeat of 0 is stored as 1, so every mark still advances.
        QCOMPARE(zero.getRepeat(), quint32(1));
        QCOMPARE(updates(zero, 3), QStringList({"1", "2", "3"}));
    }

    void serialFormats_data()
    {
        QTest::addColumn<int>("radix");
        QTest::addColumn<bool>("leadingZero");
        QTest::addColumn<quint64>("end");
        QTest::addColumn<quint64>("current");
        QTest::addColumn<QString>("expected");

        // Radix 0 is decimal, 1 is lower hex and 2 is upper hex. Padding takes the digit count of
        // end, so end 100 pads to three digits ("001") and end 255, written ff, pads to two
        // ("01").
        QTest::newRow("decimal padded to end 100") << 0 << true << quint64(100) << quint64(1) << "001";
        QTest::newRow("decimal unpadded") << 0 << false << quint64(100) << quint64(7) << "7";
        QTest::newRow("upper hex padded to ff") << 2 << true << quint64(255) << quint64(1) << "01";
        QTest::newRow("upper hex 10") << 2 << true << quint64(255) << quint64(10) << "0A";
        QTest::newRow("lower hex 10") << 1 << true << quint64(255) << quint64(10) << "0a";
        // A value longer than the padding width is not cut: 12 stays "12" with end 9.
        QTest::newRow("longer than end stays") << 0 << true << quint64(9) << quint64(12) << "12";
    }

    void serialFormats()
    {
        QFETCH(int, radix);
        QFETCH(bool, leadingZero);
        QFETCH(quint64, end);
        QFETCH(quint64, current);
        QFETCH(QString, expected);

        MkSerialNumberSource source;
        source.setSys(MkSerialNumberSource::sys(radix));
        source.setIsLeadingZero(leadingZero);
        source.setEnd(end);
        source.setCurrent(current);
        QCOMPARE(source.getNext(), expected);
        QCOMPARE(source.getRule(), expected);
    }

    void serialPreviewRaisesCurrentToBegin()
    {
        MkSerialNumberSource source;
        source.setCurrent(0);
        // A current below begin is raised to begin by the preview itself.
        QCOMPARE(source.getNext(), QStringLiteral("1"));
        QCOMPARE(source.getCurrent(), quint64(1));
        QCOMPARE(source.getNext(), QStringLiteral("1")); // preview does not advance
    }

    void serialEdgeRanges()
    {
        MkSerialNumberSource inverted;
        inverted.setBegin(50);
        inverted.setEnd(10);
        // With begin 50 above end 10, the number never moves, looping or not.
        QCOMPARE(updates(inverted, 3), QStringList({"50", "50", "50"}));
        inverted.setIsLoop(true);
        QCOMPARE(updates(inverted, 2), QStringList({"50", "50"}));

        MkSerialNumberSource still;
        still.setIncrement(0);
        QCOMPARE(updates(still, 3), QStringList({"1", "1", "1"}));

        // A step that would overflow past end is past end, not a wrapped number.
        MkSerialNumberSource huge;
        // 1 plus the maximum qint64 would be past end, so the number holds at 1.
        huge.setEnd(quint64(std::numeric_limits<qint64>::max()));
        huge.setIncrement(quint64(std::numeric_limits<qint64>::max()));
        QCOMPARE(updates(huge, 3), QStringList({"1", "1", "1"}));
    }


    // A number that stays at its end says so at the mark that first takes it
    // for good, once; a loop or a step of 0 never ends.
    void serialSaysOnceWhenItStaysAtItsEnd_data()
    {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<quint64>("increment");
        // The value of each of six marks from 9 to end 11, "!" where it reached its end.
        QTest::addColumn<QStringList>("marks");

        // Every row counts from 9 toward end 11. "!" marks only the first mark that takes 11 for
        // good; the looping row never shows it, because the number goes back to 1.
        QTest::newRow("one mark a number") << 1 << false << quint64(1) << QStringList({"9", "10", "11!", "11", "11", "11"});
        QTest::newRow("two marks a number") << 2 << false << quint64(1) << QStringList({"9", "9", "10", "10", "11!", "11"});
        QTest::newRow("a step past the end") << 1 << false << quint64(2) << QStringList({"9", "11!", "11", "11", "11", "11"});
        QTest::newRow("looping") << 1 << true << quint64(1) << QStringList({"9", "10", "11", "1", "2", "3"});
        QTest::newRow("a step of 0") << 1 << false << quint64(0) << QStringList({"9", "9", "9", "9", "9", "9"});
    }
    void serialSaysOnceWhenItStaysAtItsEnd()
    {
        QFETCH(int, repeat);
        QFETCH(bool, loop);
        QFETCH(quint64, increment);
        QFETCH(QStringList, marks);

        MkSerialNumberSource source;
        source.setEnd(11);
        source.setCurrent(9);
        source.setRepeat(quint32(repeat));
        source.setIsLoop(loop);
        source.setIncrement(increment);
        QStringList seen;
        for (int i = 0; i < marks.size(); ++i)
            seen << marked(source);
        QCOMPARE(seen, marks);
    }

    // A mark given back did not reach the end: the next one does. Set back
    // and run up to its end again, it says so again.
    void serialReachesItsEndAnewAfterAGiveBackOrAChange()
    {
        MkSerialNumberSource source;
        source.setEnd(11);
        source.setCurrent(11);
        // current already equals end, so this first mark reaches it.
        QCOMPARE(source.update(), QStringLiteral("11"));
        QVERIFY(source.reachedEnd());
        // A returned mark undoes its reached-end state; the next update takes 11 again and reaches
        // the end anew.
        source.giveBack();
        QVERIFY(!source.reachedEnd());
        QCOMPARE(source.update(), QStringLiteral("11"));
        QVERIFY(source.reachedEnd());
        // After keep, later marks at the end no longer report it.
        source.keep();
        source.update();
        QVERIFY(!source.reachedEnd());

        // Setting current below end lets the number reach end again, and then it says so once
        // more.
        source.setCurrent(10);
        QStringList seen;
        for (int i = 0; i < 3; ++i)
            seen << marked(source);
        QCOMPARE(seen, QStringList({"10", "11!", "11"}));
    }
    void serialRecordKeepsAllButRepeat()
    {
        MkSerialNumberSource source;
        source.setBegin(5);
        source.setEnd(300);
        source.setIsLeadingZero(true);
        source.setSys(MkSerialNumberSource::HexUpper);
        source.setCurrent(17);
        source.setIncrement(4);
        source.setIsLoop(true);
        source.setRepeat(3);

        const QByteArray bytes = StreamBytes::savedBytes(source);
        // The base part is a null text (4 bytes), current, increment and loop (8 + 8 + 1). Then
        // come begin and end as 8 bytes each, leading zero as 1 byte and the radix as 4, which
        // makes 21.
        QCOMPARE(bytes.size(), 21 + 21); // base record with a null text, then the own fields
        // 300 is 0x12c and HexUpper is stored as 2; repeat is not saved, which is why the loaded
        // copy has a repeat of 1.
        QCOMPARE(bytes.right(21).toHex(),
                 QByteArray("0000000000000005" "000000000000012c" "01" "00000002"));

        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        MkSerialNumberSource loaded;
        QVERIFY(loaded.load(in));
        QCOMPARE(loaded.getBegin(), quint64(5));
        QCOMPARE(loaded.getEnd(), quint64(300));
        QVERIFY(loaded.getIsLeadingZero());
        QCOMPARE(loaded.getSys(), MkSerialNumberSource::HexUpper);
        QCOMPARE(loaded.getCurrent(), quint64(17));
        QCOMPARE(loaded.getIncrement(), quint64(4));
        QVERIFY(loaded.getIsLoop());
        QCOMPARE(loaded.getRepeat(), quint32(1));
    }

    void cloneCopiesRepeatState()
    {
        MkSerialNumberSource source;
        source.setRepeat(2);
        source.update();
        // The clone also copies the state within a repeat: one update on a source with repeat 2
        // leaves one "1" still due, so the copy gives "1" and then "2".
        std::unique_ptr<MkAbstractDataSource> copy(source.clone());
        QCOMPARE(copy->update(), QStringLiteral("1"));
        QCOMPARE(copy->update(), QStringLiteral("2"));
        // Updates on the copy leave the original's count where it was.
        QCOMPARE(source.getNext(), QStringLiteral("1"));
    }

    void inputAsksAtEachMarkAndPreviewsTip()
    {
        QStringList answers({QStringLiteral("LOT-7"), QString()});
        QStringList tips;
        // The prompt gets the tip and returns the next queued answer; an empty answer stands for a
        // cancel.
        MkInputSource::setPrompt([&](const QString &tip) {
            tips << tip;
            return answers.takeFirst();
        });
        // An empty Prompt is put back after the test, so later tests do not call this lambda.
        const auto restore = qScopeGuard([] { MkInputSource::setPrompt(MkInputSource::Prompt()); });

        MkInputSource source;
        source.setTip(QStringLiteral("Lot number"));
        // Before any answer, the preview and the rule both show the tip.
        QCOMPARE(source.getNext(), QStringLiteral("Lot number"));
        QCOMPARE(source.getRule(), QStringLiteral("Lot number"));
        QCOMPARE(source.update(), QStringLiteral("LOT-7"));
        QCOMPARE(source.getNext(), QStringLiteral("LOT-7"));
        QCOMPARE(source.update(), QString()); // cancelled
        // After a cancel, the preview shows the tip again instead of the last answer.
        QCOMPARE(source.getNext(), QStringLiteral("Lot number"));
        QCOMPARE(tips, QStringList({"Lot number", "Lot number"}));
    }

    void inputWithoutOperatorCountsAsCancelled()
    {
        // Headless runs have nobody to answer; the prompt must not block.
        MkInputSource source;
        source.setTip(QStringLiteral("Lot number"));
        // With the empty Prompt in place, update logs this warning and returns an empty value
        // instead of waiting for an answer.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no operator to answer the prompt"));
        QCOMPARE(source.update(), QString());
        QCOMPARE(source.getNext(), QStringLiteral("Lot number"));
    }

    void truncatedRecordChangesNothing()
    {
        MkInputSource source;
        source.setTip(QStringLiteral("Operator"));
        const QByteArray bytes = StreamBytes::savedBytes(source);

        MkInputSource target;
        target.setTip(QStringLiteral("kept"));
        // The last 3 bytes are cut off, so the record ends short and the load must fail with a bad
        // stream status.
        QDataStream in(bytes.left(bytes.size() - 3));
        in.setVersion(QDataStream::Qt_5_9);
        QVERIFY(!target.load(in));
        QVERIFY(in.status() != QDataStream::Ok);
        // A failed load leaves the target's earlier tip as it was.
        QCOMPARE(target.getTip(), QStringLiteral("kept"));
    }
};

QTEST_MAIN(tst_MkSimpleSources)
#include "tst_MkSimpleSources.moc"
